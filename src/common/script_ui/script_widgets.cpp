/*
 * Gives scripts access to Qt widgets as Delphi-style components: it declares the classes,
 * properties and events to the engine and wraps widgets and their string lists as script values.
 * Property access goes through the stored property maps, and widgets reach scripts through
 * ValueOf, which ties each value to the widget's lifetime. Assigning an event handler connects the
 * widget once and stores the routine in events_; when the event occurs, Fire looks that routine up
 * and calls it. A failing handler leaves its message in failure_, where Click picks it up.
 * DeclareForm finally publishes a form and its named components as script variables.
 */
#include "common/script_ui/script_widgets.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <set>

#include "common/language/language_manager.h"
#include "common/script/script_binding.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory_events.h"
#include "common/ui/components/component_factory_props.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

enum class TMapped : uint8_t { String, Integer, Boolean };

const char* TypeText(TMapped kind) {
    switch (kind) {
        case TMapped::Integer: return "Integer";
        case TMapped::Boolean: return "Boolean";
        default: return "string";
    }
}

QObject* WidgetOf(TScriptCall& c) {
    QObject* w = ScriptHostAs<QObject>(c.Arg(0));
    if (!w) c.Run().Fail("Invalid object: not a component");
    return w;
}

TScriptStrings* StringsArg(TScriptCall& c) {
    TScriptStrings* s = ScriptHostAs<TScriptStrings>(c.Arg(0));
    if (!s) c.Run().Fail("Invalid object: not a string list");
    return s;
}

// Both accessors are required even for a read, so a property that can only be read is refused as
// well. The dereference at the end relies on Fail not returning.
const TPropertyMap& MapOf(TScriptCall& c, QObject* w, const std::string& stored) {
    const TPropertyMap* m = FindPropertyMap(w, stored);
    if (!m || !m->Get || !m->Set) c.Run().Fail(LangFormat("ERR_SCRIPT_PROPNOTAVAIL", {stored, w->objectName().toStdString()}, "Vlastnost %s není u %s k dispozici."));
    return *m;
}

TScriptValue FromComponentValue(const TComponentValue& v, TMapped kind) {
    switch (kind) {
        case TMapped::Integer: return TScriptValue::Int(IntOf(v));
        case TMapped::Boolean: return TScriptValue::Bool(BoolOf(v));
        default: return TScriptValue::Str(v.kind == TComponentValue::String ? v.text : v.AsText());
    }
}

// Booleans are written as the identifiers True and False, the form stored properties use, and not
// as numbers. The script value keeps a Boolean as 0 or 1 in i, which is why both non-string cases
// read the same member.
TComponentValue ToComponentValue(const TScriptValue& v, TMapped kind) {
    switch (kind) {
        case TMapped::Integer: return TComponentValue::MakeInteger(v.i);
        case TMapped::Boolean: return TComponentValue::MakeIdent(v.i ? "True" : "False");
        default: return TComponentValue::MakeString(v.s);
    }
}

// A published property: read and written through the stored property's map.
void Mapped(TScriptBinding& unit, const char* cls, const char* name, TMapped kind) {
    // The accessors outlive this call, so they capture a string of their own instead of the
    // caller's pointer.
    const std::string stored = name;
    unit.Property(
        cls, name, TypeText(kind), A::ReadWrite,
        [stored, kind](TScriptCall& c) {
            QObject* w = WidgetOf(c);
            std::optional<TComponentValue> v = MapOf(c, w, stored).Get(w);
            c.Result() = v ? FromComponentValue(*v, kind) : TScriptValue::Str("");
        },
        [stored, kind](TScriptCall& c) {
            QObject* w = WidgetOf(c);
            TReadContext context;
            // Root is the top-level window the widget sits in; an object that is no widget has
            // none and passes null.
            context.Root = qobject_cast<QWidget*>(w) ? static_cast<QWidget*>(w)->window() : nullptr;
            MapOf(c, w, stored).Set(w, ToComponentValue(c.Arg(1), kind), context);
        });
}

