// The user form's data for scripts: the mapping list with its property and
// relation mappings and their parts, the check messages an OnCheckValues
// handler receives, and the object select edit.
#include <QPointer>

#include <map>
#include <memory>

#include "client/core/forms/data_mapping.h"
#include "client/ui/pickers/object_select_edit.h"
#include "client/ui/scripting/bindings/script_bindings.h"
#include "common/script/script_binding.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;


// A mapping as a script value of its own class.
TScriptValue MappingValue(TScriptEngine& engine, TScriptCall& c, TAbstractMapping* m) {
    if (!m) return TScriptValue::NullValue();
    TScriptValue v = c.Run().objects->Value(m, {}, {}, false);
    // The class is taken from the object itself, so a script that reads a property declared as
    // TAbstractMapping still gets the members of the property or relation mapping behind it. A
    // mapping that is neither keeps the base class.
    const char* cls = dynamic_cast<TPropertyMapping*>(m) ? "TPropertyMapping"
                      : dynamic_cast<TRelationMapping*>(m) ? "TRelationMapping" : "TAbstractMapping";
    // The name is looked up when a value is made, not at registration; by then
    // DataMappingCompImport has declared all three classes.
    if (v.box) v.box->classType = engine.FindType(cls);
    return v;
}

// For objects whose declared class is enough: unlike MappingValue it sets no class on the value. A
// null pointer becomes the script's null.
TScriptValue Plain(TScriptCall& c, void* p) { return p ? c.Run().objects->Value(p, {}, {}, false) : TScriptValue::NullValue(); }

TAbstractMapping& Mapping(TScriptCall& c) { return ScriptSelf<TAbstractMapping>(c, "TAbstractMapping"); }
// The script's object is first read as the base mapping and then narrowed by its real class. The
// dereference relies on ScriptNotA not returning; RelMapping works the same way.
TPropertyMapping& PropMapping(TScriptCall& c) {
    auto* m = dynamic_cast<TPropertyMapping*>(&Mapping(c));
    if (!m) ScriptNotA(c, "TPropertyMapping");
    return *m;
}
TRelationMapping& RelMapping(TScriptCall& c) {
    auto* m = dynamic_cast<TRelationMapping*>(&Mapping(c));
    if (!m) ScriptNotA(c, "TRelationMapping");
    return *m;
}
TMappingList& List(TScriptCall& c) { return ScriptSelf<TMappingList>(c, "TMappingList"); }
TCheckMsgs& Msgs(TScriptCall& c) { return ScriptSelf<TCheckMsgs>(c, "TCheckMsgs"); }
TCheckMsg& Msg(TScriptCall& c) { return ScriptSelf<TCheckMsg>(c, "TCheckMsg"); }
// Also serves the members declared on TAbstractMappingPart, so each part handed to a script has to
// be a TPropertyMappingPart.
TPropertyMappingPart& Part(TScriptCall& c) { return ScriptSelf<TPropertyMappingPart>(c, "TPropertyMappingPart"); }

