/*
 * Turns host declarations and a script text into a program and runs that program's routines,
 * reporting script failures as false plus an error record. Compile joins the lasting declarations
 * with those its hooks make, builds the program and creates its globals. Execute, CallFunction and
 * CallRoutine go through Run, which calls the run hooks, sets up a TScriptRun and turns script
 * exceptions and memory shortage into error_. A symbol's slot indexes the globals, so program and
 * globals are renewed by the same Compile, which is refused while a run is under way.
 */
#include "common/script/script_engine.h"

#include <new>
#include <stdexcept>

#include "common/script/script_convert.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Item 0 of an exception object is taken as its message; an object without a string there reads as
// "Exception".
std::string ExceptionText(const TScriptValue& object) {
    if (object.box && !object.box->items.empty() && object.box->items[0].kind == TScriptValueKind::String)
        return object.box->items[0].s;
    return "Exception";
}

// Names are matched lower-cased. The pointer leads into the program's own table and is dead after
// the next Compile; without a program no name is found.
const TScriptSymbol* FindGlobal(const TScriptProgram* program, std::string_view name) {
    if (!program) return nullptr;
    auto it = program->globals.find(AsciiLowerCase(name));
    return it == program->globals.end() ? nullptr : &it->second;
}

}  // namespace

std::string TScriptRunErrorInfo::Info() const {
    // SetError leaves the name empty for a host routine, which then shows by its number; a record
    // no run has filled in shows "Procedure no=-1".
    const std::string proc = procedureNo >= 0 && !procedureName.empty() ? "Procedure name=" + procedureName
                                                                          : "Procedure no=" + std::to_string(procedureNo);
    return proc + ",Position=" + pos.Text();
}

std::string TScriptRunErrorInfo::HandlerInfo() const {
    return (exceptionClass.empty() ? std::string() : "Obj=" + exceptionClass + ",") + Info();
}

std::string TScriptRunErrorInfo::ExecuteExceptionText(const std::string& head) const {
    return head + "\r\nProcNo: " + std::to_string(procedureNo) + "\r\nPosition: " + pos.Text() + "\r\n" + message;
}

TScriptEngine::TScriptEngine() : plugInHandle_{&ScriptPlugInApi(), this}, settings_(InvariantSettings()) {
    settings_.shortDateFormat = "yyyy-mm-dd";
    settings_.dateSeparator = "-";
    settings_.longTimeFormat = "hh:nn:ss";
}

TScriptEngine::~TScriptEngine() = default;

// Compile empties the hook list before it calls the hooks, so what they declare does not pile up
// from one compile to the next.
void TScriptEngine::Declare(TScriptHostDecl decl) {
    (inCompileHooks_ ? hookDeclarations_ : declarations_).push_back(std::move(decl));
}

void TScriptEngine::AddFunction(std::string_view declaration, TScriptHostFunction function) {
    TScriptHostDecl d;
    d.kind = TScriptHostDecl::Kind::Function;
    d.text = std::string(declaration);
    d.function = std::move(function);
    Declare(std::move(d));
}

void TScriptEngine::AddVariable(std::string_view declaration) {
    TScriptHostDecl d;
    d.kind = TScriptHostDecl::Kind::Variable;
    d.text = std::string(declaration);
    Declare(std::move(d));
}

void TScriptEngine::AddLiveVariable(std::string_view declaration, std::function<TScriptValue()> get,
                                    std::function<void(const TScriptValue&)> set) {
    TScriptHostDecl d;
    d.kind = TScriptHostDecl::Kind::LiveVariable;
    d.text = std::string(declaration);
    d.live.get = std::move(get);
    d.live.set = std::move(set);
    Declare(std::move(d));
}

void TScriptEngine::AddLiveVariable(std::string_view declaration, int* field) {
    // The lambdas keep the bare pointer, so the field has to outlive any script access through
    // this engine.
    AddLiveVariable(
        declaration, [field] { return TScriptValue::Int(*field); },
        [field](const TScriptValue& v) { *field = static_cast<int>(v.i); });
}

void TScriptEngine::AddLiveVariable(std::string_view declaration, bool* field) {
    AddLiveVariable(
        declaration, [field] { return TScriptValue::Bool(*field); },
        [field](const TScriptValue& v) { *field = v.i != 0; });
}

void TScriptEngine::AddLiveVariable(std::string_view declaration, double* field) {
    // The setter accepts an Integer value too, whose number is in v.i and not in v.f.
    AddLiveVariable(
        declaration, [field] { return TScriptValue::Float(*field); },
        [field](const TScriptValue& v) { *field = v.kind == TScriptValueKind::Integer ? static_cast<double>(v.i) : v.f; });
}

void TScriptEngine::AddLiveVariable(std::string_view declaration, std::string* field) {
    AddLiveVariable(
        declaration, [field] { return TScriptValue::Str(*field); }, [field](const TScriptValue& v) { *field = v.s; });
}