// The components a component owns: a form owns every component read into it.
std::vector<QObject*> OwnedComponents(QObject* w) {
    // The search is recursive, so a button inside a panel counts as the form's. Objects without a
    // stored class or a name are left out, which keeps Qt's internal children away from scripts.
    // Anything but a root component owns nothing and gives an empty list.
    std::vector<QObject*> out;
    if (!IsRootComponent(w)) return out;
    for (QObject* o : w->findChildren<QObject*>()) {
        if (!StoredClassName(o).empty() && !o->objectName().isEmpty()) out.push_back(o);
    }
    return out;
}

// ScriptClassOf returns these names and ValueOf looks them up as script types, so a name added
// here must also be declared in DeclareClasses.
constexpr const char* kControlClasses[] = {"TForm",     "TLabel",    "TEdit",    "TMemo",  "TButton",
                                           "TCheckBox", "TComboBox", "TListBox", "TPanel", "TImage"};

}  // namespace

// The order matters: the control classes have properties of type TStrings, and the events are
// attached to the control classes.
TScriptWidgets::TScriptWidgets(TScriptEngine& engine) : engine_(engine) {
    DeclareStrings();
    DeclareClasses();
    DeclareEvents();
}

// The engine must still exist at this point, because its object table is told about each list
// before strings_ frees it.
TScriptWidgets::~TScriptWidgets() {
    // The string lists of widgets go with this object: the values scripts
    // still hold die.
    for (auto& [key, strings] : strings_) engine_.Objects().Died(static_cast<TScriptStrings*>(strings.get()));
}

TScriptValue TScriptWidgets::ValueOf(QObject* widget) {
    // Both callbacks hold a QPointer, not the raw pointer. Once Qt has destroyed the widget, the
    // first reports it dead and the second deletes null, which does nothing.
    QPointer<QObject> p(widget);
    TScriptValue v = engine_.Objects().ValueOf(widget, [p] { return !p.isNull(); }, [p] { delete p.data(); }, false);
    // The object's own class, whatever the declared type that gives it.
    if (v.box) v.box->classType = engine_.FindType(ScriptClassOf(widget));
    // A form is the program's: freeing it under its running script would
    // pull the script's own engine and window away.
    if (v.box && v.box->host && (widget == self_.data() || IsRootComponent(widget))) v.box->host->fixed = true;
    return v;
}

// The stored name is compared exactly apart from case, without regard to inheritance. Other
// classes fall back to the nearest general type, and the root test must come before the QWidget
// test, since a form that is a widget would otherwise become a TWinControl.
std::string TScriptWidgets::ScriptClassOf(const QObject* widget) const {
    const std::string stored = StoredClassName(widget);
    for (const char* cls : kControlClasses) {
        if (SameTextAscii(stored, cls)) return cls;
    }
    if (IsRootComponent(widget)) return "TForm";
    if (qobject_cast<const QWidget*>(widget)) return "TWinControl";
    return "TComponent";
}

