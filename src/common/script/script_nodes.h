#pragma once
// The compiled form of a script: a tree of typed nodes that the runtime
// walks, the routines, and the state of one run.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/script/script_error.h"
#include "common/script/script_types.h"
#include "common/script/script_value.h"
#include "common/text/format_settings.h"

namespace kx {

class TScriptRun;

class TScriptExpr {
public:
    virtual ~TScriptExpr() = default;
    virtual TScriptValue Eval(TScriptRun& run) const = 0;
    // The value of an integer, enumeration or Boolean expression without
    // making a value: loops and integer arithmetic run on it.
    virtual int64_t EvalInt(TScriptRun& run) const { return Eval(run).i; }
    // Lvalues: the storage of the value (nullptr when it has none, such as
    // a character of a string or a live host variable), and its store.
    virtual TScriptValue* Ref(TScriptRun&) const { return nullptr; }
    virtual void Store(TScriptRun& run, TScriptValue value) const;
    virtual bool IsLValue() const { return false; }
    // The storage stays where it is for a whole call (a variable, not an
    // element of something a call may reallocate).
    virtual bool IsStable() const { return false; }
    // A constant's value, known at compile time.
    virtual const TScriptValue* Constant() const { return nullptr; }

    const TScriptType* type = nullptr;
    TScriptPos pos;
};

class TScriptStmt {
public:
    virtual ~TScriptStmt() = default;
    virtual void Exec(TScriptRun& run) const = 0;
    TScriptPos pos;
};

using TScriptExprPtr = std::unique_ptr<TScriptExpr>;
using TScriptStmtPtr = std::unique_ptr<TScriptStmt>;

// A host routine: the arguments in declaration order (var parameters are
// the caller's storage) and the result to set.
class TScriptCall {
public:
    TScriptCall(TScriptRun& run, TScriptValue* args, size_t count, TScriptValue& result)
        : run_(run), args_(args), count_(count), result_(result) {}
    size_t Count() const { return count_; }
    // A var parameter's argument is the caller's storage itself.
    TScriptValue& Arg(size_t n) const {
        TScriptValue& a = args_[n];
        return a.kind == TScriptValueKind::Reference ? *a.ref : a;
    }
    TScriptValue& Result() const { return result_; }
    TScriptRun& Run() const { return run_; }

private:
    TScriptRun& run_;
    TScriptValue* args_;
    size_t count_;
    TScriptValue& result_;
};

using TScriptHostFunction = std::function<void(TScriptCall&)>;

struct TScriptRoutine {
    std::string name;     // as declared
    std::string key;      // lower-cased
    TScriptSignature signature;
    const TScriptType* procType = nullptr;  // the procedural type of @Routine
    int number = 0;       // script routines: 1.. in declaration order; 0 the main block
    int level = 0;        // script routines: 1 at the top, 2 nested in one of those, ...
    // Script routines: the body and the frame (parameters, Result, locals).
    std::vector<TScriptStmtPtr> body;
    bool defined = false; // a forward declaration gets its body later
    TScriptPos declaredAt;
    int frameSize = 0;
    int64_t frameCells = 0;  // cells of the frame's static arrays and records
    int resultSlot = -1;
    std::vector<const TScriptType*> slotTypes;  // each slot's type (locals start empty)
    // Host routines.
    TScriptHostFunction host;
};

// What a running script may not exceed. Zero means no limit.
struct TScriptLimits {
    uint64_t maxSteps = 0;
    int64_t maxMilliseconds = 0;
    int maxCallDepth = 1000;
    size_t maxStringLength = 64u << 20;  // bytes
    size_t maxArrayLength = 4u << 20;    // elements of one array (and of all dimensions of one SetLength)
    // Bytes that the arrays and records of an engine's values hold together
    // (their elements, and the texts stored in them).
    int64_t maxMemory = int64_t{512} << 20;
    // How deep the native stack may grow while a script runs.
    size_t maxNativeStack = 4u << 20;
};

// A script exception on its way to a handler: the exception object, and
// where it was raised (the host reports that place when none handles it).
struct EScriptRaise {
    TScriptValue object;
    TScriptPos pos;
    const TScriptRoutine* routine = nullptr;
};

// A limit or a fault that no script handler may catch: the run stops.
struct EScriptAbort {
    std::string message;
    TScriptPos pos;
    const TScriptRoutine* routine = nullptr;
    const char* kind = "erCustomError";  // the run's error kind
};

enum class TScriptFlow : uint8_t { Normal, Break, Continue, Exit };

class TScriptRun {
public:
    TScriptRun(std::vector<TScriptValue>& globals, const TScriptLimits& limits, const FormatSettings& settings,
               const TScriptTypeTable& types);

