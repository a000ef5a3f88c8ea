/*
 * Builds the script engines of one user form window and carries events and errors between the form
 * and the scripts. Make wires an engine to four hooks: the import hooks declare types and set the
 * error handler, Compile adds functions and variables, and Execute fills in the objects behind
 * those variables. When a script assigns a procedure to a window event, the setter stores it with
 * the engine, installs a closure in the form and records the engine as the event's owner.
 * DropHandlers relies on that record to undo the work. The form is held by reference, so it must
 * be alive while scripts run.
 */
#include "client/ui/userforms/ufd_script_host.h"

#include <QAbstractButton>

#include <algorithm>

#include "client/core/connections/connection_rec.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/session/open_databases.h"
#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "client/ui/scripting/glue/script_run.h"
#include "client/ui/scripting/script_watchdog.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/script/script_binding.h"
#include "common/script_ui/script_strings.h"
#include "common/script_ui/script_widgets.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"

namespace kx {

namespace {

using TUfdAccess = TScriptPropertyAccess;

constexpr const char* kUfdScriptExceptionText = "Při zpracování skriptu došlo k programové vyjímce.";

// The window's parameter list as a script's TStringList.
class TUfdParamStrings : public TScriptStrings {
public:
    // Keeps a reference and no copy, so a script that changes ExtraParameters changes the window's
    // own list at once. The list has to outlive the engine that holds this object.
    explicit TUfdParamStrings(StringList& list) : list_(list) {}
    std::vector<std::string> Lines() const override { return list_; }
    void SetLines(std::vector<std::string> lines) override { list_ = std::move(lines); }

private:
    StringList& list_;
};

// Argument 0 is the object whose property is read or written. Callers dereference the result
// without a null test, so a value of another class has to end in ScriptNotA.
TfrmUFDForm* UfdFormOf(TScriptCall& c) {
    auto* form = qobject_cast<TfrmUFDForm*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!form) ScriptNotA(c, "TfrmUFDForm");
    return form;
}

std::string UfdReplacedAll(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text. This matters when the replacement contains the
    // searched text: for "a,b" with "," replaced by ",\r\n", the comma is found at 1 and the next
    // search starts at 4, so the new comma is not matched again. The searched text must not be
    // empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// findChildren descends through the whole object tree, so nested components count too. An object
// needs both a stored class name and an object name to be counted.
int UfdStoredComponentCount(const QObject& form) {
    int count = 0;
    for (const QObject* o : form.findChildren<QObject*>())
        if (!StoredClassName(o).empty() && !o->objectName().isEmpty()) ++count;
    return count;
}

}  // namespace


TUfdScriptHost::TUfdScriptHost(TfrmUFDForm& form) : form_(form) {}

TUfdScriptHost::~TUfdScriptHost() {
    // The handlers capture this host, so they are taken off before the engines are destroyed along
    // with the members.
    for (const auto& e : engines_) SetScriptExceptionHandler(e->Engine, {});
}

TScriptEngine& TUfdScriptHost::pasScript() {
    // main_ is only a shortcut into engines_, which owns the object. Later calls return the same
    // engine.
    if (!main_) main_ = &Make("pasScript");
    return main_->Engine;
}

TScriptEngine& TUfdScriptHost::PSDebug() {
    if (!debug_) {
        // It only checks scripts: compile-time hooks alone.
        debug_ = &Make("PSDebug");
        // Make installs all four hooks, so the two run-time ones are removed afterwards. The hooks
        // that declare types, functions and variables remain, and a script is checked against the
        // same names as in the main engine.
        debug_->Engine.OnExecImport = nullptr;
        debug_->Engine.OnExecute = nullptr;
    }
    return debug_->Engine;
}

TScriptEngine& TUfdScriptHost::CreateInternalEngine() {
    // The number is taken before the new engine is added. With 12 stored components and 2 engines
    // already made, the name is "internal_PSScript_14".
    const int count = UfdStoredComponentCount(form_) + static_cast<int>(engines_.size());
    return Make("internal_PSScript_" + std::to_string(count)).Engine;
}

void TUfdScriptHost::ReleaseEngine(TScriptEngine& engine) {
    const auto it = std::find_if(engines_.begin(), engines_.end(), [&engine](const auto& e) { return &e->Engine == &engine; });
    // An engine of another owner is ignored. The main and debugging engines are kept as well,
    // because main_ and debug_ would otherwise point to freed memory.
    if (it == engines_.end() || it->get() == main_ || it->get() == debug_) return;
    // The window's events must let go of this engine first, since their closures refer to the
    // object that the erase below destroys.
    DropHandlers(**it);
    SetScriptExceptionHandler(engine, {});
    // The caller's reference is dead after this. Guard is the last member of TEngine and so is
    // destroyed first, which cuts the button connections before the click map and the engine go.
    engines_.erase(it);
}

std::string TUfdScriptHost::EngineName(const TScriptEngine& engine) const {
    for (const auto& e : engines_)
        if (&e->Engine == &engine) return e->Name;
    return {};
}

TUfdScriptHost::TEngine& TUfdScriptHost::Make(std::string name) {
    auto owned = std::make_unique<TEngine>();
    // The hooks capture this reference. It stays valid when engines_ grows, because the vector
    // moves the owning pointers and not the engines themselves.
    TEngine& e = *owned;
    e.Name = std::move(name);
    e.Widgets = std::make_unique<TScriptWidgets>(e.Engine);
    e.Params = std::make_unique<TUfdParamStrings>(form_.ExtraParameters);
    e.Engine.OnCompImport = [this, &e](TScriptEngine&) { CompImport(e); };
    e.Engine.OnExecImport = [this, &e](TScriptEngine&) { ExecImport(e); };
    e.Engine.OnCompile = [this, &e](TScriptEngine&) { Compile(e); };
    e.Engine.OnExecute = [this, &e](TScriptEngine&) { Execute(e); };
    WatchClientScript(e.Engine);
    // Errors of the first run already reach the window.
    SetScriptExceptionHandler(e.Engine, [this](TScriptEngine& engine, const TScriptRunErrorInfo& error,
                                               const std::string& text) { UserFormScriptException(engine, error, text); });
    engines_.push_back(std::move(owned));
    return e;
}

// ------------------------------------------------------------------ the four hooks

void TUfdScriptHost::DropHandlers(TEngine& e) {
    for (const auto& [key, unbind] : e.Unbind) {
        const auto owner = eventOwners_.find(key);
        // Another engine may have set the same event since. If engine A sets OnPrint and engine B
        // sets it later, the owner is B, and A's cleanup must leave B's procedure in place.
        if (owner == eventOwners_.end() || owner->second != &e) continue;
        unbind();
        eventOwners_.erase(owner);
    }
    // The stored routine values belong to the program that is going away, so they are forgotten
    // even where the window's event was left to another engine.
    e.Unbind.clear();
    e.Events.clear();
    e.ButtonClicks.clear();
}

void TUfdScriptHost::CompImport(TEngine& e) {
    // Comes first because compiling replaces the program whose procedures the window may still
    // hold.
    DropHandlers(e);
    ScriptCompImport(e.Engine);
    DataMappingCompImport(e.Engine);
    ObjectSelectEditCompImport(e.Engine);
    // Has to precede DeclareFormClass and DeclareButtonClass, which name TCloseQueryEvent and
    // TCustomControl. Pascal names ignore case, so the upper-case spellings there mean the same
    // types.
    DeclareSharedImports(e.Engine);
    TScriptBinding unit(e.Engine, "UFDForm", TScriptBindingMode::Checked);
    unit.Type("TRefreshEventNotify = procedure(aSender: TObject; aSenderType, aDb, aID: Integer; var Handled : Boolean)");
    unit.Type("TClientFinishEvent = procedure(Sender : TObject; object_id: Integer)");
    DeclareFormClass(e);
    DeclareButtonClass(e);
    TPlugInCache* plugIns = PlugInCache();
    // Plug-ins declare last, when the window's own types are already known to the engine.
    if (plugIns && plugIns->GetPassPlugInCount() > 0) plugIns->PassCompImport(e.Engine.PlugInHandle());
}

void TUfdScriptHost::ExecImport(TEngine& e) {
    ScriptExecImport(e.Engine);
    SetScriptExceptionHandler(e.Engine, [this](TScriptEngine& engine, const TScriptRunErrorInfo& error,
                                               const std::string& text) { UserFormScriptException(engine, error, text); });
    TPlugInCache* plugIns = PlugInCache();
    if (plugIns && plugIns->GetPassPlugInCount() > 0) plugIns->PassExecImport(e.Engine.PlugInHandle());
}

void TUfdScriptHost::Compile(TEngine& e) {
    ScriptCompile(e.Engine, GlueOwner(e));
    DeclareFunctions(e, 0);
    // Only declared here. Execute assigns SelfEx and ExtraParameters by these same names, so a
    // renamed variable has to change in both places.
    e.Engine.AddVariable("SelfEx: TFRMUFDFORM");
    e.Engine.AddVariable("ExtraParameters: TStringList");
    DeclareFunctions(e, 1);
    DeclareVariables(e);
    DeclareFunctions(e, 2);
    DeclareImageVariables(e);
    DeclareFunctions(e, 3);
    TPlugInCache* plugIns = PlugInCache();
    if (plugIns && plugIns->GetPassPlugInCount() > 0) plugIns->PassCompile(e.Engine.PlugInHandle());
}

void TUfdScriptHost::Execute(TEngine& e) {
    ScriptExecute(e.Engine, GlueOwner(e));
    // The values are assigned again on each execution, after the common step and before the
    // plug-ins' hook, which can therefore count on them.
    e.Engine.SetVariable("SelfEx", FormValue(e));
    e.Engine.SetVariable("ExtraParameters",
                         e.Engine.Objects().ValueOf(e.Params.get(), {}, {}, false));
    TPlugInCache* plugIns = PlugInCache();
    if (plugIns && plugIns->GetPassPlugInCount() > 0) plugIns->PassExecute(e.Engine.PlugInHandle());
}

// ------------------------------------------------------------------ declarations

// The types the form class and the window's functions name besides those
// of the common steps and the bindings.
void TUfdScriptHost::DeclareSharedImports(TScriptEngine& engine) {
    TScriptBinding unit(engine, "UFDForm_Shared", TScriptBindingMode::Checked);
    unit.Type("TCloseQueryEvent = procedure(Sender: TObject; var CanClose: Boolean)");
    unit.Class("TPicture");
    unit.Class("TCustomControl", "TWinControl");
}

// Compile and Execute both take the owner from here, so the common steps get the same form and
// widget wrapper in either phase. The widget pointer is borrowed from the engine.
TScriptGlueOwner TUfdScriptHost::GlueOwner(TEngine& e) { return {&form_, e.Widgets.get(), true}; }

void TUfdScriptHost::DeclareFormClass(TEngine& e) {
    TScriptBinding unit(e.Engine, "UFDForm", TScriptBindingMode::Checked);
    unit.Class("TFRMUFDFORM", "TFORM");
    // The getter is copied into the property's closure, because it is called long after this
    // method has returned. It reads the form given in the call, not form_.
    const auto text = [&unit](const char* name, std::function<std::string(TfrmUFDForm&)> get) {
        unit.Property("TFRMUFDFORM", name, "string", TUfdAccess::ReadOnly,
                      [get](TScriptCall& c) { c.Result() = TScriptValue::Str(get(*UfdFormOf(c))); });
    };
    const auto number = [&unit](const char* name, std::function<int64_t(TfrmUFDForm&)> get) {
        unit.Property("TFRMUFDFORM", name, "Integer", TUfdAccess::ReadOnly,
                      [get](TScriptCall& c) { c.Result() = TScriptValue::Int(get(*UfdFormOf(c))); });
    };
    // Event properties: the procedure the script put there runs when the window raises the event.
    const auto event = [this, &e, &unit](const char* name, const char* type,
                                         std::function<void(TfrmUFDForm&, TEngine&, const TScriptValue&)> bind) {
        // The lower-case name is the key shared by Events, Unbind and eventOwners_, so it must be
        // the same in all three for DropHandlers to match them.
        const std::string key = AsciiLowerCase(name);
        unit.Property(
            "TFRMUFDFORM", name, type, TUfdAccess::ReadWrite,
            [&e, key](TScriptCall& c) {
                // The script reads back what it assigned itself, from its own engine's map. A
                // procedure set by another engine's script is not seen here and the property reads
                // as nil.
                const auto it = e.Events.find(key);
                c.Result() = it == e.Events.end() ? TScriptValue::NullValue() : it->second;
            },
            [this, &e, key, bind](TScriptCall& c) {
                TfrmUFDForm* form = UfdFormOf(c);
                const TScriptValue routine = c.Arg(1);
                e.Events[key] = routine;
                // Anything but a routine, such as nil, empties the window's event. The engine
                // still becomes the owner, so a nil assignment also removes a procedure that
                // another engine had set.
                bind(*form, e, routine.kind == TScriptValueKind::Routine ? routine : TScriptValue::NullValue());
                eventOwners_[key] = &e;
                // The form may be destroyed before the engine drops its handlers. The guarded
                // pointer is then null and the unbinding does nothing.
                QPointer<TfrmUFDForm> f(form);
                e.Unbind[key] = [f, &e, bind] {
                    if (f) bind(*f, e, TScriptValue::NullValue());
                };
            });
    };
    const auto set = [](const TScriptValue& r) { return r.kind == TScriptValueKind::Routine; };
    // The closure put into the form captures the host, the engine and the routine, so it must be
    // taken out before the engine is freed. DropHandlers does that through the Unbind entry.
    event("OnCheckValues", "TOnCheckValues", [this, set](TfrmUFDForm& f, TEngine& en, const TScriptValue& r) {
        if (!set(r)) return void(f.OnCheckValues = nullptr);
        f.OnCheckValues = [this, &en, r](bool& valid, TCheckMsgs& msgs) {
            // The message list is wrapped, not copied, so what the script adds reaches the
            // caller's list directly. The flag travels in args[0] and has to be copied back.
            TScriptValues args{TScriptValue::Bool(valid), en.Engine.Objects().Value(&msgs, {}, {}, false)};
            const bool called = CallEvent(en, r, args);
            // The list lives only for the check: a script that kept it gets an error, not a dead object.
            en.Engine.Objects().Died(&msgs);
            // A procedure that failed may have left the flag half decided, so the caller's value
            // stands unless the call succeeded.
            if (called) valid = args[0].i != 0;
        };
    });
    event("ONREFRESHEVENT", "TRefreshEventNotify", [this, set](TfrmUFDForm& f, TEngine& en, const TScriptValue& r) {
        if (!set(r)) return void(f.OnRefreshEvent = nullptr);
        f.OnRefreshEvent = [this, &f, &en, r](const void* sender, int senderType, int64_t db, int64_t id, bool& handled) {
            // Only the form itself is known to scripts as a sender.
            TScriptValues args{sender == &f ? FormValue(en) : TScriptValue::NullValue(), TScriptValue::Int(senderType),
                               TScriptValue::Int(db), TScriptValue::Int(id), TScriptValue::Bool(handled)};
            // Index 4 is Handled, the fifth parameter of TRefreshEventNotify. The order of args
            // must follow that declaration.
            if (CallEvent(en, r, args)) handled = args[4].i != 0;
        };
    });
    // Builds the binder for events that ask a yes or no question. The member pointer selects the
    // form's event, so both close-query style events share one body.
    const auto question = [this, set](std::function<void(QObject*, bool&)> TfrmUFDForm::*member) {
        return [this, set, member](TfrmUFDForm& f, TEngine& en, const TScriptValue& r) {
            if (!set(r)) return void(f.*member = nullptr);
            f.*member = [this, &en, r](QObject* sender, bool& answer) {
                // Without a sender the script gets the form itself, so Sender is not nil merely
                // because the window passed none.
                TScriptValues args{sender ? en.Widgets->ValueOf(sender) : FormValue(en), TScriptValue::Bool(answer)};
                if (CallEvent(en, r, args)) answer = args[1].i != 0;
            };
        };
    };
    event("ONFORMPOSTCHANGES", "TCLOSEQUERYEVENT", question(&TfrmUFDForm::OnFormPostChanges));
    event("ONFORMCLOSEQUERY", "TCLOSEQUERYEVENT", question(&TfrmUFDForm::OnFormCloseQuery));
    const auto notify = [this, set](std::function<void(QObject*)> TfrmUFDForm::*member) {
        return [this, set, member](TfrmUFDForm& f, TEngine& en, const TScriptValue& r) {
            if (!set(r)) return void(f.*member = nullptr);
            f.*member = [this, &en, r](QObject* sender) {
                TScriptValues args{sender ? en.Widgets->ValueOf(sender) : FormValue(en)};
                // There is no var parameter to copy back, and CallEvent has already reported a
                // failure, so the result is not needed.
                CallEvent(en, r, args);
            };
        };
    };
    event("AfterPostChanges", "TNotifyEvent", notify(&TfrmUFDForm::AfterPostChanges));
    event("BeforePostChanges", "TNotifyEvent", notify(&TfrmUFDForm::BeforePostChanges));
    event("OnPrint", "TNotifyEvent", notify(&TfrmUFDForm::OnPrint));

    text("USER_NAME", [](TfrmUFDForm& f) {
        const TConnectionRec* rec = f.GetConnection();
        if (!rec) return std::string();
        // The login name wins and the connection's user name is the fallback. Without a connection
        // the property is an empty string.
        return rec->LoginUser.empty() ? rec->UserName.str() : rec->LoginUser.str();
    });
    // Reads as an empty string whatever the connection holds, while scripts that name the property
    // still compile.
    text("PASSWORD", [](TfrmUFDForm&) { return std::string(); });
    unit.Property("TFRMUFDFORM", "IS_ADMIN", "Boolean", TUfdAccess::ReadOnly, [](TScriptCall& c) {
        const TKartexOpenDatabase* session = UfdFormOf(c)->Session();
        // Compares the whole security level, without the mask that USER_ROLE applies. Without a
        // session the answer is False.
        c.Result() = TScriptValue::Bool(session && session->GetSecurityLevel() == 3);
    });
    number("USER_ROLE", [](TfrmUFDForm& f) -> int64_t {
        const TKartexOpenDatabase* session = f.Session();
        // The mask keeps the low 31 bits, so a script does not see a negative role: a level of -1
        // reads as 2147483647. No session gives 0.
        return session ? (session->GetSecurityLevel() & 0x7FFFFFFF) : 0;
    });
    number("SOL_ID", [](TfrmUFDForm& f) -> int64_t { return f.GetSolId(); });
    // The live variable ObjectKeyID writes the same field, so a script that assigns it sees the
    // new number here.
    number("OBJECT_ID", [](TfrmUFDForm& f) { return f.ObjectKey.ID; });
    text("OBJECT_NAME", [](TfrmUFDForm& f) {
        if (!f.Template || !f.Template->HasRoot()) return std::string();
        TUserFormMapping m;
        // The position of this walk is kept in the template, so reading the property moves it. The
        // first mapping with the right source and an element decides; one without an element is
        // passed over.
        for (f.Template->FirstMapping(m); !f.Template->MappingEOF(); f.Template->NextMapping(m))
            if (m.Source == "OBJECT.NAME" && m.Element) return MappedObjectText(m.Element, "NAME");
        return std::string();
    });
    text("TemplateLangID", [](TfrmUFDForm& f) { return f.TemplateLangID; });
    text("TemplateLocation", [](TfrmUFDForm& f) { return f.TemplateLocation; });
    text("USER_GROUP", [](TfrmUFDForm& f) {
        const TKartexOpenDatabase* session = f.Session();
        return session ? session->DbInfo.UserGroupName : std::string();
    });
}

void TUfdScriptHost::DeclareButtonClass(TEngine& e) {
    TScriptBinding unit(e.Engine, "UFDForm", TScriptBindingMode::Checked);
    unit.Class("TJVXPBUTTON", "TCUSTOMCONTROL");
    // Accepts any QAbstractButton, whatever its concrete class, because the properties below need
    // no more than that. Other objects are turned down through ScriptNotA.
    const auto button = [](TScriptCall& c) {
        auto* b = qobject_cast<QAbstractButton*>(ScriptHostAs<QObject>(c.Arg(0)));
        if (!b) ScriptNotA(c, "TButton");
        return b;
    };
    unit.Property(
        "TJVXPBUTTON", "ONCLICK", "TNOTIFYEVENT", TUfdAccess::ReadWrite,
        [&e, button](TScriptCall& c) {
            const auto it = e.ButtonClicks.find(button(c));
            c.Result() = it == e.ButtonClicks.end() ? TScriptValue::NullValue() : it->second;
        },
        [this, &e, button](TScriptCall& c) {
            QAbstractButton* b = button(c);
            if (!e.ButtonClicks.count(b)) {
                QPointer<QAbstractButton> p(b);
                // The procedure is looked up at the moment of the click, so a later assignment
                // takes effect without touching the connection. A click finds nothing to call once
                // DropHandlers has cleared the map or the script has assigned nil. Guard as the
                // context object ends the connection with the engine.
                QObject::connect(b, &QAbstractButton::clicked, &e.Guard, [this, &e, p] {
                    const auto it = p ? e.ButtonClicks.find(p.data()) : e.ButtonClicks.end();
                    if (it == e.ButtonClicks.end() || it->second.kind != TScriptValueKind::Routine) return;
                    TScriptValues args{e.Widgets->ValueOf(p)};
                    CallEvent(e, it->second, args);
                });
                // The map is keyed by the bare address. Without this a new button created at the
                // same address would inherit the procedure of the dead one.
                QObject::connect(b, &QObject::destroyed, &e.Guard, [&e, b] { e.ButtonClicks.erase(b); });
            }
            e.ButtonClicks[b] = c.Arg(1);
        });
    unit.Property(
        "TJVXPBUTTON", "CAPTION", "STRING", TUfdAccess::ReadWrite,
        [button](TScriptCall& c) { c.Result() = TScriptValue::Str(button(c)->text().toStdString()); },
        [button](TScriptCall& c) { button(c)->setText(QString::fromStdString(c.Arg(1).s)); });
    for (const char* flag : {"WORDWRAP", "GLOW"}) {
        // The flags live on the button as Qt properties named "kxWORDWRAP" and "kxGLOW". One that
        // was never set gives an invalid QVariant, which reads as False.
        const QByteArray name = QByteArray("kx") + flag;
        unit.Property(
            "TJVXPBUTTON", flag, "BOOLEAN", TUfdAccess::ReadWrite,
            [button, name](TScriptCall& c) { c.Result() = TScriptValue::Bool(button(c)->property(name).toBool()); },
            [button, name](TScriptCall& c) { button(c)->setProperty(name, c.Arg(1).i != 0); });
    }
    // Pictures are not scripted yet: the glyph reads as nil and keeps what it shows.
    unit.Property(
        "TJVXPBUTTON", "GLYPH", "TPICTURE", TUfdAccess::ReadWrite,
        [](TScriptCall& c) { c.Result() = TScriptValue::NullValue(); }, [](TScriptCall&) {});
}

void TUfdScriptHost::DeclareVariables(TEngine& e) {
    // The variables below read and write the form's fields directly through captured references
    // and addresses. A change made by the window is visible to a running script and the other way
    // round, and the form must outlive the engine's use of them.
    TfrmUFDForm& f = form_;
    TScriptEngine& engine = e.Engine;
    engine.AddLiveVariable(
        "ObjectKeyDB: Integer", [&f] { return TScriptValue::Int(f.ObjectKey.DbID); },
        [&f](const TScriptValue& v) { f.ObjectKey.DbID = v.i; });
    engine.AddLiveVariable(
        "ObjectKeyID: Integer", [&f] { return TScriptValue::Int(f.ObjectKey.ID); },
        [&f](const TScriptValue& v) { f.ObjectKey.ID = v.i; });
    engine.AddLiveVariable("PauseExpressions: Boolean", &f.PauseExpressions);
    engine.AddLiveVariable("DoNotChangeModifiedColors: Boolean", &f.DoNotChangeModifiedColors);
    engine.AddLiveVariable("DoNotAskToSave: Boolean", &f.DoNotAskToSave);
    engine.AddLiveVariable("Editable: Boolean", &f.Editable);
    engine.AddLiveVariable("CreateTime: TDateTime", &f.CreateTime);
    engine.AddLiveVariable("IsNew: Boolean", &f.IsNew);
}

// The image lists are not components here: the variables stay nil.
void TUfdScriptHost::DeclareImageVariables(TEngine& e) {
    for (const char* name : {"DB_SmallImages", "DB_LargeImages", "DB_ThemesImagesSmall", "DB_ThemesImagesLarge",
                             "AppImages", "AppImagesGray"})
        e.Engine.AddVariable(std::string(name) + ": TComponent");
}

TScriptValue TUfdScriptHost::FormValue(TEngine& e) {
    TScriptValue v = e.Widgets->ValueOf(&form_);
    // The wrapper's class is replaced with the type from DeclareFormClass, so that the script
    // finds the window's own properties and events on SelfEx and on senders. The type must have
    // been declared in this engine; a value without a box is returned as it is.
    if (v.box) v.box->classType = e.Engine.FindType("TFRMUFDFORM");
    return v;
}

bool TUfdScriptHost::CallEvent(TEngine& e, const TScriptValue& routine, TScriptValues& args) {
    // Parameters that the procedure changed come back in args. Callers should read them only after
    // a true result.
    if (e.Engine.CallRoutine(routine, args)) return true;
    ReportScriptException(e.Engine);
    return false;
}

// ------------------------------------------------------------------ the exception handler

std::string TUfdScriptHost::ExceptionInfoText(const TScriptRunErrorInfo& error) { return error.HandlerInfo(); }

std::string TUfdScriptHost::ExceptionDetailText(const TScriptRunErrorInfo& error, const std::string& scriptText) {
    // For the info "a,b" the text is the message, "a," and "b" on lines of their own, a row of 40
    // asterisks and then the script. The break goes after the comma, so the commas stay visible.
    return error.message + "\r\n" + UfdReplacedAll(ExceptionInfoText(error), ",", ",\r\n") + "\r\n" +
           std::string(40, '*') + "\r\n" + scriptText;
}

void TUfdScriptHost::UserFormScriptException(TScriptEngine&, const TScriptRunErrorInfo& error,
                                             const std::string& scriptText) {
    // Starts with a space because it is appended straight to "PASS Exception" in the window's log.
    const std::string detail = " [" + ExceptionInfoText(error) + "] " + error.message;
    form_.LogLines.push_back("PASS Exception" + detail);
    LogIFMActivity("IFM", "PASS Exception", detail);
    // The box comes after both log entries, so the error is already recorded when the user sees
    // it.
    form_.ShowMessage(0, kUfdScriptExceptionText, ExceptionDetailText(error, scriptText));
}

}  // namespace kx