void TScriptWidgets::DeclareStrings() {
    TScriptBinding unit(engine_, "kx_script_ui.strings", TScriptBindingMode::Checked);
    auto list = [](TScriptCall& c) { return StringsArg(c); };
    unit.Class("TStrings");
    // The type text names the value type first and the index type after it. Arg(0) is the list;
    // the getter finds the index in Arg(1), while the setter gets the new value in Arg(1) and the
    // index in Arg(2).
    unit.Property("TStrings", "Strings", "string Integer", A::ReadWrite,
                  [list](TScriptCall& c) {
                      const std::vector<std::string> lines = list(c)->Lines();
                      const int64_t i = c.Arg(1).i;
                      // With three lines, 0 to 2 pass. The test is done on the signed value,
                      // before the cast would turn -1 into a huge index, and it relies on
                      // ScriptListIndexError not returning.
                      if (i < 0 || i >= static_cast<int64_t>(lines.size()))
                          ScriptListIndexError(c, i);
                      c.Result() = TScriptValue::Str(lines[static_cast<size_t>(i)]);
                  },
                  [list](TScriptCall& c) {
                      // Lines gives a copy, so a change takes effect only through SetLines. For a
                      // widget's list that rewrites the whole property.
                      std::vector<std::string> lines = list(c)->Lines();
                      const int64_t i = c.Arg(2).i;
                      if (i < 0 || i >= static_cast<int64_t>(lines.size()))
                          ScriptListIndexError(c, i);
                      lines[static_cast<size_t>(i)] = c.Arg(1).s;
                      list(c)->SetLines(std::move(lines));
                  });
    unit.DefaultProperty("TStrings", "Strings");
    unit.Property("TStrings", "Text", "string", A::ReadWrite,
                  [list](TScriptCall& c) { c.Result() = TScriptValue::Str(list(c)->Text()); },
                  [list](TScriptCall& c) { list(c)->SetText(c.Arg(1).s); });
    // Here the index is the name. The setter therefore swaps its arguments: SetValue wants the
    // name, Arg(2), before the value, Arg(1).
    unit.Property("TStrings", "Values", "string string", A::ReadWrite,
                  [list](TScriptCall& c) { c.Result() = TScriptValue::Str(list(c)->Value(c.Arg(1).s)); },
                  [list](TScriptCall& c) { list(c)->SetValue(c.Arg(2).s, c.Arg(1).s); });
    unit.Property("TStrings", "Count", "Integer", A::ReadOnly, [list](TScriptCall& c) {
        c.Result() = TScriptValue::Int(static_cast<int64_t>(list(c)->Lines().size()));
    });
    unit.Method("TStrings", "function Add(const S: string): Integer;", [list](TScriptCall& c) {
        std::vector<std::string> lines = list(c)->Lines();
        lines.push_back(c.Arg(1).s);
        // The result is the new line's position: adding to a list of two lines returns 2.
        const auto at = static_cast<int64_t>(lines.size()) - 1;
        list(c)->SetLines(std::move(lines));
        c.Result() = TScriptValue::Int(at);
    });
    unit.Method("TStrings", "function IndexOf(const S: string): Integer;",
                [list](TScriptCall& c) { c.Result() = TScriptValue::Int(list(c)->IndexOf(c.Arg(1).s)); });
    unit.Method("TStrings", "procedure Clear;", [list](TScriptCall& c) { list(c)->SetLines({}); });
    unit.Method("TStrings", "procedure Delete(Index: Integer);", [list](TScriptCall& c) {
        std::vector<std::string> lines = list(c)->Lines();
        const int64_t i = c.Arg(1).i;
        if (i < 0 || i >= static_cast<int64_t>(lines.size()))
            ScriptListIndexError(c, i);
        lines.erase(lines.begin() + i);
        list(c)->SetLines(std::move(lines));
    });
    unit.Class("TStringList", "TStrings");
    unit.Method("TStringList", "constructor Create;", [](TScriptCall& c) {
        // No container here keeps the new list; the callback passed to ValueOf is what deletes it.
        auto* l = new TScriptStringList;
        // As TStrings, the type the members cast it to.
        c.Result() = c.Run().objects->ValueOf(static_cast<TScriptStrings*>(l), {}, [l] { delete l; });
    });
}

