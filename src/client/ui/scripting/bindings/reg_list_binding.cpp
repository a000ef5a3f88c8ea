// The client's code lists for scripts: the cache, its lists, their values
// and subtypes. Property writes set the field and nothing else.
#include "client/core/records/reg_lists.h"
#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

TRegLists& Lists(TScriptCall& c) { return ScriptSelf<TRegLists>(c, "TRegLists"); }
TRegList& List(TScriptCall& c) { return ScriptSelf<TRegList>(c, "TRegList"); }
TRegListValue& Value(TScriptCall& c) { return ScriptSelf<TRegListValue>(c, "TRegListValue"); }
TSubTypeValue& SubType(TScriptCall& c) { return ScriptSelf<TSubTypeValue>(c, "TSubTypeValue"); }

TScriptValue Obj(TScriptCall& c, void* p) { return p ? c.Run().objects->Value(p, {}, {}, false) : TScriptValue::NullValue(); }

double Number(const TScriptValue& v) { return v.kind == TScriptValueKind::Float ? v.f : static_cast<double>(v.i); }

int Index(TScriptCall& c, int count) {
    const int64_t i = c.Arg(1).i;
    if (i < 0 || i >= count) ScriptListIndexError(c, i);
    return static_cast<int>(i);
}

// Text, integer, date-time and Boolean fields, read and written as they are.
template <class T>
void Fields(TScriptBinding& unit, const char* cls, T& (*self)(TScriptCall&),
            std::initializer_list<std::pair<const char*, std::string T::*>> texts,
            std::initializer_list<std::pair<const char*, int32_t T::*>> numbers,
            std::initializer_list<std::pair<const char*, TDateTime T::*>> times,
            std::initializer_list<std::pair<const char*, bool T::*>> flags) {
    for (const auto& [name, field] : texts)
        unit.Property(cls, name, "string", A::ReadWrite,
                      [self, f = field](TScriptCall& c) { c.Result() = TScriptValue::Str(self(c).*f); },
                      [self, f = field](TScriptCall& c) { self(c).*f = c.Arg(1).s; });
    for (const auto& [name, field] : numbers)
        unit.Property(cls, name, "integer", A::ReadWrite,
                      [self, f = field](TScriptCall& c) { c.Result() = TScriptValue::Int(self(c).*f); },
                      [self, f = field](TScriptCall& c) { self(c).*f = static_cast<int32_t>(c.Arg(1).i); });
    for (const auto& [name, field] : times)
        unit.Property(cls, name, "tdatetime", A::ReadWrite,
                      [self, f = field](TScriptCall& c) { c.Result() = TScriptValue::Float(self(c).*f); },
                      [self, f = field](TScriptCall& c) { self(c).*f = Number(c.Arg(1)); });
    for (const auto& [name, field] : flags)
        unit.Property(cls, name, "Boolean", A::ReadWrite,
                      [self, f = field](TScriptCall& c) { c.Result() = TScriptValue::Bool(self(c).*f); },
                      [self, f = field](TScriptCall& c) { self(c).*f = c.Arg(1).i != 0; });
}

TRegListValue FieldsFromArgs(TScriptCall& c) {
    TRegListValue v;
    v.LIST_ID = c.Arg(1).s;
    v.LIST_PARENT_ID = c.Arg(2).s;
    v.LIST_LEVEL = static_cast<int32_t>(c.Arg(3).i);
    v.NAME_SHORT = c.Arg(4).s;
    v.NAME = c.Arg(5).s;
    v.NAME_LONG = c.Arg(6).s;
    v.NOTE = c.Arg(7).s;
    v.SUBTYPE_ID = static_cast<int32_t>(c.Arg(8).i);
    v.INSERTED = Number(c.Arg(9));
    v.LAST_UPDATE = Number(c.Arg(10));
    v.INSERTED_UN = c.Arg(11).s;
    v.LAST_UPDATE_UN = c.Arg(12).s;
    if (v.LIST_ID.empty()) c.Run().Fail("Assertion failed: a code-list value needs its key");
    return v;
}

constexpr const char* kValueArgs =
    "( aLIST_ID : string; aLIST_PARENT_ID : string; aLIST_LEVEL : integer; aNAME_SHORT : string; aNAME : string; "
    "aNAME_LONG : string; aNOTE : string; aSUBTYPE_ID : integer; aINSERTED : tdatetime; aLAST_UPDATE : tdatetime; "
    "aINSERTED_UN : string; aLAST_UPDATE_UN : string) : TRegListValue";