void DeclareMessages(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Class("TCheckMsg");
    // Goes through MappingValue so that the source arrives with its own class; the getter keeps a
    // reference to the engine for the class lookup.
    unit.Property("TCheckMsg", "Source", "TAbstractMapping", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = MappingValue(engine, c, Msg(c).Source); });
    // Argument 0 is the object, as Edit reads it below; the parameters start at 1, so a setter of
    // a plain property finds the new value in Arg(1).
    unit.Property("TCheckMsg", "SourceMsg", "string", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Msg(c).SourceMsg); },
                  [](TScriptCall& c) { Msg(c).SourceMsg = c.Arg(1).s; });
    unit.Property("TCheckMsg", "MsgType", "TCheckMsgType", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Msg(c).MsgType); });
    unit.Class("TCheckMsgs");
    unit.Type("TOnCheckValues = procedure(var Ok: Boolean; aMsgs: TCheckMsgs)");
    // Builds the handlers of AddError and AddWarning, which differ only in the message type. The
    // type is captured by value because the handler lives on after this function has returned.
    const auto add = [](TCheckMsgType type) {
        return [type](TScriptCall& c) {
            // The cast back fits because MappingValue registers the pointer as a
            // TAbstractMapping*, not as a pointer to the derived class.
            auto* source = static_cast<TAbstractMapping*>(ScriptHostPointer(c.Arg(1)));
            c.Result() = TScriptValue::Int(Msgs(c).AddMsg(source, c.Arg(2).s, type));
        };
    };
    unit.Method("TCheckMsgs", "function AddError(aSource: TAbstractMapping; aSourceMsg: string): Integer;", add(chmError));
    unit.Method("TCheckMsgs", "function AddWarning(aSource: TAbstractMapping; aSourceMsg: string): Integer;",
                add(chmWarning));
    unit.Method("TCheckMsgs", "procedure Delete(aIDX: Integer);", [](TScriptCall& c) {
        // The range is checked before the index is narrowed to int. With three messages 0 to 2
        // pass, and 4294967296 is refused where narrowing first would have turned it into 0. The
        // other indexed lists here follow the same order.
        if (c.Arg(1).i < 0 || c.Arg(1).i >= Msgs(c).Count()) ScriptListIndexError(c, c.Arg(1).i);
        Msgs(c).Delete(static_cast<int>(c.Arg(1).i));
    });
    unit.Method("TCheckMsgs", "function FindMsgByComponentName(ControlName: string; var aMsg: TCheckMsg): boolean;",
                [](TScriptCall& c) {
                    // The second parameter is a var parameter, so the message found is written
                    // back into Arg(2); without a match it becomes null and the result is False.
                    // The const_cast is needed because Plain takes a pointer to non-const.
                    const TCheckMsg* found = nullptr;
                    const bool ok = Msgs(c).FindMsgByComponentName(c.Arg(1).s, found);
                    c.Arg(2) = Plain(c, const_cast<TCheckMsg*>(found));
                    c.Result() = TScriptValue::Bool(ok);
                });
    unit.Property("TCheckMsgs", "Items", "TCheckMsg Integer", A::ReadOnly, [](TScriptCall& c) {
        if (c.Arg(1).i < 0 || c.Arg(1).i >= Msgs(c).Count()) ScriptListIndexError(c, c.Arg(1).i);
        // Hands out the address of the list's own message, so a script that sets SourceMsg on it
        // changes the entry in the list.
        c.Result() = Plain(c, &Msgs(c).Items(static_cast<int>(c.Arg(1).i)));
    });
    unit.Property("TCheckMsgs", "Count", "Integer", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Int(Msgs(c).Count()); });
}

void DeclareParts(TScriptBinding& unit, TScriptEngine& engine) {
    unit.Class("TAbstractMappingPart");
    // Scripts here get the element's text: the interpreter has no late binding.
    unit.Property("TAbstractMappingPart", "XML", "Variant", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Part(c).XML ? Part(c).XML.text() : std::string()); });
    unit.Property("TAbstractMappingPart", "ControlName", "string", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Part(c).ControlName); });
    // The way back from a part to its mapping, with the mapping's own class, so a script can go on
    // to the members of TPropertyMapping.
    unit.Property("TAbstractMappingPart", "DataMapping", "TAbstractMapping", A::ReadOnly,
                  [&engine](TScriptCall& c) { c.Result() = MappingValue(engine, c, Part(c).DataMapping); });
    unit.Class("TPropertyMappingPart", "TAbstractMappingPart");
    unit.Property("TPropertyMappingPart", "DataPart", "TPropValueDataPart", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Part(c).DataPart); });
    unit.Property("TPropertyMappingPart", "Value", "string", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Part(c).Value); });
    unit.Property("TPropertyMappingPart", "OldValue", "string", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Part(c).OldValue); });
}