void TScriptWidgets::DeclareClasses() {
    TScriptBinding unit(engine_, "kx_script_ui.controls", TScriptBindingMode::Checked);
    unit.Class("TComponent");
    unit.Property("TComponent", "Name", "string", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Str(WidgetOf(c)->objectName().toStdString()); });
    unit.Property("TComponent", "Owner", "TComponent", A::ReadOnly, [this](TScriptCall& c) {
        QObject* w = WidgetOf(c);
        QObject* owner = nullptr;
        // The walk starts at the parent and stops at the nearest root component, so a label in a
        // panel reports the form, not the panel, and a form never reports itself.
        for (QObject* p = w->parent(); p && !owner; p = p->parent()) {
            if (IsRootComponent(p)) owner = p;
        }
        c.Result() = owner ? ValueOf(owner) : TScriptValue::NullValue();
    });
    unit.Property("TComponent", "ComponentCount", "Integer", A::ReadOnly, [](TScriptCall& c) {
        c.Result() = TScriptValue::Int(static_cast<int64_t>(OwnedComponents(WidgetOf(c)).size()));
    });
    unit.Property("TComponent", "Components", "TComponent Integer", A::ReadOnly, [this](TScriptCall& c) {
        // The list is collected anew on each access. An index is therefore valid only until a
        // component is created, renamed to or from an empty name, or destroyed.
        const std::vector<QObject*> owned = OwnedComponents(WidgetOf(c));
        const int64_t i = c.Arg(1).i;
        if (i < 0 || i >= static_cast<int64_t>(owned.size()))
            ScriptListIndexError(c, i);
        c.Result() = ValueOf(owned[static_cast<size_t>(i)]);
    });
    unit.Method("TComponent", "function FindComponent(const AName: string): TComponent;", [this](TScriptCall& c) {
        // Set first, so that a name without a match gives null. The comparison ignores case, and
        // the first match wins.
        c.Result() = TScriptValue::NullValue();
        for (QObject* o : OwnedComponents(WidgetOf(c))) {
            if (SameTextAscii(o->objectName().toStdString(), c.Arg(1).s)) {
                c.Result() = ValueOf(o);
                return;
            }
        }
    });
    Mapped(unit, "TComponent", "Tag", TMapped::Integer);
    unit.Class("TControl", "TComponent");
    for (const char* name : {"Enabled", "Visible"}) Mapped(unit, "TControl", name, TMapped::Boolean);
    for (const char* name : {"Left", "Top", "Width", "Height"}) Mapped(unit, "TControl", name, TMapped::Integer);
    Mapped(unit, "TControl", "Hint", TMapped::String);
    unit.Class("TWinControl", "TControl");
    unit.Class("TForm", "TWinControl");
    unit.Class("TLabel", "TControl");
    // Pictures: the functions that show icons take them.
    unit.Class("TImage", "TControl");
    for (const char* cls : {"TEdit", "TMemo", "TButton", "TCheckBox", "TComboBox", "TListBox", "TPanel"})
        unit.Class(cls, "TWinControl");
    // Caption and Text are declared per class and not on TControl, so a script using a caption on
    // a TEdit finds no such property.
    for (const char* cls : {"TForm", "TLabel", "TButton", "TCheckBox", "TPanel"})
        Mapped(unit, cls, "Caption", TMapped::String);
    for (const char* cls : {"TEdit", "TMemo", "TComboBox"}) Mapped(unit, cls, "Text", TMapped::String);
    Mapped(unit, "TCheckBox", "Checked", TMapped::Boolean);
    for (const char* cls : {"TComboBox", "TListBox"}) {
        Mapped(unit, cls, "ItemIndex", TMapped::Integer);
        // ReadOnly covers only the replacement of the list object. Its lines can still be changed
        // through the members of TStrings, which write back to the widget.
        unit.Property(cls, "Items", "TStrings", A::ReadOnly,
                      [this](TScriptCall& c) { c.Result() = StringsOf(WidgetOf(c), "Items.Strings"); });
    }
    unit.Property("TMemo", "Lines", "TStrings", A::ReadOnly,
                  [this](TScriptCall& c) { c.Result() = StringsOf(WidgetOf(c), "Lines.Strings"); });
    unit.Method("TButton", "procedure Click;", [this](TScriptCall& c) {
        auto* button = qobject_cast<QAbstractButton*>(WidgetOf(c));
        if (!button) return;
        // Cleared before the click, so that a message left by an earlier event isn't blamed on
        // this one. The exchange below empties it again, so one failure is raised once.
        failure_.clear();
        button->click();
        // A failure of the handler is the failure of the script that clicked.
        if (!failure_.empty()) c.Run().Fail(std::exchange(failure_, {}));
    });
}

void TScriptWidgets::DeclareEvents() {
    TScriptBinding unit(engine_, "kx_script_ui.events", TScriptBindingMode::Checked);
    unit.Type("TNotifyEvent = procedure(Sender: TObject)");
    // Every control can be clicked, double-clicked, entered and left; the
    // controls holding a value also tell of its change.
    for (const std::string& name : ComponentEventNames()) {
        const bool change = SameTextAscii(name, "OnChange");
        for (const char* cls : {"TControl", "TEdit", "TMemo", "TComboBox", "TListBox"}) {
            // OnChange skips TControl and goes to the four value classes. For any other event the
            // test keeps TControl, and the break below ends the loop there, as the derived classes
            // inherit the property.
            if (change == SameTextAscii(cls, "TControl")) continue;
            unit.Property(
                cls, name, "TNotifyEvent", A::ReadWrite,
                [this, name](TScriptCall& c) {
                    auto it = events_.find({WidgetOf(c), AsciiLowerCase(name)});
                    c.Result() = it == events_.end() ? TScriptValue::NullValue() : it->second;
                },
                [this, name](TScriptCall& c) {
                    QObject* w = WidgetOf(c);
                    // Connecting comes before storing, because Connect takes an existing entry as
                    // proof that the event is already wired. An entry stored first would make it
                    // return true without connecting anything.
                    if (!Connect(w, name))
                        c.Run().Fail(LangFormat("ERR_SCRIPT_EVENTNOTRAISED", {name, w->objectName().toStdString()}, "Událost %s u %s nenastává."));
                    events_[{w, AsciiLowerCase(name)}] = c.Arg(1);
                });
            if (!change) break;
        }
    }
}

