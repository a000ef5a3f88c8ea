#pragma once
// The script engines of a user form window and what their scripts see: the
// script view of the window (TFRMUFDFORM) and of the glow button, the
// program's types, the window's variables and its 78 functions, the script
// plug-ins' hooks, and the window's handler of run-time errors. Every
// engine of the window gets the same four hooks.
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/scripting/glue/form_word_documents.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "common/script/script_engine.h"
#include "common/script_ui/script_strings.h"
#include "common/script_ui/script_widgets.h"

namespace kx {

class TfrmUFDForm;

class TUfdScriptHost {
public:
    explicit TUfdScriptHost(TfrmUFDForm& form);
    ~TUfdScriptHost();
    TUfdScriptHost(const TUfdScriptHost&) = delete;
    TUfdScriptHost& operator=(const TUfdScriptHost&) = delete;

    // The main engine (control event scripts) and the debugging engine,
    // made on first use.
    TScriptEngine& pasScript();
    TScriptEngine& PSDebug();
    // A new engine for a calculated control or a reply script:
    // "internal_PSScript_" and the window's component count.
    TScriptEngine& CreateInternalEngine();
    // Frees an engine of CreateInternalEngine once its script has returned.
    void ReleaseEngine(TScriptEngine& engine);
    size_t EngineCount() const { return engines_.size(); }
    // The engine's name; empty for an engine of another owner.
    std::string EngineName(const TScriptEngine& engine) const;

    // Logs the run-time error and shows the error box (info text, error
    // text and the script).
    void UserFormScriptException(TScriptEngine& engine, const TScriptRunErrorInfo& error,
                                 const std::string& scriptText);

    // Attached Word documents open in their program; tests switch it off.
    static bool& OpenWordDocuments();

    // The functions declared without a behaviour ("not available" when called).
    const std::vector<std::string>& UnavailableFunctions() const { return unavailable_; }
    // The routines of the window's functions, in the order of their last declaration.
    const std::vector<std::string>& DeclaredFunctions() const { return declared_; }

    // The texts of the error box's info and detail, as the handler writes them.
    static std::string ExceptionInfoText(const TScriptRunErrorInfo& error);
    static std::string ExceptionDetailText(const TScriptRunErrorInfo& error, const std::string& scriptText);

private:
    struct TEngine {
        std::string Name;
        TScriptEngine Engine;
        std::unique_ptr<TScriptWidgets> Widgets;
        std::unique_ptr<TScriptStrings> Params;  // ExtraParameters
        // Event properties of the window and of glow buttons that this engine's scripts set.
        std::map<std::string, TScriptValue> Events;
        // Takes this engine's procedure out of the window's event again.
        std::map<std::string, std::function<void()>> Unbind;
        std::map<QObject*, TScriptValue> ButtonClicks;
        QObject Guard;  // the buttons' connections die with the engine
    };
    TEngine& Make(std::string name);
    void CompImport(TEngine& e);
    void ExecImport(TEngine& e);
    void Compile(TEngine& e);
    void Execute(TEngine& e);
    void DeclareSharedImports(TScriptEngine& engine);
    TScriptGlueOwner GlueOwner(TEngine& e);
    TWordControlLookup WordControlLookup();
    void OpenWordDocument(const std::string& file);
    void DeclareFormClass(TEngine& e);
    void DeclareButtonClass(TEngine& e);
    void DeclareVariables(TEngine& e);
    void DeclareImageVariables(TEngine& e);
    // The window's functions in their order, in four parts: the variables
    // are declared between them.
    void DeclareFunctions(TEngine& e, int part);
    // The window's events that e's script set (and no other engine's since)
    // lose their procedures, and its buttons' clicks are forgotten: the
    // program they belong to goes when e compiles again or is freed.
    void DropHandlers(TEngine& e);
    // Calls a procedure a script put into an event; a failure goes to the handler.
    bool CallEvent(TEngine& e, const TScriptValue& routine, TScriptValues& args);
    TScriptValue FormValue(TEngine& e);

    TfrmUFDForm& form_;
    std::vector<std::unique_ptr<TEngine>> engines_;
    std::map<std::string, TEngine*> eventOwners_;  // the engine whose procedure each window event holds
    TEngine* main_ = nullptr;
    TEngine* debug_ = nullptr;
    std::vector<std::string> wordDocuments_;  // the work files of AttachDoc
    std::vector<std::string> unavailable_, declared_;
};

}  // namespace kx
