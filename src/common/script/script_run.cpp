/*
 * Carries a running script: it calls routines, raises errors and keeps the run within its limits.
 * Call hands host routines their arguments directly, and gives script routines a frame of slots,
 * filled from the arguments and from DefaultScriptValue, before ExecBlock runs the body. Errors
 * leave as C++ exceptions of two types, EScriptRaise for exception objects and EScriptAbort for
 * limits and stops, so destructors must put the caller's state back. The frame, routine, display,
 * position and flow are shared state that describes the routine running now.
 */
#include "common/script/script_convert.h"
#include "common/script/script_nodes.h"

#include <new>
#include <stdexcept>

namespace kx {
namespace {

// Steps between two looks at the clock.
constexpr uint64_t kClockEvery = 4096;

// Restores the caller's frame when a call ends, also by an exception.
class TCallFrame {
public:
    // The caller must have raised depth already and must not have set the new frame yet: the
    // constructor saves what it finds, and the destructor lowers depth once.
    TCallFrame(TScriptRun& run, int& depth) : run_(run), depth_(depth), frame_(run.frame), routine_(run.routine) {}
    ~TCallFrame() {
        run_.frame = frame_;
        run_.routine = routine_;
        --depth_;
    }
    TCallFrame(const TCallFrame&) = delete;
    TCallFrame& operator=(const TCallFrame&) = delete;

private:
    TScriptRun& run_;
    int& depth_;
    TScriptValue* frame_;
    const TScriptRoutine* routine_;
};

}  // namespace

// Stores through the address Ref gives. The value is already evaluated when Ref is asked, so
// evaluating it cannot make the address stale. Fail throws, so a null target is never written.
void TScriptExpr::Store(TScriptRun& run, TScriptValue value) const {
    TScriptValue* target = Ref(run);
    if (!target) run.Fail("Cannot assign to this expression");
    *target = std::move(value);
}

TScriptRun::TScriptRun(std::vector<TScriptValue>& g, const TScriptLimits& l, const FormatSettings& s,
                       const TScriptTypeTable& t)
    : globals(g), limits(l), settings(s), types(t), started_(std::chrono::steady_clock::now()) {
    // The address of a local marks where the native stack stood at the start; Call measures its
    // use from here.
    char here = 0;
    stackBase_ = &here;
    stepCheck_ = kClockEvery;
    // A limit shorter than one clock interval brings the first look forward. A limit of 0 means
    // none.
    if (limits.maxSteps && limits.maxSteps < stepCheck_) stepCheck_ = limits.maxSteps;
}

void TScriptRun::CheckLimits() {
    if (limits.maxSteps && steps_ > limits.maxSteps)
        Abort("Script exceeded the step limit of " + std::to_string(limits.maxSteps));
    if (limits.maxMilliseconds) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - started_);
        if (spent.count() > limits.maxMilliseconds)
            Abort("Script exceeded the time limit of " + std::to_string(limits.maxMilliseconds) + " ms");
    }
    // The callback gets the milliseconds since onRunningSince; false from it ends the run with the
    // kind for a user's stop.
    if (onRunning) {
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - onRunningSince);
        if (!(*onRunning)(since.count())) Abort("Script was stopped by the user", kScriptStoppedKind);
    }
    // Sets the next look, but not past the step limit: with a limit of 5000, a look at step 4096
    // sets the next to 5000 instead of 8192.
    stepCheck_ = steps_ + kClockEvery;
    if (limits.maxSteps && limits.maxSteps < stepCheck_) stepCheck_ = limits.maxSteps;
}

// The message is the first item of the object's box; ExceptionParam and RaiseException rely on
// that place.
TScriptValue TScriptRun::NewException(const TScriptType* cls, const std::string& message) const {
    auto box = std::make_shared<TScriptBox>();
    box->classType = cls;
    box->items.push_back(TScriptValue::Str(message));
    return TScriptValue::Boxed(TScriptValueKind::Object, std::move(box));
}

// The position and routine are copied into the exception here, because unwinding through
// TCallFrame resets routine.
void TScriptRun::Raise(TScriptValue object) const { throw EScriptRaise{std::move(object), pos, routine}; }

void TScriptRun::Fail(const std::string& message) const { Raise(NewException(types.exception, message)); }

void TScriptRun::Abort(const std::string& message, const char* kind) const {
    throw EScriptAbort{message, pos, routine, kind};
}

void TScriptRun::CheckArray(int64_t length) const {
    // Tested before the cast below, which would turn -1 into a huge length and give the wrong
    // message.
    if (length < 0) Fail("Array length " + std::to_string(length) + " is negative");
    if (static_cast<uint64_t>(length) > limits.maxArrayLength)
        Fail("Array length " + std::to_string(length) + " exceeds the limit of " +
             std::to_string(limits.maxArrayLength));
}

void TScriptRun::Charge(TScriptBox& box, int64_t bytes) const {
    if (!memory || bytes == 0) return;
    // Checked before any counter changes, so a refused charge leaves the accounts as they were.
    // Negative amounts give memory back and skip the limit.
    if (bytes > 0 && limits.maxMemory && memory->used + bytes > limits.maxMemory) throw std::bad_alloc();
    // A box stays with the account that first charged it, so later charges and credits go to the
    // same total.
    if (!box.account) box.account = memory;
    box.charged += bytes;
    box.account->used += bytes;
}

