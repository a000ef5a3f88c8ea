#pragma once
// What every script engine of the client sees, whoever owns it: the four
// steps both the main window's engines and the user forms' engines hand
// over (compile-time imports, declarations, run-time imports, binding),
// chosen by the script's directives ({$USES, {$REFER, {$DFMREFER), the
// process-wide standard output and the four format texts.
//
//   engine.OnCompImport = [](TScriptEngine& e) { ScriptCompImport(e); };
//   engine.OnCompile = [owner](TScriptEngine& e) { ScriptCompile(e, owner); };
#include <QPointer>
#include <QWidget>

#include <string>

#include "common/script/script_engine.h"

namespace kx {

class TScriptWidgets;

// The accumulated output of Writeln; Cls empties it.
class TStdOut {
public:
    std::string Text;
};
TStdOut& StdOut();

// Bound into every script by reference: a script reads and changes them.
struct TScriptFormatTexts {
    std::string optDateFormat;
    std::string optTimeFormat = "H:mm";
    std::string optDateTimeFormat;
    std::string optFloatFormat = "#0.00";
};
// The system short date first; the main window sets them from the options.
TScriptFormatTexts& ScriptFormatTexts();
// The user's date, time and number formats; the date and time one joins them by a blank.
void SetScriptFormatTexts(const std::string& date, const std::string& time, const std::string& number);

// The engine's owner: Self, and, for a user form without {$REFER, the form
// whose components the script names directly.
struct TScriptGlueOwner {
    QPointer<QWidget> Owner;
    TScriptWidgets* Widgets = nullptr;
    bool UserForm = false;
};

// The main window scripts see as MainForm (set by it while it lives).
QPointer<QWidget>& ScriptGlueMainForm();

void ScriptCompImport(TScriptEngine& engine);
void ScriptCompile(TScriptEngine& engine, const TScriptGlueOwner& owner);
void ScriptExecImport(TScriptEngine& engine);
void ScriptExecute(TScriptEngine& engine, const TScriptGlueOwner& owner);

// The glue's own functions in declaration order (the table functions and
// the window's functions are the hosts'), for the script editor's lists.
const char* const* ScriptGlueDeclarations(int& count);

// The form variables {$REFER gives: for an unnamed form the item
// lower-cased without its first letter and a running number ("TfrmX"
// gives frmx1, frmx2).
std::string ScriptReferFormName(const std::string& item, const std::string& formName, int number);

}  // namespace kx