TScriptValue TScriptWidgets::StringsOf(QObject* widget, const std::string& storedName) {
    // One list is kept per widget and property, so repeated reads of Items wrap the same object.
    // The key is a raw address that a later widget may reuse; the Alive test detects this, and the
    // old list is reported dead before its replacement frees it.
    std::unique_ptr<TScriptWidgetStrings>& s = strings_[{widget, storedName}];
    if (!s || !s->Alive()) {
        if (s) engine_.Objects().Died(static_cast<TScriptStrings*>(s.get()));
        s = std::make_unique<TScriptWidgetStrings>(widget, storedName);
    }
    TScriptWidgetStrings* p = s.get();
    // The free callback is empty because strings_ owns the list.
    return engine_.Objects().ValueOf(static_cast<TScriptStrings*>(p), [p] { return p->Alive(); }, {}, false);
}

bool TScriptWidgets::Connect(QObject* widget, const std::string& event) {
    const std::pair<QObject*, std::string> key{widget, AsciiLowerCase(event)};
    // A second assignment only replaces the stored routine. Connecting again would run the handler
    // twice per event.
    if (events_.count(key)) return true;
    QPointer<QObject> p(widget);
    const std::string name = key.second;
    // guard_ is handed over as the connection's context, and the callback holds a QPointer, so an
    // event of a destroyed widget calls nothing.
    if (!ConnectComponentEvent(widget, event, &guard_, [this, p, name] {
            if (p) Fire(p, name);
        }))
        return false;
    // Without this, a new widget at the same address would inherit the old handler and count as
    // connected.
    QObject::connect(widget, &QObject::destroyed, &guard_, [this, key] { events_.erase(key); });
    return true;
}

void TScriptWidgets::Fire(QObject* widget, const std::string& event) {
    // The event name must already be lower-cased, as Connect passes it. An entry that holds no
    // routine, such as one set to nil, is ignored, though its connection stays.
    auto it = events_.find({widget, event});
    if (it == events_.end() || it->second.kind != TScriptValueKind::Routine) return;
    TScriptValues args{ValueOf(widget)};
    // A copy, since the handler may assign the event anew or destroy the widget, which erases the
    // entry the iterator points at.
    const TScriptValue routine = it->second;
    // The first failure is kept until Click clears it; later handlers still run, but their
    // messages are dropped.
    if (!engine_.CallRoutine(routine, args) && failure_.empty()) failure_ = engine_.Error().message;
}

void TScriptWidgets::DeclareForm(QWidget* form) {
    QPointer<QWidget> root(form);
    // Set before any value is made, because ValueOf compares against self_ to mark the form as
    // fixed.
    self_ = form;
    engine_.AddLiveVariable("Self: TForm", [this, root] { return root ? ValueOf(root) : TScriptValue::NullValue(); },
                            [](const TScriptValue&) {});
    // Seeding the set with "self" keeps a component of that name from taking over the form's
    // variable. Names differing only in case count as duplicates, and the first one found is
    // declared.
    std::set<std::string> seen{"self"};
    for (QObject* o : OwnedComponents(form)) {
        const std::string name = o->objectName().toStdString();
        if (!seen.insert(AsciiLowerCase(name)).second) continue;
        QPointer<QObject> p(o);
        // The declared type is fixed here, but the value is fetched on each read and becomes null
        // once the component is gone. Assignments to the variable are ignored by the empty setter.
        engine_.AddLiveVariable(name + ": " + ScriptClassOf(o),
                                [this, p] { return p ? ValueOf(p) : TScriptValue::NullValue(); },
                                [](const TScriptValue&) {});
    }
}

}  // namespace kx
