#include "client/ui/scripting/glue/script_host_glue.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QTabWidget>

#include <set>

#include "client/ui/scripting/bindings/graphics_binding.h"
#include "client/ui/scripting/bindings/memory_stream_binding.h"
#include "client/ui/scripting/bindings/script_bindings.h"
#include "client/ui/scripting/glue/script_glue_internal.h"
#include "common/language/language_manager.h"
#include "common/script/script_binding.h"
#include "common/script/script_directives.h"
#include "common/script_ui/script_widgets.h"
#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/model/property_paths.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;

// The classes the compiler knows besides the common controls: a component
// of one of them is declared with its own class.
const std::set<std::string>& GlueKnownClasses() {
    static const std::set<std::string> known = {
        "tdatetimepicker", "tmonthcalendar", "tvirtualstringtree", "tlistview", "tadvstringgrid",
        "tpagecontrol",    "ttabsheet",      "tselectobjectedit",  "tfrmpreviewframe", "tpopupmenu"};
    return known;
}

TScriptValue WidgetValue(TScriptEngine& engine, TScriptWidgets* widgets, QObject* o, const char* cls = nullptr) {
    if (!o) return TScriptValue::NullValue();
    TScriptValue v;
    if (widgets) {
        v = widgets->ValueOf(o);
    } else {
        QPointer<QObject> p(o);
        v = engine.Objects().ValueOf(o, [p] { return !p.isNull(); }, {}, false);
    }
    if (cls && v.box) v.box->classType = engine.FindType(cls);
    return v;
}

std::string GlueClassOf(TScriptWidgets* widgets, const QObject* o) {
    const std::string stored = StoredClassName(o);
    if (SameTextAscii(stored, "TDateTimePickerEx")) return "TDateTimePicker";
    if (GlueKnownClasses().count(AsciiLowerCase(stored))) return stored;
    if (widgets) return widgets->ScriptClassOf(o);
    return qobject_cast<const QWidget*>(o) ? "TWinControl" : "TComponent";
}

// The components a form owns: every named component read into it.
std::vector<QObject*> FormComponents(QWidget* form) {
    std::vector<QObject*> out;
    if (!form) return out;
    for (QObject* o : form->findChildren<QObject*>())
        if (!StoredClassName(o).empty() && !o->objectName().isEmpty()) out.push_back(o);
    return out;
}

std::string FormClassOf(const QWidget* w) {
    const std::string stored = StoredClassName(w);
    return stored.empty() ? std::string(w->metaObject()->className()) : stored;
}

class TGlueDeclarer {
public:
    TGlueDeclarer(TScriptEngine& engine, TScriptWidgets* widgets) : engine_(engine), widgets_(widgets) {}

    void Variable(const std::string& name, const std::string& cls, QObject* object) {
        if (name.empty() || !seen_.insert(AsciiLowerCase(name)).second) return;
        QPointer<QObject> p(object);
        TScriptEngine& engine = engine_;
        TScriptWidgets* widgets = widgets_;
        engine_.AddLiveVariable(
            name + ": " + cls, [&engine, widgets, p] { return WidgetValue(engine, widgets, p.data()); },
            [](const TScriptValue&) {});
    }
    void Components(QWidget* form, const std::string& prefix) {
        for (QObject* o : FormComponents(form)) Variable(prefix + o->objectName().toStdString(), GlueClassOf(widgets_, o), o);
    }
    void Taken(const std::string& name) { seen_.insert(AsciiLowerCase(name)); }

private:
    TScriptEngine& engine_;
    TScriptWidgets* widgets_;
    std::set<std::string> seen_;
};

QTabWidget& Pages(TScriptCall& c) {
    auto* pages = qobject_cast<QTabWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!pages) ScriptNotA(c, "TPageControl");
    return *pages;
}

// A sheet and the page control that shows it.
QWidget& Sheet(TScriptCall& c, QTabWidget*& pages) {
    auto* sheet = qobject_cast<QWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!sheet) ScriptNotA(c, "TTabSheet");
    pages = nullptr;
    for (QObject* p = sheet->parent(); p && !pages; p = p->parent()) pages = qobject_cast<QTabWidget*>(p);
    if (!pages || pages->indexOf(sheet) < 0) ScriptNotA(c, "TTabSheet");
    return *sheet;
}

