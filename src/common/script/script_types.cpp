#include "common/script/script_types.h"
#include "common/script/script_program.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace kx {
namespace {

TScriptType IntType(int bits, bool isSigned) {
    TScriptType t;
    t.kind = TScriptTypeKind::Integer;
    t.bits = bits;
    t.isSigned = isSigned;
    if (bits == 64) {
        t.low = std::numeric_limits<int64_t>::min();
        t.high = std::numeric_limits<int64_t>::max();
    } else if (isSigned) {
        t.low = -(int64_t{1} << (bits - 1));
        t.high = (int64_t{1} << (bits - 1)) - 1;
    } else {
        t.low = 0;
        t.high = (int64_t{1} << bits) - 1;
    }
    return t;
}

TScriptType SimpleType(TScriptTypeKind kind) {
    TScriptType t;
    t.kind = kind;
    return t;
}

}  // namespace

std::string TScriptType::Display() const {
    if (!name.empty()) return name;
    switch (kind) {
        case TScriptTypeKind::Integer: return "Integer";
        case TScriptTypeKind::Float: return "Extended";
        case TScriptTypeKind::Boolean: return "Boolean";
        case TScriptTypeKind::Char: return "Char";
        case TScriptTypeKind::String: return "string";
        case TScriptTypeKind::Variant: return "Variant";
        case TScriptTypeKind::Enum: return "enumeration";
        case TScriptTypeKind::Set: return "set of " + (element ? element->Display() : std::string("?"));
        case TScriptTypeKind::StaticArray:
        case TScriptTypeKind::DynArray:
        case TScriptTypeKind::OpenArray: return "array of " + (element ? element->Display() : std::string("?"));
        case TScriptTypeKind::ArrayOfConst: return "array of const";
        case TScriptTypeKind::Record: return "record";
        case TScriptTypeKind::Procedural: return signature.result ? "function" : "procedure";
        case TScriptTypeKind::Class: return "class";
        case TScriptTypeKind::Nil: return "nil";
        case TScriptTypeKind::EmptySet: return "set";
        case TScriptTypeKind::Void: return "no value";
    }
    return "?";
}

int TScriptType::FieldIndex(const std::string& key) const {
    for (size_t n = 0; n < fields.size(); ++n) {
        if (fields[n].key == key) return static_cast<int>(n);
    }
    return -1;
}

bool TScriptType::InheritsFrom(const TScriptType* cls) const {
    for (const TScriptType* t = this; t; t = t->parent) {
        if (t == cls) return true;
    }
    return false;
}

const TScriptMember* TScriptType::FindMember(const std::string& key) const {
    for (const TScriptType* t = this; t; t = t->parent) {
        for (const TScriptMember* m : t->members) {
            if (m->key == key) return m;
        }
    }
    return nullptr;
}

const TScriptMember* TScriptType::DefaultProperty() const {
    for (const TScriptType* t = this; t; t = t->parent) {
        if (t->defaultProperty) return t->defaultProperty;
    }
    return nullptr;
}