void DeclareMappings(TScriptBinding& unit, TScriptEngine& engine) {
    // Registers a read-only property whose getter returns a number or an enum's ordinal. The
    // getter is copied into the handler, while unit is captured by reference and used only during
    // this function.
    const auto number = [&unit](const char* cls, const char* name, const char* type, auto get) {
        unit.Property(cls, name, type, A::ReadOnly, [get](TScriptCall& c) { c.Result() = TScriptValue::Int(get(c)); });
    };
    const char* pm = "TPropertyMapping";
    number(pm, "Property_id", "integer", [](TScriptCall& c) { return PropMapping(c).Property_id; });
    number(pm, "Kind", "TPropertyKind", [](TScriptCall& c) { return int64_t(PropMapping(c).Kind); });
    number(pm, "Special_Kind", "TPropertySpecialKind", [](TScriptCall& c) { return int64_t(PropMapping(c).Special_Kind); });
    unit.Property(pm, "Fixed_Values", "Boolean", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Bool(PropMapping(c).Fixed_Values); });
    // Indexed by an enum that arrives as a plain number, so it is checked against the first and
    // last value before the cast: -1 fails with the message instead of reaching Part. A part that
    // the mapping does not have reads as null.
    unit.Property(pm, "Part", "TPropertyMappingPart TPropValueDataPart", A::ReadOnly, [](TScriptCall& c) {
        const int64_t part = c.Arg(1).i;
        if (part < dpDisplay || part > dpExtension) c.Run().Fail("Invalid data part");
        c.Result() = Plain(c, PropMapping(c).Part(static_cast<TPropValueDataPart>(part)));
    });
    number(pm, "DataIndex", "integer", [](TScriptCall& c) { return int64_t(PropMapping(c).DataIndex); });
    const char* rm = "TRelationMapping";
    number(rm, "Relation_id", "integer", [](TScriptCall& c) { return RelMapping(c).Relation_id; });
    number(rm, "DataIndex", "integer", [](TScriptCall& c) { return int64_t(RelMapping(c).DataIndex); });
    const char* ml = "TMappingList";
    number(ml, "Count", "Integer", [](TScriptCall& c) { return int64_t(List(c).Count()); });
    unit.Property(ml, "Items", "TAbstractMapping Integer", A::ReadOnly, [&engine](TScriptCall& c) {
        if (c.Arg(1).i < 0 || c.Arg(1).i >= List(c).Count()) ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = MappingValue(engine, c, &List(c).Items(static_cast<int>(c.Arg(1).i)));
    });
    // The name is upper-cased before the lookup, so a script may write "edName" or "EDNAME" and
    // both ask for "EDNAME". Only ASCII letters are folded. A null answer is turned into the
    // script's null by MappingValue.
    unit.Property(ml, "ItemByControl", "TAbstractMapping string", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = MappingValue(engine, c, List(c).ItemByControl(AsciiUpperCase(c.Arg(1).s)));
    });
    number(ml, "ControlCount", "Integer", [](TScriptCall& c) { return int64_t(List(c).ControlCount()); });
    // Its range is ControlCount, not Count: the controls are numbered apart from the mappings.
    unit.Property(ml, "ControlNames", "string Integer", A::ReadOnly, [](TScriptCall& c) {
        if (c.Arg(1).i < 0 || c.Arg(1).i >= List(c).ControlCount()) ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = TScriptValue::Str(List(c).ControlNames(static_cast<int>(c.Arg(1).i)));
    });
    // Two indexes, as in Props[a, b]: the first is passed on at full width, the second is narrowed
    // to int. There is no range check here; a null result reaches the script as null. Rels does
    // the same for relations.
    unit.Property(ml, "Props", "TPropertyMapping Integer Integer", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = MappingValue(engine, c, List(c).Props(c.Arg(1).i, static_cast<int>(c.Arg(2).i)));
    });
    unit.Property(ml, "Rels", "TRelationMapping Integer Integer", A::ReadOnly, [&engine](TScriptCall& c) {
        c.Result() = MappingValue(engine, c, List(c).Rels(c.Arg(1).i, static_cast<int>(c.Arg(2).i)));
    });
}

// The host object is read as a QObject and then tested with qobject_cast, so another control
// passed as self ends in ScriptNotA and not in a bad cast.
TSelectObjectEdit& Edit(TScriptCall& c) {
    auto* e = qobject_cast<TSelectObjectEdit*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!e) ScriptNotA(c, "TSelectObjectEdit");
    return *e;
}

