// The types of declarations: enumerations, sets, subranges, static and
// dynamic arrays, records and procedural types, with their size limits.
#include <algorithm>

#include "common/script/script_convert.h"
#include "common/script/script_parser_impl.h"

namespace kx {
namespace {

using T = TScriptTok;
using TK = TScriptTypeKind;
using Sym = TScriptSymbol;

}  // namespace

const TScriptType* TScriptParser::TImpl::NewType(TScriptType type) { return types_.Add(std::move(type)); }

// Counts the cells a type takes, going down through its elements and fields. An array 1..10 of
// arrays 1..5 of Integer gives 5 * 1, then 10 * 5 = 50. Dynamic arrays, strings and other types
// count as one cell whatever they hold later.
int64_t TScriptParser::TImpl::StaticCells(const TScriptType* t) const {
    if (!t) return 1;
    if (t->kind == TK::StaticArray) {
        const int64_t inner = StaticCells(t->element);
        const int64_t n = t->Count();
        // Compares by division because the product itself could overflow. The max keeps the
        // divisor from being zero. Any result above the limit only means "too large", not the true
        // size.
        if (n > kMaxScriptStaticCells || inner > kMaxScriptStaticCells / std::max<int64_t>(n, 1))
            return kMaxScriptStaticCells + 1;
        return n * inner;
    }
    if (t->kind == TK::Record) {
        // The record itself costs one cell on top of its fields, so two Integer fields make 3.
        // Stopping at the limit keeps the sum small.
        int64_t total = 1;
        for (const TScriptField& f : t->fields) {
            total += StaticCells(f.type);
            if (total > kMaxScriptStaticCells) return total;
        }
        return total;
    }
    return 1;
}

const TScriptType* TScriptParser::TImpl::ParseType() {
    TNest nest(*this);
    if (Kind() == T::LParen) {
        Next();
        TScriptType e;
        e.kind = TK::Enum;
        // The names wait here because each constant needs the pointer to the finished type, which
        // exists only after the closing bracket.
        std::vector<std::pair<std::string, TScriptPos>> names;
        do {
            const TScriptPos at = Pos();
            names.emplace_back(ExpectName(), at);
            if (names.size() > 65536) Fail("Too many enumeration values");
        } while (Accept(T::Comma));
        Expect(T::RParen, "')'");
        for (const auto& n : names) e.names.push_back(n.first);
        e.high = static_cast<int64_t>(names.size()) - 1;
        const TScriptType* t = NewType(std::move(e));
        // Each value becomes a constant in the scope around the type: (Red, Green, Blue) defines
        // 0, 1 and 2, and high is 2.
        for (size_t k = 0; k < names.size(); ++k) {
            Sym s;
            s.kind = Sym::Kind::Const;
            s.name = names[k].first;
            s.pos = names[k].second;
            s.type = t;
            s.value = TScriptValue::Int(static_cast<int64_t>(k));
            Define(std::move(s), AsciiKey(names[k].first));
        }
        return t;
    }
    if (AcceptWord("set")) {
        ExpectWord("of");
        const TScriptPos at = Pos();
        const TScriptType* el = ParseType();
        // Elements must lie within 0..255, so 0..255 passes and 1..300 or -1..5 does not. Char is
        // let through without a look at its upper bound.
        if (!Ordinal(el) || el->low < 0 || (el->kind != TK::Char && el->high > 255))
            Fail("Set elements must be an ordinal type of at most 256 values", at);
        TScriptType s;
        s.kind = TK::Set;
        s.element = el;
        return NewType(std::move(s));
    }
    if (IsWord("array")) return ParseArray();
    if (IsWord("record")) return ParseRecord();
    if (IsWord("procedure") || IsWord("function")) {
        const bool isFunction = IsWord("function");
        Next();
        TScriptType p;
        p.kind = TK::Procedural;
        p.signature = ParseParams(isFunction);
        // "of object" is read but not recorded, so the type is the same with and without it.
        if (AcceptWord("of")) ExpectWord("object");
        return NewType(std::move(p));
    }
    if (IsWord("class")) Fail("Class declarations are not supported");
    if (Kind() == T::Name && !IsKeyword()) {
        TScriptSymbol* s = Find(Tok().key);
        if (s && s->kind == Sym::Kind::Type) {
            ++s->uses;
            Next();
            return s->type;
        }
        // A constant is no error here, since it can begin a subrange such as First..Last. Its
        // token is still current for ParseSubrange.
        if (!s || s->kind != Sym::Kind::Const) Fail("Unknown type '" + Tok().text + "'");
    }
    return ParseSubrange();
}

const TScriptType* TScriptParser::TImpl::ParseSubrange() {
    const TScriptPos at = Pos();
    const TScriptType* lowType = nullptr;
    const TScriptValue low = ParseConstValue(lowType);
    Expect(T::DotDot, "'..'");
    const TScriptType* highType = nullptr;
    const TScriptValue high = ParseConstValue(highType);
    if (!Ordinal(lowType) || !Ordinal(highType) || lowType->kind != highType->kind)
        Fail("Subrange bounds must be ordinals of one type", at);
    TScriptType t = *lowType;
    t.name.clear();
    // The base is the type at the root: a subrange whose lower bound has a subrange type refers to
    // that type's own base, so chains do not grow.
    t.base = lowType->base ? lowType->base : lowType;
    // A character constant is held as a string, so its code is taken; other ordinals hold their
    // number in i.
    auto ord = [](const TScriptValue& v) {
        return v.kind == TScriptValueKind::String ? static_cast<int64_t>(ScriptCharCode(v.s)) : v.i;
    };
    t.low = ord(low);
    t.high = ord(high);
    if (t.low > t.high) Fail("Lower bound of the subrange is above its upper bound", at);
    if (t.kind == TK::Enum) t.names.clear();
    return NewType(std::move(t));
}

const TScriptType* TScriptParser::TImpl::ParseArray() {
    const TScriptPos at = Pos();
    ExpectWord("array");
    if (Accept(T::LBracket)) {
        std::vector<const TScriptType*> indexes;
        do {
            const TScriptType* ix = ParseType();
            if (!Ordinal(ix)) Fail("Array index must be an ordinal type", at);
            indexes.push_back(ix);
        } while (Accept(T::Comma));
        Expect(T::RBracket, "']'");
        ExpectWord("of");
        const TScriptType* el = ParseType();
        // Built from the last index inwards out: [1..2, 1..3] of Integer becomes an array 1..3 of
        // Integer, then an array 1..2 of those, 6 cells in all.
        for (auto it = indexes.rbegin(); it != indexes.rend(); ++it) {
            TScriptType a;
            a.kind = TK::StaticArray;
            a.index = *it;
            a.low = (*it)->low;
            a.high = (*it)->high;
            a.element = el;
            el = NewType(std::move(a));
        }
        if (StaticCells(el) > kMaxScriptStaticCells)
            Fail("Array is larger than " + std::to_string(kMaxScriptStaticCells) + " elements", at);
        return el;
    }
    ExpectWord("of");
    TScriptType a;
    a.kind = TK::DynArray;
    a.element = ParseType();
    return NewType(std::move(a));
}

const TScriptType* TScriptParser::TImpl::ParseRecord() {
    const TScriptPos at = Pos();
    ExpectWord("record");
    TScriptType r;
    r.kind = TK::Record;
    while (!IsWord("end")) {
        std::vector<std::string> names;
        do {
            names.push_back(ExpectName());
        } while (Accept(T::Comma));
        Expect(T::Colon, "':'");
        const TScriptType* ft = ParseType();
        for (std::string& n : names) {
            std::string key = AsciiKey(n);
            // Keys are lower-cased, so Name and NAME clash. Fields join the list one at a time,
            // which also catches a name repeated within "a, a: Integer".
            for (const TScriptField& f : r.fields) {
                if (f.key == key) Fail("Duplicate field '" + n + "'");
            }
            r.fields.push_back({std::move(n), std::move(key), ft});
        }
        // The semicolon before "end" is optional; without one no further field can follow.
        if (!Accept(T::Semicolon)) break;
    }
    ExpectWord("end");
    const TScriptType* t = NewType(std::move(r));
    if (StaticCells(t) > kMaxScriptStaticCells) Fail("Record is too large", at);
    return t;
}

}  // namespace kx