TScriptTypeTable::TScriptTypeTable() {
    integer = Named("Integer", IntType(32, true), {"LongInt"});
    int64 = Named("Int64", IntType(64, true));
    byte = Named("Byte", IntType(8, false));
    word = Named("Word", IntType(16, false));
    cardinal = Named("Cardinal", IntType(32, false), {"LongWord", "DWord"});
    shortint = Named("ShortInt", IntType(8, true));
    smallint = Named("SmallInt", IntType(16, true));
    extended = Named("Extended", SimpleType(TScriptTypeKind::Float), {"Double", "Single", "Real"});
    TScriptType cur = SimpleType(TScriptTypeKind::Float);
    cur.currency = true;
    currency = Named("Currency", cur);
    dateTime = Named("TDateTime", SimpleType(TScriptTypeKind::Float), {"TDate", "TTime"});
    TScriptType b = SimpleType(TScriptTypeKind::Boolean);
    b.high = 1;
    boolean = Named("Boolean", b);
    TScriptType c = SimpleType(TScriptTypeKind::Char);
    c.high = 0x10FFFF;
    character = Named("Char", c, {"AnsiChar", "WideChar"});
    string = Named("string", SimpleType(TScriptTypeKind::String),
                   {"AnsiString", "WideString", "UnicodeString", "ShortString", "PChar"});
    variant = Named("Variant", SimpleType(TScriptTypeKind::Variant), {"OleVariant"});
    nil = Add(SimpleType(TScriptTypeKind::Nil));
    voidType = Add(SimpleType(TScriptTypeKind::Void));
    emptySet = Add(SimpleType(TScriptTypeKind::EmptySet));
    arrayOfConst = Add(SimpleType(TScriptTypeKind::ArrayOfConst));
    TScriptType obj = SimpleType(TScriptTypeKind::Class);
    obj.name = "TObject";
    tobject = Named("TObject", obj);
    TScriptType exc = SimpleType(TScriptTypeKind::Class);
    exc.name = "Exception";
    exc.parent = tobject;
    exc.fields.push_back({"Message", "message", string});
    exception = Named("Exception", exc);
    auto derived = [&](const char* name) {
        TScriptType d = exc;
        d.name = name;
        d.parent = exception;
        return Named(name, d);
    };
    divByZero = derived("EDivByZero");
    rangeError = derived("ERangeError");
    convertError = derived("EConvertError");
    TScriptType et = SimpleType(TScriptTypeKind::Enum);
    et.name = "TIFException";
    et.names = {"ErNoError", "erCannotImport", "erInvalidType", "ErInternalError", "erInvalidHeader",
                "erInvalidOpcode", "erInvalidOpcodeParameter", "erNoMainProc", "erOutOfGlobalVarsRange",
                "erOutOfProcRange", "ErOutOfRange", "erOutOfStackRange", "ErTypeMismatch", "erUnexpectedEof",
                "erVersionError", "ErDivideByZero", "ErMathError", "erCouldNotCallProc", "erOutofRecordRange",
                "erOutOfMemory", "erException", "erNullPointerException", "erNullVariantError",
                "erInterfaceNotSupported", "erCustomError"};
    et.high = static_cast<int64_t>(et.names.size()) - 1;
    exceptionType = Named("TIFException", et);
    TScriptType sa = SimpleType(TScriptTypeKind::DynArray);
    sa.element = string;
    stringArray = Named("TArrayOfString", sa, {"TStringArray"});
    TScriptType aas = SimpleType(TScriptTypeKind::DynArray);
    aas.element = stringArray;
    Named("TArrayOfArrayOfString", aas);
}

TScriptType* TScriptTypeTable::Add(TScriptType type) {
    owned_.push_back(std::make_unique<TScriptType>(std::move(type)));
    return owned_.back().get();
}