void FillLines(TScriptCall& c, const std::vector<std::string>& lines) {
    if (auto* s = ScriptHostAs<TScriptStrings>(c.Arg(1))) {
        std::vector<std::string> all = s->Lines();
        all.insert(all.end(), lines.begin(), lines.end());
        s->SetLines(std::move(all));
    }
}

void DeclareSubType(TScriptBinding& unit) {
    unit.Class("TSubTypeValue");
    Fields<TSubTypeValue>(unit, "TSubTypeValue", &SubType,
                          {{"NAME", &TSubTypeValue::NAME}, {"INSERTED_UN", &TSubTypeValue::INSERTED_UN},
                           {"LAST_UPDATE_UN", &TSubTypeValue::LAST_UPDATE_UN}},
                          {{"TYPE_ID", &TSubTypeValue::TYPE_ID}, {"SUBTYPE_ID", &TSubTypeValue::SUBTYPE_ID}},
                          {{"INSERTED", &TSubTypeValue::INSERTED}, {"LAST_UPDATE", &TSubTypeValue::LAST_UPDATE}},
                          {{"SELECTABLE", &TSubTypeValue::SELECTABLE}});
    unit.Method("TSubTypeValue", "Procedure CopyTo( aDest : TSubTypeValue)", [](TScriptCall& c) {
        auto* dest = static_cast<TSubTypeValue*>(ScriptHostPointer(c.Arg(1)));
        if (dest) *dest = SubType(c);
    });
}

void DeclareValue(TScriptBinding& unit) {
    const char* cls = "TRegListValue";
    Fields<TRegListValue>(unit, cls, &Value,
                          {{"LIST_ID", &TRegListValue::LIST_ID}, {"LIST_PARENT_ID", &TRegListValue::LIST_PARENT_ID},
                           {"NAME_SHORT", &TRegListValue::NAME_SHORT}, {"NAME", &TRegListValue::NAME},
                           {"NAME_LONG", &TRegListValue::NAME_LONG}, {"NOTE", &TRegListValue::NOTE},
                           {"INSERTED_UN", &TRegListValue::INSERTED_UN},
                           {"LAST_UPDATE_UN", &TRegListValue::LAST_UPDATE_UN}},
                          {{"LIST_LEVEL", &TRegListValue::LIST_LEVEL}, {"SUBTYPE_ID", &TRegListValue::SUBTYPE_ID}},
                          {{"INSERTED", &TRegListValue::INSERTED}, {"LAST_UPDATE", &TRegListValue::LAST_UPDATE}},
                          {{"delete", &TRegListValue::deleted}, {"insert", &TRegListValue::insert},
                           {"Modified", &TRegListValue::Modified}});
    unit.Method(cls, "Constructor Create", [](TScriptCall& c) {
        auto* v = new TRegListValue;
        c.Result() = c.Run().objects->Value(v, {}, [v] { delete v; });
    });
    unit.Method(cls, "Procedure Add( aItem : TRegListValue)", [](TScriptCall& c) {
        auto* child = static_cast<TRegListValue*>(ScriptHostPointer(c.Arg(1)));
        if (!child || child->LIST_PARENT_ID != Value(c).LIST_ID)
            c.Run().Fail("Assertion failed: the child's parent key is not this value's key");
        Value(c).Add(child);
    });
    unit.Method(cls, "Procedure AssignToStrings( aLines : TStrings)", [](TScriptCall& c) {
        std::vector<std::string> lines;
        Value(c).AssignToStrings(lines);
        FillLines(c, lines);
    });
    unit.Property(cls, "Items", "TRegListValue Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = Obj(c, Value(c).Items(Index(c, Value(c).Count()))); });
    unit.DefaultProperty(cls, "Items");
    unit.Property(cls, "Count", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Value(c).Count()); });
}