// Builds the record by position, so the pushes have to follow the field order of the
// TBaseObjectData declaration in ObjectSelectEditCompImport: six integers, two strings, two
// integers, two times. DisplayName is thus item 6 and Last_Update item 10. A field added to one
// has to be added to the other. The values are copied, so a script that changes the record does
// not change the edit.
TScriptValue BaseObjectDataValue(const TBaseObjectData& d) {
    auto box = std::make_shared<TScriptBox>();
    box->byValue = true;
    for (int v : {d.sol_id, d.object_id, d.parent_id, d.csol_id, d.class_id, d.icon_id}) box->items.push_back(TScriptValue::Int(v));
    box->items.push_back(TScriptValue::Str(d.DisplayName));
    box->items.push_back(TScriptValue::Str(d.ObjectName));
    box->items.push_back(TScriptValue::Int(d.State_flag));
    box->items.push_back(TScriptValue::Int(d.System_Flag));
    box->items.push_back(TScriptValue::Float(d.Last_Update));
    box->items.push_back(TScriptValue::Float(d.Located));
    return TScriptValue::Boxed(TScriptValueKind::Record, std::move(box));
}

// A flag that falls when the engine's object table goes with its engine:
// the edit's handlers never call into an engine that is gone.
std::shared_ptr<bool> EngineAlive(TScriptEngine& engine) {
    auto alive = std::make_shared<bool>(true);
    // Allocated only for its address, which is distinct from that of each other live object and so
    // can serve as an entry of the object table. The entry's cleanup frees it and lowers the flag;
    // the flag itself is shared and outlives the engine.
    auto* sentinel = new int(0);
    engine.Objects().Value(sentinel, {}, [alive, sentinel] {
        *alive = false;
        delete sentinel;
    });
    return alive;
}

using TEventStore = std::map<std::pair<QObject*, std::string>, TScriptValue>;

