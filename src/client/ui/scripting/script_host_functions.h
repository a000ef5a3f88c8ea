#pragma once
// The main window's share of every client script: its four hooks add the
// common registrations, the host functions below (pickers, file dialogs,
// browsers, server requests, the command executor, windows from form files,
// image lists) and the variables AppImages and AppImagesGray, then what the
// script plug-ins contribute. Made by the main window; while it lives, it
// fills the process-wide hook slots.
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <string>

#include "common/script/script_engine.h"

namespace kx {

class TfrmMain;
struct TConnectionRec;

// The plan dialog behind DoSchedulePlan (code, description, title, place,
// reference date-time); the scheduling windows set it. Unset: false.
using TSchedulePlanDialog = std::function<bool(std::string& planCode, std::string& planDescription,
                                               const std::string& dlgTitle, QPoint leftTop, double refDateTime)>;
TSchedulePlanDialog& SchedulePlanDialog();
// DoSchedulePlan and GetNearestDate2 of every script engine.
void ScriptDoSchedulePlan(TScriptCall& c);
void ScriptGetNearestDate2(TScriptCall& c);

// A child of the main window: it goes with it.
class TScriptHostFunctions : public QObject {
public:
    explicit TScriptHostFunctions(TfrmMain& main);
    ~TScriptHostFunctions() override;
    TScriptHostFunctions(const TScriptHostFunctions&) = delete;
    TScriptHostFunctions& operator=(const TScriptHostFunctions&) = delete;

    int pasScriptCompImport(TScriptEngine& engine);
    int pasScriptExecImport(TScriptEngine& engine);
    int pasScriptCompile(TScriptEngine& engine);
    int pasScriptExecute(TScriptEngine& engine);

    // The connection scripts work on: the main window's current logged-in one.
    TConnectionRec* CurrentServer() const;
    // The synchronous request; false also while the main window closes.
    bool ServerRequestEx(TConnectionRec* server, std::string& command, std::string& params, std::string& data);

    // The declarations in the order the compiler learns them.
    static const char* const* Declarations(int& count);

private:
    void DeclareFunctions(TScriptEngine& engine);
    // A window of the class (TForm when empty) from the form file, which a
    // name without a folder finds in the scripts folder.
    void NewMDIForm(TScriptEngine& engine, TScriptCall& c);
    TConnectionRec* ServerOf(const TScriptValue& value) const;

    QPointer<TfrmMain> main_;
};

}  // namespace kx