    // Counts one step and checks the limits.
    void Step() {
        if (++steps_ > stepCheck_) CheckLimits();
    }
    // A run-time error the script may handle (Exception with the message).
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void Abort(const std::string& message, const char* kind = "erCustomError") const;
    // Raises "Out of string size" beyond the limit.
    void CheckString(size_t size) const {
        if (size > limits.maxStringLength) Fail("String is longer than the limit of " +
                                                 std::to_string(limits.maxStringLength) + " bytes");
    }
    void CheckArray(int64_t length) const;
    // Charges the box bytes (or gives them back, when negative) on the
    // engine's account; "Out of memory" when the account goes beyond the limit.
    void Charge(TScriptBox& box, int64_t bytes) const;
    // The bytes a value stored in an array or record holds beyond its cell.
    static int64_t Payload(const TScriptValue& v) {
        return v.kind == TScriptValueKind::String ? static_cast<int64_t>(v.s.size()) : 0;
    }
    // Charges what storing value over old in the box changes.
    void ChargeStore(TScriptBox& box, const TScriptValue& old, const TScriptValue& value) const {
        if (memory && (old.kind == TScriptValueKind::String || value.kind == TScriptValueKind::String))
            Charge(box, Payload(value) - Payload(old));
    }
    // A new exception object of class cls with the message.
    TScriptValue NewException(const TScriptType* cls, const std::string& message) const;

    // Calls a routine with the arguments (var parameters as references).
    TScriptValue Call(const TScriptRoutine& routine, TScriptValues& args);

    std::vector<TScriptValue>& globals;
    TScriptValue* frame = nullptr;
    // The frame of the routine now running at each level, for the
    // variables that nested routines share with the routines around them.
    std::vector<TScriptValue*> display;
    TScriptFlow flow = TScriptFlow::Normal;
    TScriptPos pos;                         // of the statement now running
    const TScriptRoutine* routine = nullptr;  // now running; nullptr the main block
    const TScriptLimits& limits;
    const FormatSettings& settings;
    const TScriptTypeTable& types;
    class TScriptObjectTable* objects = nullptr;  // the engine's host objects
    std::shared_ptr<TScriptMemory> memory;         // the engine's account (none: nothing is charged)
    // The host's look at a long run (TScriptEngine::OnRunning) and the time it counts from.
    const std::function<bool(int64_t)>* onRunning = nullptr;
    std::chrono::steady_clock::time_point onRunningSince;
    // The exceptions being handled, innermost last (ExceptionParam, raise;).
    std::vector<TScriptValue> handling;
    // The last exception handled, for ExceptionType and ExceptionParam.
    TScriptValue lastException;
    // Raises the exception object from the current place.
    [[noreturn]] void Raise(TScriptValue object) const;

private:
    void CheckLimits();

    uint64_t steps_ = 0;
    int64_t frameCells_ = 0;  // cells of the frames now running
    uint64_t stepCheck_ = 0;
    int depth_ = 0;
    const char* stackBase_ = nullptr;
    std::chrono::steady_clock::time_point started_;
};

// Runs statements in order until the flow leaves the normal course.
inline void ExecBlock(TScriptRun& run, const std::vector<TScriptStmtPtr>& stmts) {
    for (const TScriptStmtPtr& s : stmts) {
        s->Exec(run);
        if (run.flow != TScriptFlow::Normal) return;
    }
}

// A default value of the type: 0, '', False, an empty array, a record of
// default fields, Unassigned for variants.
TScriptValue DefaultScriptValue(const TScriptType* type);

}  // namespace kx