void DeclareEditEvents(TScriptBinding& unit, TScriptEngine& engine) {
    // Keeps the assigned script routines by edit and event name, because the edit holds only a C++
    // function from which the script value could not be read back. The property handlers share the
    // map, which lives as long as one of them does.
    auto store = std::make_shared<TEventStore>();
    auto alive = EngineAlive(engine);
    // Declares one event property: reading answers from the store, writing updates the store and
    // then lets bind connect or disconnect the edit.
    const auto event = [&unit, store](const char* name, const char* type,
                                      std::function<void(TSelectObjectEdit&, const TScriptValue&)> bind) {
        const std::string key = AsciiLowerCase(name);
        unit.Property(
            "TSelectObjectEdit", name, type, A::ReadWrite,
            [store, key](TScriptCall& c) {
                // An event that was never assigned reads as null, and the lookup by find adds no
                // entry for it.
                const auto it = store->find({&Edit(c), key});
                c.Result() = it == store->end() ? TScriptValue::NullValue() : it->second;
            },
            [store, key, bind](TScriptCall& c) {
                // Anything but a routine counts as clearing: the stored value becomes null and
                // bind gets null as well, so what a script reads back agrees with what the edit
                // calls.
                const bool set = c.Arg(1).kind == TScriptValueKind::Routine;
                (*store)[{&Edit(c), key}] = set ? c.Arg(1) : TScriptValue::NullValue();
                bind(Edit(c), set ? c.Arg(1) : TScriptValue::NullValue());
            });
    };
    // The handlers below are kept by the edit and may outlive the engine, so they carry this
    // pointer together with the alive flag and test the flag before using the pointer.
    TScriptEngine* e = &engine;
    event("OnAllowNewObject", "TOnAllowNewObject", [e, alive](TSelectObjectEdit& edit, const TScriptValue& r) {
        if (r.kind != TScriptValueKind::Routine) return edit.SetOnAllowNewObject({});
        edit.SetOnAllowNewObject([e, alive, r](int db, int id, int cdb, int cid, const std::string& name) {
            TScriptValues args{TScriptValue::Int(db), TScriptValue::Int(id), TScriptValue::Int(cdb), TScriptValue::Int(cid),
                               TScriptValue::Str(name)};
            TScriptValue result;
            // The flag comes first, so the engine is not touched once it is gone. In that case, as
            // after a failed call or a result of 0, the answer is false and the new object is not
            // allowed.
            return *alive && e->CallRoutine(r, args, &result) && result.i != 0;
        });
    });
    event("BeforeCreateNewObject", "TBeforeCreateNewObject", [e, alive](TSelectObjectEdit& edit, const TScriptValue& r) {
        if (r.kind != TScriptValueKind::Routine) return edit.SetBeforeCreateNewObject({});
        edit.SetBeforeCreateNewObject([e, alive, r](bool& allow, int& classDb, int& classId, std::string& location,
                                                    int& parentDb, int& parentId, int parentCdb, int parentCid,
                                                    std::string& objName) {
            if (!*alive) return;
            // The arguments are positional and the copying back below depends on their order.
            // Items 6 and 7, the parent's class, go in only, since the handler receives them by
            // value; that is why objName is read from item 8.
            TScriptValues args{TScriptValue::Bool(allow), TScriptValue::Int(classDb), TScriptValue::Int(classId),
                               TScriptValue::Str(location), TScriptValue::Int(parentDb), TScriptValue::Int(parentId),
                               TScriptValue::Int(parentCdb), TScriptValue::Int(parentCid), TScriptValue::Str(objName)};
            // A failed call leaves the caller's values as they were, because nothing is copied
            // back before the routine has succeeded.
            if (!e->CallRoutine(r, args)) return;
            allow = args[0].i != 0;
            classDb = static_cast<int>(args[1].i);
            classId = static_cast<int>(args[2].i);
            location = args[3].s;
            parentDb = static_cast<int>(args[4].i);
            parentId = static_cast<int>(args[5].i);
            objName = args[8].s;
        });
    });
    // Turns a routine into a handler for the three events that pass only the sender; for anything
    // else it returns an empty function, which removes the handler.
    const auto notify = [e, alive](const TScriptValue& r) -> TObjectNotify {
        if (r.kind != TScriptValueKind::Routine) return {};
        return [e, alive, r](QObject* sender) {
            if (!*alive) return;
            // The value given to the script may be kept after the call, so it carries a test
            // through QPointer, which turns null when the sender is destroyed.
            QPointer<QObject> p(sender);
            TScriptValues args{sender ? e->Objects().ValueOf<QObject>(sender, [p] { return !p.isNull(); }, {}, false)
                                      : TScriptValue::NullValue()};
            e->CallRoutine(r, args);
        };
    };
    event("AfterCancelObject", "TNotifyEvent",
          [notify](TSelectObjectEdit& edit, const TScriptValue& r) { edit.SetAfterCancelObject(notify(r)); });
    event("AfterPostObject", "TNotifyEvent",
          [notify](TSelectObjectEdit& edit, const TScriptValue& r) { edit.SetAfterPostObject(notify(r)); });
    event("OnClearObject", "TNotifyEvent",
          [notify](TSelectObjectEdit& edit, const TScriptValue& r) { edit.OnClearObject = notify(r); });
}

}  // namespace

void DataMappingCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "UFDForm_DataPSS", TScriptBindingMode::Checked);
    // Enum values cross to scripts as ordinals, so the names in these declarations have to stand
    // in the order of the C++ enums: a value inserted on one side only would shift those after it.
    unit.Type("TPropValueDataPart = (dpDisplay, dpData, dpDataTo, dpExtension)");
    unit.Type("TPropertyKind = (pkString, pkInteger, pkReal, pkDate, pkTime, pkDateTime, pkLogic, pkImage, pkAudio, "
              "pkMultimedia, pkDocument, pkLinkLabel, pkFileLink, pkBarCode, pkElContact, pk3DDoc, pkLongString)");
    unit.Type("TPropertySpecialKind = (pskNone, pskStoreCard, pskInterval, pskLabeledList)");
    unit.Type("TDataValueType = (dvOldValue, dvNewValue)");
    unit.Type("TCheckMsgType = (chmError, chmWarning)");
    // Both names are declared before their members because they refer to each other: a mapping has
    // its list, and the list has its mappings.
    unit.Class("TMappingList");
    unit.Class("TAbstractMapping");
    unit.Property("TAbstractMapping", "Caption", "string", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Mapping(c).Caption); },
                  [](TScriptCall& c) { Mapping(c).Caption = c.Arg(1).s; });
    unit.Property("TAbstractMapping", "Key", "string", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(Mapping(c).Key()); });
    unit.Property("TAbstractMapping", "Mappings", "TMappingList", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = Plain(c, Mapping(c).Mappings); });
    DeclareMessages(unit, engine);
    unit.Class("TPropertyMapping", "TAbstractMapping");
    unit.Class("TRelationMapping", "TAbstractMapping");
    // Declared ahead of the mappings, since the Part property names TPropertyMappingPart as its
    // type.
    DeclareParts(unit, engine);
    DeclareMappings(unit, engine);
}

void ObjectSelectEditCompImport(TScriptEngine& engine) {
    TScriptBinding unit(engine, "KX_ObjectSelectEdit_PSS", TScriptBindingMode::Checked);
    // The field order here is the one BaseObjectDataValue fills.
    unit.Type("TBaseObjectData = record sol_id, object_id, parent_id, csol_id, class_id, icon_id: Integer; "
              "DisplayName, ObjectName: String; State_flag,System_Flag: Integer; Last_Update, Located: TDateTime; end");
    unit.Class("TSelectObjectEdit", "TWinControl");
    const char* cls = "TSelectObjectEdit";
    unit.Property(cls, "Cleared", "Boolean", A::ReadOnly, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Edit(c).GetCleared()); });
    unit.Property(cls, "SelectedData", "TBaseObjectData", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = BaseObjectDataValue(Edit(c).SelectedData()); });
    // Declares an integer property from a pair of member functions; the script's number is
    // narrowed to int on writing.
    const auto key = [&unit, cls](const char* name, int (TSelectObjectEdit::*get)() const, void (TSelectObjectEdit::*set)(int)) {
        unit.Property(cls, name, "Integer", A::ReadWrite, [get](TScriptCall& c) { c.Result() = TScriptValue::Int((Edit(c).*get)()); },
                      [set](TScriptCall& c) { (Edit(c).*set)(static_cast<int>(c.Arg(1).i)); });
    };
    key("InitKey_DB", &TSelectObjectEdit::InitKey_DB, &TSelectObjectEdit::SetInitKey_DB);
    key("InitKey_ID", &TSelectObjectEdit::InitKey_ID, &TSelectObjectEdit::SetInitKey_ID);
    // The same for texts, converting between the script's UTF-8 string and QString in both
    // directions.
    const auto text = [&unit, cls](const char* name, QString (TSelectObjectEdit::*get)() const,
                                   void (TSelectObjectEdit::*set)(const QString&)) {
        unit.Property(cls, name, "string", A::ReadWrite,
                      [get](TScriptCall& c) { c.Result() = TScriptValue::Str((Edit(c).*get)().toStdString()); },
                      [set](TScriptCall& c) { (Edit(c).*set)(QString::fromStdString(c.Arg(1).s)); });
    };
    text("InitText", &TSelectObjectEdit::InitTextQ, &TSelectObjectEdit::SetInitTextQ);
    text("DlgTitle", &TSelectObjectEdit::DlgTitle, &TSelectObjectEdit::SetDlgTitle);
    text("DefaultPlace", &TSelectObjectEdit::DefaultPlace, &TSelectObjectEdit::SetDefaultPlace);
    text("FilterPlaces", &TSelectObjectEdit::FilterPlaces, &TSelectObjectEdit::SetFilterPlaces);
    text("DataCondition", &TSelectObjectEdit::DataCondition, &TSelectObjectEdit::SetDataCondition);
    // Comes last because the events are added to the class declared above.
    DeclareEditEvents(unit, engine);
}

}  // namespace kx