void DeclareTabControls(TScriptEngine& engine, TScriptBinding& unit) {
    unit.Class("TTABSHEET", "TWINCONTROL");
    unit.Class("TCUSTOMTABCONTROL", "TWINCONTROL");
    unit.Class("TPAGECONTROL", "TCUSTOMTABCONTROL");
    const auto sheetValue = [&engine](TScriptCall& c, QWidget* sheet) {
        return sheet ? WidgetValue(engine, nullptr, sheet, "TTABSHEET") : TScriptValue::NullValue();
    };
    unit.Property("TPAGECONTROL", "ACTIVEPAGEINDEX", "INTEGER", A::ReadWrite,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Pages(c).currentIndex()); },
                  [](TScriptCall& c) { Pages(c).setCurrentIndex(static_cast<int>(c.Arg(1).i)); });
    unit.Property("TPAGECONTROL", "PAGECOUNT", "INTEGER", A::ReadOnly,
                  [](TScriptCall& c) { c.Result() = TScriptValue::Int(Pages(c).count()); });
    unit.Property("TPAGECONTROL", "PAGES", "TTABSHEET INTEGER", A::ReadOnly, [sheetValue](TScriptCall& c) {
        if (c.Arg(1).i < 0 || c.Arg(1).i >= Pages(c).count()) ScriptListIndexError(c, c.Arg(1).i);
        c.Result() = sheetValue(c, Pages(c).widget(static_cast<int>(c.Arg(1).i)));
    });
    unit.Property(
        "TPAGECONTROL", "ACTIVEPAGE", "TTABSHEET", A::ReadWrite,
        [sheetValue](TScriptCall& c) { c.Result() = sheetValue(c, Pages(c).currentWidget()); },
        [](TScriptCall& c) {
            if (auto* sheet = qobject_cast<QWidget*>(ScriptHostAs<QObject>(c.Arg(1))); sheet && Pages(c).indexOf(sheet) >= 0)
                Pages(c).setCurrentWidget(sheet);
        });
    unit.Property(
        "TTABSHEET", "CAPTION", "STRING", A::ReadWrite,
        [](TScriptCall& c) {
            QTabWidget* pages;
            QWidget& sheet = Sheet(c, pages);
            c.Result() = TScriptValue::Str(pages->tabText(pages->indexOf(&sheet)).toStdString());
        },
        [](TScriptCall& c) {
            QTabWidget* pages;
            QWidget& sheet = Sheet(c, pages);
            pages->setTabText(pages->indexOf(&sheet), QString::fromStdString(c.Arg(1).s));
        });
    unit.Property(
        "TTABSHEET", "TABVISIBLE", "BOOLEAN", A::ReadWrite,
        [](TScriptCall& c) {
            QTabWidget* pages;
            QWidget& sheet = Sheet(c, pages);
            c.Result() = TScriptValue::Bool(pages->isTabVisible(pages->indexOf(&sheet)));
        },
        [](TScriptCall& c) {
            QTabWidget* pages;
            QWidget& sheet = Sheet(c, pages);
            pages->setTabVisible(pages->indexOf(&sheet), c.Arg(1).i != 0);
        });
    unit.Property("TTABSHEET", "PAGEINDEX", "INTEGER", A::ReadOnly, [](TScriptCall& c) {
        QTabWidget* pages;
        QWidget& sheet = Sheet(c, pages);
        c.Result() = TScriptValue::Int(pages->indexOf(&sheet));
    });
}

}  // namespace

TStdOut& StdOut() {
    static TStdOut out;
    return out;
}

TScriptFormatTexts& ScriptFormatTexts() {
    static TScriptFormatTexts texts = [] {
        TScriptFormatTexts t;
        t.optDateFormat = SystemShortDateFormat();
        t.optDateTimeFormat = t.optDateFormat + " " + t.optTimeFormat;
        return t;
    }();
    return texts;
}

void SetScriptFormatTexts(const std::string& date, const std::string& time, const std::string& number) {
    TScriptFormatTexts& t = ScriptFormatTexts();
    t.optDateFormat = date;
    t.optTimeFormat = time;
    t.optDateTimeFormat = date + " " + time;
    t.optFloatFormat = number;
}