void DeclareList(TScriptBinding& unit) {
    const char* cls = "TRegList";
    unit.Class(cls);
    unit.Method(cls, "Constructor Create( aOwner : TRegLists; aREG_TYPE_ID : Integer)", [](TScriptCall& c) {
        auto* l = new TRegList(static_cast<TRegLists*>(ScriptHostPointer(c.Arg(c.Count() - 2))),
                               static_cast<int32_t>(c.Arg(c.Count() - 1).i));
        c.Result() = c.Run().objects->Value(l, {}, [l] { delete l; });
    });
    unit.Method(cls, std::string("Function AppendValue") + kValueArgs,
                [](TScriptCall& c) { c.Result() = Obj(c, List(c).AppendValue(FieldsFromArgs(c))); });
    unit.Method(cls, std::string("Function UpdateValue") + kValueArgs,
                [](TScriptCall& c) { c.Result() = Obj(c, List(c).UpdateValue(FieldsFromArgs(c))); });
    unit.Method(cls, "Function FindByKey( const aLIST_ID : string) : TRegListValue",
                [](TScriptCall& c) { c.Result() = Obj(c, List(c).FindByKey(c.Arg(1).s)); });
    unit.Method(cls, "Function DeleteByKey( const aLIST_ID : string; HistoryInserted : tdatetime) : Boolean",
                [](TScriptCall& c) { c.Result() = TScriptValue::Bool(List(c).DeleteByKey(c.Arg(1).s, Number(c.Arg(2)))); });
    unit.Method(cls, "Procedure AssignToStrings( aLines : TStrings)", [](TScriptCall& c) {
        std::vector<std::string> lines;
        List(c).AssignToStrings(lines);
        FillLines(c, lines);
    });
    unit.Method(cls, "Function Count : Integer", [](TScriptCall& c) { c.Result() = TScriptValue::Int(List(c).Count()); });
    unit.Method(cls, "Function RootCount : Integer", [](TScriptCall& c) { c.Result() = TScriptValue::Int(List(c).RootCount()); });
    unit.Method(cls, "Function SubTypesCount : Integer",
                [](TScriptCall& c) { c.Result() = TScriptValue::Int(List(c).SubTypesCount()); });
    unit.Method(cls, "Procedure Clear", [](TScriptCall& c) { List(c).Clear(); });
    unit.Property(cls, "SubTypes", "TSubTypeValue integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = Obj(c, List(c).SubTypes(Index(c, List(c).SubTypesCount()))); });
    unit.Property(cls, "Values", "TRegListValue integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = Obj(c, List(c).Values(Index(c, List(c).Count()))); });
    unit.Property(cls, "RootValues", "TRegListValue integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = Obj(c, List(c).RootValues(Index(c, List(c).RootCount()))); });
    unit.DefaultProperty(cls, "RootValues");
    unit.Property(cls, "REG_TYPE_ID", "Integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(List(c).REG_TYPE_ID); });
    unit.Property(cls, "LAST_UPDATE", "TDateTime", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Float(List(c).LAST_UPDATE); },
                  [](TScriptCall& c) { List(c).LAST_UPDATE = Number(c.Arg(1)); });
    unit.Property(cls, "Name", "string", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Str(List(c).Name); });
    unit.Property(cls, "Dummy", "Boolean", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(List(c).Dummy); },
                  [](TScriptCall& c) { List(c).Dummy = c.Arg(1).i != 0; });
}

void DeclareLists(TScriptBinding& unit) {
    const char* cls = "TRegLists";
    unit.Method(cls, "Constructor Create", [](TScriptCall& c) {
        auto* l = new TRegLists;
        c.Result() = c.Run().objects->Value(l, {}, [l] { delete l; });
    });
    unit.Method(cls, "Function getRegTypeID( aREG_TYPE_ID : Integer) : TRegList",
                [](TScriptCall& c) { c.Result() = Obj(c, Lists(c).getRegTypeID(static_cast<int32_t>(c.Arg(1).i))); });
    unit.Method(cls, "Function addRegTypeID( aREG_TYPE_ID : Integer) : TRegList",
                [](TScriptCall& c) { c.Result() = Obj(c, Lists(c).addRegTypeID(static_cast<int32_t>(c.Arg(1).i))); });
    unit.Method(cls, "Function SaveStateToParams( aPrefix : string) : string",
                [](TScriptCall& c) { c.Result() = TScriptValue::Str(Lists(c).SaveStateToParams(c.Arg(1).s)); });
    unit.Method(cls, "Procedure Clear", [](TScriptCall& c) { Lists(c).Clear(); });
    unit.Method(cls, "Procedure Save( aFileName : string)", [](TScriptCall& c) { Lists(c).Save(c.Arg(1).s); });
    unit.Method(cls, "Procedure Load( aFileName : string)", [](TScriptCall& c) { Lists(c).Load(c.Arg(1).s); });
    unit.Property(cls, "Items", "TRegList integer", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = Obj(c, Lists(c).Items(Index(c, Lists(c).Count()))); });
    unit.DefaultProperty(cls, "Items");
    unit.Property(cls, "Count", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Lists(c).Count()); });
}

}  // namespace

void RegListValuesCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "uPSI_RegListValues", TScriptBindingMode::Generated);
    unit.Type("TXmlRowFormat = ( fmtRegList, fmtProperty )");
    unit.Class("TRegLists");
    unit.Class("TRegListValue");
    DeclareSubType(unit);
    DeclareValue(unit);
    DeclareList(unit);
    DeclareLists(unit);
}

}  // namespace kx
