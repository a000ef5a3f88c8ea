#pragma once
// The host's face of the interpreter: one engine compiles one script text
// and runs it as often as the host likes. Globals keep their values between
// runs and calls until the next compile.
//
//   TScriptEngine engine;
//   engine.AddFunction("procedure Writeln(s: string);", [&](TScriptCall& c) { out += c.Arg(0).s; });
//   if (!engine.Compile(text)) show(engine.MessagesText());
//   else if (!engine.Execute()) show(engine.Error().message);
//
// Host declarations are declaration texts in the dialect. Those made from
// the compile hooks (OnCompImport, OnCompile) are made again at every
// compile; those made outside hold for every compile that follows.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/script/script_objects.h"
#include "common/script/script_plugin_abi.h"
#include "common/script/script_program.h"

namespace kx {

// What went wrong in the last run: the message, the script routine that
// ran (number 0 and the name "(main)" for the main block) and the place.
struct TScriptRunErrorInfo {
    std::string message;
    int procedureNo = -1;
    std::string procedureName;
    TScriptPos pos;
    // "Procedure name=P,Position=line:col" (or "Procedure no=n,..." when the
    // routine is not one of the script's).
    std::string Info() const;
    // The error kind ("erException" for an exception the script or a host
    // routine raised, "erOutOfMemory", "erCustomError" for a limit or other
    // fault no script may handle, kScriptStoppedKind when the running hook
    // stopped the run) and the class of the exception object (empty when
    // there is none).
    std::string kind;
    std::string exceptionClass;
    // Info() after "Obj=" and the exception class and "," when there is an
    // exception object: what a host's exception handler shows.
    std::string HandlerInfo() const;
    // head, then "ProcNo: ", "Position: " and the message, one a line
    // (CR LF): the text of the exception a host raises for a failed run.
    std::string ExecuteExceptionText(const std::string& head) const;
};

const KxScriptApi& ScriptPlugInApi();

class TScriptEngine {
public:
    TScriptEngine();
    ~TScriptEngine();
    TScriptEngine(const TScriptEngine&) = delete;
    TScriptEngine& operator=(const TScriptEngine&) = delete;

    // ---- host declarations ----
    // "function Name(params): Type;" or "procedure Name(params);".
    void AddFunction(std::string_view declaration, TScriptHostFunction function);
    // "Name: Type"; the host sets and reads it with SetVariable and GetVariable.
    void AddVariable(std::string_view declaration);
    // "Name: Type" that lives in the host: every read and write of the
    // script goes to get and set.
    void AddLiveVariable(std::string_view declaration, std::function<TScriptValue()> get,
                         std::function<void(const TScriptValue&)> set);
    // Live variables over a host field.
    void AddLiveVariable(std::string_view declaration, int* field);
    void AddLiveVariable(std::string_view declaration, bool* field);
    void AddLiveVariable(std::string_view declaration, double* field);
    void AddLiveVariable(std::string_view declaration, std::string* field);
    // "TName = type text" (an enumeration, a record, a procedural type, ...).
    void AddType(std::string_view declaration);

    // What script plug-ins' PASS_ exports receive: the engine behind the C
    // table of script_plugin_abi.h.
    void* PlugInHandle() { return &plugInHandle_; }

    // Any host declaration as it stands (the binding units make them).
    void AddDeclaration(TScriptHostDecl decl) { Declare(std::move(decl)); }

    // The four hook points: compile-time imports, declarations, run-time
    // imports (once a compiled script is first run) and binding (before
    // every run).
    std::function<void(TScriptEngine&)> OnCompImport, OnCompile, OnExecImport, OnExecute;
    // Called while a script runs, some thousands of steps apart, with the
    // milliseconds since the outermost run began (runs a host routine starts
    // inside a run count from the outer one): the host keeps its windows
    // painting there and answers false to stop the script.
    std::function<bool(int64_t elapsedMs)> OnRunning;

    // The host objects scripts hold; they die with the engine at the latest.
    TScriptObjectTable& Objects() { return *objects_; }

    TScriptOptions& Options() { return options_; }
    TScriptLimits& Limits() { return limits_; }
    // The number and date texts of the host (decimal point, date format).
    FormatSettings& Settings() { return settings_; }

    // ---- compile ----
    bool Compile(std::string_view text);
    bool Compiled() const { return program_ != nullptr; }
    // The text of the compile under way or last made: the compile hooks read
    // the script's directives from it.
    const std::string& Source() const { return source_; }
    const TScriptMessages& Messages() const { return messages_; }
    // The messages one a line (CR LF), or "compile failed" when a failed
    // compile gave none.
    std::string MessagesText() const;

    // ---- run ----
    // Runs the main block. False on a run-time error (Error()).
    bool Execute();
    // Calls a script routine by name with the values converted to its
    // parameters; var parameters get the values back. False on an error.
    bool CallFunction(std::string_view name, TScriptValues& args, TScriptValue* result = nullptr);
    // The number of a script routine (1..), or -1 when the script has none
    // of that name.
    int FindProcedure(std::string_view name) const;
    // Calls a procedural value the script handed over (an event property's
    // procedure) as CallFunction does. False on an error, also for nil.
    bool CallRoutine(const TScriptValue& routine, TScriptValues& args, TScriptValue* result = nullptr);
    bool SetVariable(std::string_view name, const TScriptValue& value);
    std::optional<TScriptValue> GetVariable(std::string_view name) const;
    const TScriptRunErrorInfo& Error() const { return error_; }
    // The name of a script routine by number; empty when none.
    std::string ProcedureName(int number) const;
    // A type of the compiled script by name (a host class); nullptr when none.
    const TScriptType* FindType(std::string_view name) const;

private:
    void Declare(TScriptHostDecl decl);
    bool CallRoutineOf(const TScriptRoutine& routine, TScriptValues& args, TScriptValue* result);
    bool Run(const std::function<TScriptValue(TScriptRun&)>& body, TScriptValue* result);
    void SetError(std::string message, const TScriptRoutine* routine, TScriptPos pos);

    // Made first and gone last: owned objects outlive every value of a run.
    std::unique_ptr<TScriptObjectTable> objects_ = std::make_unique<TScriptObjectTable>();
    // What the engine's arrays and records hold, against Limits().maxMemory.
    std::shared_ptr<TScriptMemory> memory_ = std::make_shared<TScriptMemory>();
    KxScriptEngineHandle plugInHandle_;
    std::vector<TScriptHostDecl> declarations_;
    std::vector<TScriptHostDecl> hookDeclarations_;
    bool inCompileHooks_ = false;
    TScriptOptions options_;
    TScriptLimits limits_;
    FormatSettings settings_;
    std::unique_ptr<TScriptProgram> program_;
    std::string source_;
    std::vector<TScriptValue> globals_;
    bool imported_ = false;
    int running_ = 0;  // runs under way (a host routine may call back into the engine)
    std::chrono::steady_clock::time_point runStarted_;  // of the outermost run under way
    TScriptMessages messages_;
    TScriptRunErrorInfo error_;
};

}  // namespace kx