TScriptValue TScriptRun::Call(const TScriptRoutine& r, TScriptValues& args) {
    ++depth_;
    // Made before the limits are checked, so that an Abort there also lowers depth_ again.
    TCallFrame restore(*this, depth_);
    char here = 0;
    if ((limits.maxCallDepth && depth_ > limits.maxCallDepth) ||
        (limits.maxNativeStack && static_cast<size_t>(stackBase_ - &here) > limits.maxNativeStack))
        Abort("Stack overflow");
    if (r.host) {
        TScriptValue result;
        TScriptCall call(*this, args.data(), args.size(), result);
        // The two memory errors derive from std::exception, so they must be caught before it;
        // otherwise they would become exceptions of the script.
        try {
            r.host(call);
        } catch (const std::bad_alloc&) {
            Abort("Out of memory");
        } catch (const std::length_error&) {
            Abort("Out of memory");
        } catch (const std::exception& e) {
            // A fault of a host or standard routine is the script's to handle.
            Raise(NewException(dynamic_cast<const EConvertError*>(&e) ? types.convertError : types.exception,
                               e.what()));
        }
        // A host may give another kind than it declared, so the result is converted to the
        // declared type.
        if (r.signature.result) return ScriptConvert(*this, std::move(result), r.signature.result);
        return result;
    }
    if (!r.defined) Fail("Routine '" + r.name + "' has no body");
    // The frames' static arrays and records together stay within the limit
    // of one array's cells, so that recursion cannot take all memory.
    if (limits.maxArrayLength && frameCells_ + r.frameCells > static_cast<int64_t>(limits.maxArrayLength) * 4)
        Abort("Stack overflow");
    frameCells_ += r.frameCells;
    // Gives the cells back however the call ends. With a maxArrayLength of 1000 the total may
    // reach 4000, so frames of 1500 cells stop at the third nested call.
    struct TCells {
        int64_t& total;
        int64_t cells;
        ~TCells() { total -= cells; }
    } cells{frameCells_, r.frameCells};
    std::vector<TScriptValue> locals(static_cast<size_t>(r.frameSize));
    const size_t n = args.size();
    // Arguments take the first slots of the frame, so there must not be more of them than
    // frameSize; the remaining slots start with the default of their type.
    for (size_t k = 0; k < n; ++k) locals[k] = std::move(args[k]);
    for (size_t k = n; k < locals.size(); ++k) locals[k] = DefaultScriptValue(r.slotTypes[k]);
    frame = locals.data();
    routine = &r;
    const auto level = static_cast<size_t>(r.level);
    if (display.size() <= level) display.resize(level + 1, nullptr);
    // display holds the frame now current at each level. The old entry is put back at the end, so
    // that a recursive call does not leave its caller's level pointing at a dead frame.
    struct TDisplay {
        std::vector<TScriptValue*>& display;
        size_t level;
        TScriptValue* saved;
        ~TDisplay() { display[level] = saved; }
    } shown{display, level, display[level]};
    display[level] = frame;
    const TScriptPos callerPos = pos;
    ExecBlock(*this, r.body);
    // However the body ended, the caller goes on normally, and errors after the call report the
    // caller's position again.
    flow = TScriptFlow::Normal;
    pos = callerPos;
    return r.resultSlot >= 0 ? std::move(locals[static_cast<size_t>(r.resultSlot)]) : TScriptValue();
}

// The starting value of a variable of the type. Each call makes new boxes, so two variables never
// share one. Arrays and records are filled recursively: an array of three integers gives a box
// with three zeros.
TScriptValue DefaultScriptValue(const TScriptType* type) {
    if (!type) return {};
    switch (type->kind) {
        case TScriptTypeKind::Integer:
        case TScriptTypeKind::Enum: return TScriptValue::Int(0);
        case TScriptTypeKind::Float: return TScriptValue::Float(0);
        case TScriptTypeKind::Boolean: return TScriptValue::Bool(false);
        case TScriptTypeKind::Char:
        case TScriptTypeKind::String: return TScriptValue::Str({});
        case TScriptTypeKind::Set:
            return TScriptValue::Boxed(TScriptValueKind::Set, std::make_shared<TScriptBox>());
        case TScriptTypeKind::DynArray:
        case TScriptTypeKind::OpenArray:
            return TScriptValue::Boxed(TScriptValueKind::Array, std::make_shared<TScriptBox>());
        case TScriptTypeKind::StaticArray: {
            auto box = std::make_shared<TScriptBox>();
            box->byValue = true;
            box->items.reserve(static_cast<size_t>(type->Count()));
            for (int64_t k = 0; k < type->Count(); ++k) box->items.push_back(DefaultScriptValue(type->element));
            return TScriptValue::Boxed(TScriptValueKind::Array, std::move(box));
        }
        case TScriptTypeKind::Record: {
            auto box = std::make_shared<TScriptBox>();
            box->byValue = true;
            for (const TScriptField& f : type->fields) box->items.push_back(DefaultScriptValue(f.type));
            return TScriptValue::Boxed(TScriptValueKind::Record, std::move(box));
        }
        case TScriptTypeKind::Class:
        case TScriptTypeKind::Procedural:
        case TScriptTypeKind::Nil: {
            TScriptValue v;
            v.kind = TScriptValueKind::Null;  // nil
            return v;
        }
        default: return {};
    }
}

}  // namespace kx