const TScriptType* TScriptTypeTable::Named(const char* name, TScriptType type,
                                           std::initializer_list<const char*> aliases) {
    if (type.name.empty()) type.name = name;
    const TScriptType* t = Add(std::move(type));
    auto lower = [](std::string s) {
        for (char& ch : s) ch = (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch;
        return s;
    };
    named_.emplace_back(lower(name), t);
    for (const char* alias : aliases) named_.emplace_back(lower(alias), t);
    return t;
}

namespace {

// The bytes an ordinal range takes.
int64_t RangeSize(int64_t low, int64_t high) {
    if (low >= -128 && high <= 255) return 1;
    if (low >= -32768 && high <= 65535) return 2;
    if (low >= INT32_MIN && high <= UINT32_MAX) return 4;
    return 8;
}

// A record's fields each at a multiple of its own alignment (at most 8),
// the whole a multiple of the largest.
int64_t RecordSize(const TScriptType* type) {
    int64_t size = 0, align = 1;
    for (const TScriptField& f : type->fields) {
        const int64_t fs = ScriptTypeSize(f.type);
        const int64_t fa = f.type->kind == TScriptTypeKind::StaticArray || f.type->kind == TScriptTypeKind::Record
                               ? 1
                               : std::min<int64_t>(std::max<int64_t>(fs, 1), 8);
        size = (size + fa - 1) / fa * fa + fs;
        align = std::max(align, fa);
    }
    return (size + align - 1) / align * align;
}

}  // namespace

int64_t ScriptTypeSize(const TScriptType* type) {
    using K = TScriptTypeKind;
    switch (type->kind) {
        case K::Integer:
            if (type->base) return RangeSize(type->low, type->high);
            return type->bits / 8;
        case K::Enum: return RangeSize(type->low, type->high);
        case K::Float: return 8;
        case K::Boolean:
        case K::Char: return 1;
        case K::Variant: return 16;
        case K::Set: {
            if (!type->element) return 32;
            const int64_t bytes = type->element->high / 8 - type->element->low / 8 + 1;
            return std::clamp<int64_t>(bytes == 3 ? 4 : bytes, 1, 32);
        }
        case K::StaticArray: return type->Count() * ScriptTypeSize(type->element);
        case K::Record: return RecordSize(type);
        case K::Void: return 0;
        default: return 4;  // strings, objects, dynamic arrays, routines
    }
}

int64_t ScriptTypeNameSize(const std::string& key) {
    static const std::pair<const char*, int64_t> kSizes[] = {
        {"single", 4}, {"double", 8}, {"real", 8}, {"extended", 10}, {"widechar", 2}, {"shortstring", 256},
    };
    for (const auto& [name, size] : kSizes) {
        if (key == name) return size;
    }
    return -1;
}

bool SameScriptType(const TScriptType* a, const TScriptType* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != b->kind) return false;
    switch (a->kind) {
        case TScriptTypeKind::Integer:
        case TScriptTypeKind::Float:
        case TScriptTypeKind::Boolean:
        case TScriptTypeKind::Char:
        case TScriptTypeKind::String:
        case TScriptTypeKind::Variant:
            return a->base ? SameScriptType(a->base, b) : (b->base ? SameScriptType(a, b->base) : true);
        case TScriptTypeKind::Set:
        case TScriptTypeKind::DynArray:
        case TScriptTypeKind::OpenArray: return SameScriptType(a->element, b->element);
        case TScriptTypeKind::StaticArray:
            return a->low == b->low && a->high == b->high && SameScriptType(a->element, b->element);
        case TScriptTypeKind::Procedural: {
            const TScriptSignature& x = a->signature;
            const TScriptSignature& y = b->signature;
            if (x.params.size() != y.params.size() || (x.result == nullptr) != (y.result == nullptr)) return false;
            if (x.result && !SameScriptType(x.result, y.result)) return false;
            for (size_t n = 0; n < x.params.size(); ++n) {
                if (x.params[n].ByRef() != y.params[n].ByRef() || !SameScriptType(x.params[n].type, y.params[n].type))
                    return false;
            }
            return true;
        }
        case TScriptTypeKind::Enum: return a->base == b || b->base == a || (a->base && a->base == b->base);
        default: return false;
    }
}

bool ScriptAssignable(const TScriptType* to, const TScriptType* from) {
    if (!to || !from) return false;
    if (SameScriptType(to, from)) return true;
    using K = TScriptTypeKind;
    if (to->kind == K::Variant) {
        // Arrays and sets stay out of variants: a variant inside its own
        // array would keep itself alive.
        return from->kind == K::Integer || from->kind == K::Float || from->kind == K::Boolean ||
               from->kind == K::Char || from->kind == K::String || from->kind == K::Enum || from->kind == K::Class ||
               from->kind == K::Nil;
    }
    if (from->kind == K::Variant) {
        return to->kind == K::Integer || to->kind == K::Float || to->kind == K::Boolean || to->kind == K::Char ||
               to->kind == K::String || to->kind == K::Enum || to->kind == K::Class;
    }
    switch (to->kind) {
        case K::Integer: return from->kind == K::Integer;
        case K::Float: return from->kind == K::Integer || from->kind == K::Float;
        case K::String: return from->kind == K::String || from->kind == K::Char;
        case K::Char: return from->kind == K::Char;
        case K::Boolean: return from->kind == K::Boolean;
        case K::Set:
            return from->kind == K::EmptySet ||
                   (from->kind == K::Set && (SameScriptType(to->element, from->element) ||
                                             (to->element->IsOrdinal() && from->element->kind == to->element->kind &&
                                              to->element->kind != K::Enum)));
        case K::DynArray:
        case K::OpenArray:
            return from->kind == K::Nil ||
                   ((from->kind == K::DynArray || from->kind == K::OpenArray || from->kind == K::StaticArray) &&
                    SameScriptType(to->element, from->element));
        case K::Class: return from->kind == K::Nil || (from->kind == K::Class && from->InheritsFrom(to));
        case K::Procedural: return from->kind == K::Nil;
        case K::Enum: return false;
        default: return false;
    }
}

}  // namespace kx