std::string ScriptReferFormName(const std::string& item, const std::string& formName, int number) {
    if (!formName.empty()) return formName;
    const std::string lower = AsciiLowerCase(item);
    return (lower.empty() ? std::string() : lower.substr(1)) + std::to_string(number);
}

void DeclareGlueFormatVariables(TScriptEngine& engine) {
    TScriptFormatTexts& t = ScriptFormatTexts();
    engine.AddLiveVariable("optDateTimeFormat: string", &t.optDateTimeFormat);
    engine.AddLiveVariable("optDateFormat: string", &t.optDateFormat);
    engine.AddLiveVariable("optTimeFormat: string", &t.optTimeFormat);
    engine.AddLiveVariable("optFloatFormat: string", &t.optFloatFormat);
}

void ScriptCompImport(TScriptEngine& engine) {
    const TScriptDirectives d = ReadScriptDirectives(engine.Source());
    TScriptBinding unit(engine, "ScriptHostGlue", TScriptBindingMode::Checked);
    unit.Type("TArrayOfArrayOfString = array of array of string");
    unit.Type("TOnAllowNewObject = function (const db, id : Integer; const cdb, cid : Integer; const ObjName : String) "
              ": Boolean");
    unit.Type("TBeforeCreateNewObject = procedure ( var AllowCreate :  Boolean; var Class_db, Class_id : Integer; "
              "var Location : String; var Parent_db, Parent_id : Integer; const Parent_cdb, Parent_cid : Integer; "
              "var ObjName : String)");
    unit.Type("TImageIndex = Integer");
    unit.Type("TColor = Integer");
    unit.Type("TPoint = record X, Y: Integer; end");
    // Of the controls, classes and menus units, which the bindings below name.
    unit.Type("TRect = record Left, Top, Right, Bottom: Integer; end");
    unit.Type("TAlignment = ( taLeftJustify, taRightJustify, taCenter )");
    unit.Type("TMouseButton = ( mbLeft, mbRight, mbMiddle )");
    unit.Type("TShiftState = set of ( ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble )");
    unit.Type("TCursor = Integer");
    unit.Class("TPOPUPMENU", "TCOMPONENT");
    DeclareMemoryStreams(unit);
    DeclareGraphics(engine, unit);
    unit.Class("TApplication", "TComponent");
    if (d.UsesUnit("datectrls")) DeclareDateControls(engine, unit);
    DeclarePreviewFrame(unit);
    if (d.UsesUnit("comctrls")) DeclareTabControls(engine, unit);
    if (d.UsesUnit("inifiles")) IniFilesCompImport(engine);
    if (d.UsesUnit("listview")) ListViewCompImport(engine);
    if (d.UsesUnit("advgrid")) AdvGridCompImport(engine);
    VirtualTreesCompImport(engine);
    RegListValuesCompImport(engine);
}

void ScriptCompile(TScriptEngine& engine, const TScriptGlueOwner& owner) {
    const TScriptDirectives d = ReadScriptDirectives(engine.Source());
    TScriptEngine* self = &engine;
    engine.AddLiveVariable(
        "_ScriptEngine: TObject", [self] { return self->Objects().Value(self, {}, {}, false); }, [](const TScriptValue&) {});
    DeclareGlueFunctions(engine);
    if (d.UsesUnit("forms")) {
        TGlueDeclarer declare(engine, owner.Widgets);
        for (const char* taken : {"_ScriptEngine", "Application", "MainForm", "Self", "StdOut"}) declare.Taken(taken);
        engine.AddLiveVariable(
            "Application: TApplication",
            [self] { return WidgetValue(*self, nullptr, qApp, "TApplication"); }, [](const TScriptValue&) {});
        engine.AddLiveVariable(
            "MainForm: TForm", [self, w = owner.Widgets] { return WidgetValue(*self, w, ScriptGlueMainForm().data()); },
            [](const TScriptValue&) {});
        QPointer<QWidget> me = owner.Owner;
        engine.AddLiveVariable(
            "Self: TForm", [self, w = owner.Widgets, me] { return WidgetValue(*self, w, me.data()); },
            [](const TScriptValue&) {});
        if (d.hasRefer) {
            for (const std::string& item : d.refer) {
                if (SameTextAscii(item, "self")) {
                    declare.Components(owner.Owner, {});
                    continue;
                }
                int number = 0;
                for (QWidget* form : QApplication::topLevelWidgets()) {
                    if (!SameTextAscii(FormClassOf(form), item)) continue;
                    const std::string name = ScriptReferFormName(item, form->objectName().toStdString(), ++number);
                    declare.Variable(name, "TForm", form);
                    declare.Components(form, name + "_");
                }
            }
        } else if (owner.UserForm) {
            declare.Components(owner.Owner, {});
        }
        for (const auto& [name, type] : d.dfmRefer) {
            if (!name.empty() && !type.empty()) engine.AddVariable(name + ": " + type);
        }
    }
    if (d.UsesUnit("std")) {
        engine.AddLiveVariable(
            "StdOut: TObject", [self] { return self->Objects().Value(&StdOut(), {}, {}, false); },
            [](const TScriptValue&) {});
    }
}