void TScriptEngine::AddType(std::string_view declaration) {
    TScriptHostDecl d;
    d.kind = TScriptHostDecl::Kind::Type;
    d.text = std::string(declaration);
    Declare(std::move(d));
}

std::string TScriptEngine::MessagesText() const { return ScriptMessagesText(messages_); }

bool TScriptEngine::Compile(std::string_view text) {
    if (running_) {
        // The running script's tree must outlive its run.
        messages_ = {{TScriptMessageKind::Error, {0, 0}, "A script cannot be compiled while it runs"}};
        return false;
    }
    // The old program goes before the hooks run, so neither a hook nor a failed compile leaves the
    // previous script runnable. Its globals go with it, as their slots mean nothing to the next
    // program.
    program_.reset();
    source_ = std::string(text);
    globals_.clear();
    imported_ = false;
    messages_.clear();
    hookDeclarations_.clear();
    inCompileHooks_ = true;
    try {
        if (OnCompImport) OnCompImport(*this);
        if (OnCompile) OnCompile(*this);
    } catch (...) {
        // Left set, the flag would send later lasting declarations to the hook list, and the next
        // Compile would drop them.
        inCompileHooks_ = false;
        throw;
    }
    inCompileHooks_ = false;
    std::vector<TScriptHostDecl> all = declarations_;
    all.insert(all.end(), hookDeclarations_.begin(), hookDeclarations_.end());
    try {
        program_ = CompileScript(text, all, options_, messages_);
    } catch (const std::bad_alloc&) {
        messages_.push_back({TScriptMessageKind::Error, {0, 0}, "Out of memory"});
        program_.reset();
    }
    if (!program_) {
        // Failing silently would read as a success.
        if (messages_.empty()) messages_.push_back({TScriptMessageKind::Error, {0, 0}, "compile failed"});
        return false;
    }
    // The order matters: the symbol slots used by SetVariable and GetVariable index this vector.
    for (const TScriptType* t : program_->globalTypes) globals_.push_back(DefaultScriptValue(t));
    return true;
}

void TScriptEngine::SetError(std::string message, const TScriptRoutine* routine, TScriptPos pos) {
    error_.message = std::move(message);
    error_.pos = pos;
    // Reads program_, so a program has to exist by now. A missing routine counts as the main
    // block, number 0.
    if (!routine || routine == &program_->main) {
        error_.procedureNo = 0;
        error_.procedureName = program_->main.name;
    } else {
        error_.procedureNo = routine->number;
        error_.procedureName = routine->host ? std::string() : routine->name;
    }
}

bool TScriptEngine::Run(const std::function<TScriptValue(TScriptRun&)>& body, TScriptValue* result) {
    error_ = TScriptRunErrorInfo();
    if (!program_) {
        error_.message = "Script is not compiled";
        return false;
    }
    if (!imported_) {
        // Set before the hook is called, so a hook that itself starts a run does not enter itself
        // again.
        imported_ = true;
        if (OnExecImport) OnExecImport(*this);
    }
    if (OnExecute) OnExecute(*this);
    TScriptRun run(globals_, limits_, settings_, program_->types);
    run.objects = objects_.get();
    run.memory = memory_;
    if (!running_) runStarted_ = std::chrono::steady_clock::now();
    if (OnRunning) {
        run.onRunning = &OnRunning;
        run.onRunningSince = runStarted_;
    }
    // Counts the run out on each way of leaving, including an exception none of the handlers below
    // catches; a count left too high would make Compile refuse from then on.
    struct TRunning {
        int& n;
        ~TRunning() { --n; }
    } running{++running_};
    // The four exception types handled below become error_ and false; others pass on to the host.
    try {
        TScriptValue v = body(run);
        if (result) *result = std::move(v);
        return true;
    } catch (const EScriptRaise& e) {
        SetError(ExceptionText(e.object), e.routine, e.pos);
        error_.kind = "erException";
        if (e.object.box && e.object.box->classType) error_.exceptionClass = e.object.box->classType->name;
    } catch (const EScriptAbort& e) {
        SetError(e.message, e.routine, e.pos);
        error_.kind = e.kind;
    } catch (const std::bad_alloc&) {
        SetError("Out of memory", run.routine, run.pos);
        error_.kind = "erOutOfMemory";
    } catch (const std::length_error&) {
        // A string or vector asked to grow past its largest possible size counts as memory
        // shortage too.
        SetError("Out of memory", run.routine, run.pos);
        error_.kind = "erOutOfMemory";
    }
    return false;
}

bool TScriptEngine::Execute() {
    return Run([this](TScriptRun& run) {
        TScriptValues none;
        return run.Call(program_->main, none);
    }, nullptr);
}

