#pragma once
// The control classes stored forms are made of, for scripts: TComponent,
// TControl, TWinControl, TForm and the common controls, with their
// published properties read and written through the component factory's
// property maps (no other Qt property is reachable), string lists, and
// the events (OnClick, OnChange, OnDblClick, OnEnter, OnExit) holding
// script procedures.
//
//   TScriptEngine engine;
//   TScriptWidgets widgets(engine);   // declares the classes
//   widgets.DeclareForm(form);        // Self and the form's components by name
//
// Widgets enter scripts as entries that know when the widget dies: a
// deleted or freed widget is a script error.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

#include "common/script/script_engine.h"
#include "common/script_ui/script_strings.h"

namespace kx {

class TScriptWidgets {
public:
    explicit TScriptWidgets(TScriptEngine& engine);
    ~TScriptWidgets();
    TScriptWidgets(const TScriptWidgets&) = delete;
    TScriptWidgets& operator=(const TScriptWidgets&) = delete;

    // Self (the form, as TForm) and each named component under it as a
    // variable of its stored class (or the nearest declared one).
    void DeclareForm(QWidget* form);

    // The widget as a script value.
    TScriptValue ValueOf(QObject* widget);
    // The script class a widget shows as.
    std::string ScriptClassOf(const QObject* widget) const;

private:
    void DeclareClasses();
    void DeclareStrings();
    void DeclareEvents();
    TScriptValue StringsOf(QObject* widget, const std::string& storedName);
    // Connects the widget's event once; it calls the procedure the script
    // assigned. False when the widget does not raise the event.
    bool Connect(QObject* widget, const std::string& event);
    void Fire(QObject* widget, const std::string& event);

    TScriptEngine& engine_;
    std::map<std::pair<QObject*, std::string>, std::unique_ptr<TScriptWidgetStrings>> strings_;
    std::map<std::pair<QObject*, std::string>, TScriptValue> events_;
    std::string failure_;  // a handler's failure while the script clicked
    QPointer<QWidget> self_;  // the form of DeclareForm
    QObject guard_;        // the connections die with this object
};

}  // namespace kx