// The run-time side is bound with the declarations: each helper finds its
// object when the script calls it.
void ScriptExecImport(TScriptEngine&) {}

// The variables are live: they read the objects at each use.
void ScriptExecute(TScriptEngine&, const TScriptGlueOwner&) {}

QPointer<QWidget>& ScriptGlueMainForm() {
    static QPointer<QWidget> main;
    return main;
}

// ------------------------------------------------------------------ helpers

TScriptValue GlueObjectValue(TScriptCall& c, QObject* object) {
    if (!object) return TScriptValue::NullValue();
    QPointer<QObject> p(object);
    return c.Run().objects->ValueOf(object, [p] { return !p.isNull(); }, {}, false);
}

bool GlueActionState(QObject* sender, int what) {
    auto* action = qobject_cast<QAction*>(sender);
    if (!action) return false;
    if (what == 2) {
        if (!action->isEnabled()) return false;
        action->trigger();
        return true;
    }
    return action->isEnabled();
}

std::string GlueSelectFolder(const std::string& title, const std::string& initial) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), QString::fromStdString(title),
                                             QString::fromStdString(initial))
        .toStdString();
}

void GlueShellError(const std::string& file, const std::string& params, const std::string& verb) {
    const std::string text = LangFormat("MC_SHELLOPENERROR", {file, params, verb},
                                        "Soubor %s nelze otevřít (parametry: %s, akce: %s).");
    QMessageBox::warning(QApplication::activeWindow(), QString::fromStdString(LangConst("MT_ERROR", "Chyba")),
                         QString::fromStdString(text));
}

QObject* FindGlobalComponent(const std::string& name) {
    if (name.empty()) return nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (SameTextAscii(w->objectName().toStdString(), name)) return w;
    return nullptr;
}

namespace {

// The root of a global path and the path that stays.
QObject* GlobalRoot(const std::string& path, std::string& rest) {
    const size_t point = path.find('.');
    if (point == std::string::npos) {
        rest = path;
        return qApp;
    }
    rest = path.substr(point + 1);
    QObject* root = FindGlobalComponent(AsciiLowerCase(path.substr(0, point)));
    return root ? root : qApp;
}

}  // namespace

void WriteGlobalProperty(const std::string& path, const QVariant& value) {
    std::string rest;
    QObject* root = GlobalRoot(path, rest);
    try {
        SetPropertyByPath(root, rest, value);
    } catch (const std::exception&) {
    }
}

QVariant ReadGlobalProperty(const std::string& path) {
    std::string rest;
    QObject* root = GlobalRoot(path, rest);
    try {
        return ReadProperty(root, rest);
    } catch (const std::exception&) {
        return {};
    }
}

QObject* FindGlobalObject(const std::string& path) {
    const size_t point = path.find('.');
    if (point == std::string::npos) return nullptr;
    QObject* root = FindGlobalComponent(AsciiLowerCase(path.substr(0, point)));
    if (!root) return nullptr;
    const std::string rest = path.substr(point + 1);
    if (rest.empty()) return root;
    QObject* target = nullptr;
    std::string prop;
    try {
        if (!ResolvePropertyPath(root, rest + ".Name", target, prop)) return nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
    return target;
}

}  // namespace kx