bool TScriptEngine::CallFunction(std::string_view name, TScriptValues& args, TScriptValue* result) {
    const TScriptSymbol* s = FindGlobal(program_.get(), name);
    if (!s || s->kind != TScriptSymbol::Kind::Routine || s->routine->host) {
        error_ = TScriptRunErrorInfo();
        error_.message = "Unknown procedure '" + std::string(name) + "'";
        return false;
    }
    return CallRoutineOf(*s->routine, args, result);
}

bool TScriptEngine::CallRoutine(const TScriptValue& routine, TScriptValues& args, TScriptValue* result) {
    if (routine.kind != TScriptValueKind::Routine || !routine.routine || !program_) {
        error_ = TScriptRunErrorInfo();
        error_.message = "Procedural value is nil";
        return false;
    }
    // A procedure of an earlier compile is gone with its program.
    bool current = false;
    // Only addresses are compared, so the routine behind an outdated pointer is not read before it
    // is matched to this program.
    for (const auto& r : program_->routines) current = current || r.get() == routine.routine;
    for (const TScriptRoutine* r : program_->scriptRoutines) current = current || r == routine.routine;
    if (!current) {
        error_ = TScriptRunErrorInfo();
        error_.message = "The procedure belongs to a script compiled before";
        return false;
    }
    return CallRoutineOf(*routine.routine, args, result);
}

bool TScriptEngine::CallRoutineOf(const TScriptRoutine& r, TScriptValues& args, TScriptValue* result) {
    // The count has to match exactly; no parameter is filled in for the caller.
    if (args.size() != r.signature.params.size()) {
        error_ = TScriptRunErrorInfo();
        error_.message = "Wrong number of arguments for '" + r.name + "'";
        return false;
    }
    // Conversion happens inside the body so that a value that does not convert is reported through
    // Run like other script errors.
    return Run([&](TScriptRun& run) {
        TScriptValues values;
        for (size_t n = 0; n < args.size(); ++n) {
            const TScriptParam& p = r.signature.params[n];
            if (p.ByRef()) {
                // The converted value replaces the caller's own argument and the routine gets a
                // reference to that element, so changes made before a failure stay in args. The
                // vector is not resized here, which keeps the address good.
                args[n] = ScriptConvert(run, args[n], p.type);
                values.push_back(TScriptValue::Ref(&args[n]));
            } else {
                values.push_back(ScriptConvert(run, args[n], p.type));
            }
        }
        return run.Call(r, values);
    }, result);
}

const TScriptType* TScriptEngine::FindType(std::string_view name) const {
    const TScriptSymbol* s = FindGlobal(program_.get(), name);
    return s && s->kind == TScriptSymbol::Kind::Type ? s->type : nullptr;
}

int TScriptEngine::FindProcedure(std::string_view name) const {
    const TScriptSymbol* s = FindGlobal(program_.get(), name);
    if (!s || s->kind != TScriptSymbol::Kind::Routine || s->routine->host) return -1;
    return s->routine->number;
}

std::string TScriptEngine::ProcedureName(int number) const {
    // Number 0 is the main block and n is element n - 1: with three routines 0 to 3 are valid and
    // 4 gives an empty name.
    if (!program_ || number < 0 || number > static_cast<int>(program_->scriptRoutines.size())) return {};
    return number == 0 ? program_->main.name : program_->scriptRoutines[static_cast<size_t>(number) - 1]->name;
}

bool TScriptEngine::SetVariable(std::string_view name, const TScriptValue& value) {
    const TScriptSymbol* s = FindGlobal(program_.get(), name);
    if (!s || (s->kind != TScriptSymbol::Kind::Var && s->kind != TScriptSymbol::Kind::Live)) return false;
    // No script code is started on this run; it is there for ScriptConvert to raise errors on. Run
    // is bypassed, so the run hooks are not called and error_ stays as it was.
    TScriptRun run(globals_, limits_, settings_, program_->types);
    try {
        TScriptValue v = ScriptConvert(run, value, s->type);
        if (s->kind == TScriptSymbol::Kind::Live) program_->live[static_cast<size_t>(s->live)].set(v);
        else globals_[static_cast<size_t>(s->slot)] = std::move(v);
        return true;
    } catch (const EScriptRaise&) {
        return false;
    }
}

std::optional<TScriptValue> TScriptEngine::GetVariable(std::string_view name) const {
    const TScriptSymbol* s = FindGlobal(program_.get(), name);
    if (!s) return std::nullopt;
    // A live variable is fetched from the host at this moment; a plain one is read from its slot.
    if (s->kind == TScriptSymbol::Kind::Live) return program_->live[static_cast<size_t>(s->live)].get();
    if (s->kind != TScriptSymbol::Kind::Var) return std::nullopt;
    return globals_[static_cast<size_t>(s->slot)];
}

}  // namespace kx
