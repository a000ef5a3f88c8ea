/*
 * Keeps one database connection on a worker thread and tells its owner how far it is. The visible
 * state is derived from the thread's state and stored_, which goes from Created to Prepared at
 * login, to Params when a request is handed over and to Result when it succeeds; SetDMWState then
 * makes it Prepared again. StartPrepare and StartRequest only wake the thread, and DoWork does the
 * login or the command there. stored_ is written under connLock_, the result under resultLock_;
 * where both are held, connLock_ is taken first.
 */
#include "server/runtime/pool/dm_worker.h"

#include "common/protocol/line_protocol.h"
#include "server/db/db_errors.h"
#include "server/platform/platform.h"

namespace kx {

const char* DMWStateName(TDMW_State state) {
    switch (state) {
    case TDMW_State::Created: return "Created";
    case TDMW_State::Preparing: return "Preparing";
    case TDMW_State::Prepared: return "Prepared";
    case TDMW_State::Params: return "Params";
    case TDMW_State::Computing: return "Computing";
    case TDMW_State::Result: return "Result";
    case TDMW_State::PrepareErrorHanding: return "PrepareErrorHanding";
    case TDMW_State::ErrorHanding: return "ErrorHanding";
    case TDMW_State::InvalidState: return "InvalidState";
    }
    return "?";
}

namespace {

// Never returns, which lets DeriveDMWState end with this call instead of a value.
[[noreturn]] void InvalidPair(TThrWorkerState thread, TDMW_State stored) {
    throw EDMWStateException(std::string("TThrBaseDMWorker : invalid internal State ") + WorkerStateName(thread) +
                             " dmwState " + DMWStateName(stored));
}

}  // namespace

// One stored value reads differently as the thread moves on: Params is Params while the thread
// waits, Computing while it works and ErrorHanding after an exception. A pair that fits no case
// throws.
TDMW_State DeriveDMWState(TThrWorkerState thread, TDMW_State stored) {
    using W = TThrWorkerState;
    using S = TDMW_State;
    const bool plain = stored == S::Created || stored == S::Prepared || stored == S::Params || stored == S::Result;
    switch (thread) {
    case W::Starting:
        if (stored == S::Created) return S::Created;
        break;
    case W::WaitForEvent:
        if (plain) return stored;
        break;
    case W::Working:
        // Work with nothing prepared yet can only be the login.
        if (stored == S::Created) return S::Preparing;
        if (plain) return S::Computing;
        break;
    case W::Notify:
        if (stored == S::ErrorHanding) return S::ErrorHanding;
        return stored;
    case W::Canceling:
        if (stored == S::Created) return S::Created;
        if (stored == S::Prepared || stored == S::Params) return S::Preparing;
        if (stored == S::Result) return S::Computing;
        break;
    case W::Error:
        if (stored == S::Created) return S::PrepareErrorHanding;
        if (stored == S::Prepared || stored == S::Params || stored == S::Result) return S::ErrorHanding;
        if (stored == S::ErrorHanding) return S::Created;
        break;
    }
    InvalidPair(thread, stored);
}

TThrBaseDMWorker::TThrBaseDMWorker(TPostToOwner post, StringList params)
    : TThrWorker(std::move(post)), params_(std::move(params)) {}

TThrBaseDMWorker::~TThrBaseDMWorker() = default;

TDMW_State TThrBaseDMWorker::GetDMWState() const {
    // A failed login outweighs whatever the thread's state and stored_ would give.
    if (loginFailed_) return TDMW_State::PrepareErrorHanding;
    return DeriveDMWState(GetWorkerState(), stored_);
}

// Only the four stored states can be set. The others follow from the thread and throw, except when
// the worker is in that state already and the call changes nothing.
void TThrBaseDMWorker::SetDMWState(TDMW_State value) {
    if (value == GetDMWState()) return;
    switch (value) {
    case TDMW_State::Created:
    case TDMW_State::Prepared:
    case TDMW_State::Params:
    case TDMW_State::Result: {
        std::unique_lock guard(connLock_);
        stored_ = value;
        return;
    }
    default: throw EDMWStateException("TThrBaseDMWorker : internal state only");
    }
}

// Once the thread works on the login the state reads Preparing, so a second call returns false.
bool TThrBaseDMWorker::StartPrepare() {
    if (GetDMWState() != TDMW_State::Created) return false;
    try {
        Wake();
        return true;
    } catch (const EThreadInUse&) {
        return false;
    }
}

bool TThrBaseDMWorker::StartRequest(const std::string& command, const std::string& params,
                                    const std::string& requestId, std::shared_ptr<const std::string> data) {
    if (GetDMWState() != TDMW_State::Prepared) return false;
    {
        std::unique_lock conn(connLock_);
        std::lock_guard result(resultLock_);
        // Prepared alone is not enough: a thread still in Notify with Prepared stored also reads
        // as Prepared, but isn't waiting for work yet.
        if (GetWorkerState() != TThrWorkerState::WaitForEvent) return false;
        command_ = command;
        paramText_ = params;
        requestId_ = requestId;
        data_ = std::move(data);
        handed_.fetch_add(1);
        stored_ = TDMW_State::Params;
        try {
            CheckWakeable();
        } catch (const EThreadInUse&) {
            // Nothing was signalled, so the count and the state go back and the worker can take
            // another request. The command fields keep their new values, which DoWork doesn't run
            // while the state is Prepared.
            handed_.fetch_sub(1);
            stored_ = TDMW_State::Prepared;
            return false;
        }
    }
    // Signalled once both locks are free: the worker takes them first thing.
    Signal();
    return true;
}

// The reference may be used only until UnlockResult, which the caller must call on every path.
TWorkerResult& TThrBaseDMWorker::LockResult() {
    resultLock_.lock();
    return result_;
}

void TThrBaseDMWorker::UnlockResult() { resultLock_.unlock(); }

TWorkerResult TThrBaseDMWorker::TakeResult() {
    std::lock_guard guard(resultLock_);
    TWorkerResult taken = std::move(result_);
    result_ = TWorkerResult{};
    // The stream kind outlasts the result it came with and holds for the next request too.
    result_.StreamKind = taken.StreamKind;
    return taken;
}

void TThrBaseDMWorker::ReportFailure() {
    if (holdFailures_) {
        failureHeld_ = true;
        return;
    }
    DoResult();
}

void TThrBaseDMWorker::ReleaseHeldFailure() {
    if (!failureHeld_) return;
    // Cleared before the report, so that one held failure is sent once.
    failureHeld_ = false;
    DoResult();
}

void TThrBaseDMWorker::SetParamValue(const std::string& name, const std::string& value) {
    std::lock_guard guard(paramLock_);
    // The qualifier picks the free function; without it the member would call itself.
    kx::SetParamValue(params_, name, value);
}

std::string TThrBaseDMWorker::Param(std::string_view name) const {
    std::lock_guard guard(paramLock_);
    return ParamValue(params_, name);
}

// A copy, so the caller can read it without the lock while another thread changes a parameter.
StringList TThrBaseDMWorker::ParamList() const {
    std::lock_guard guard(paramLock_);
    return params_;
}

bool TThrBaseDMWorker::CreateDM() {
    std::string error;
    if (Connect(error)) return true;
    {
        std::unique_lock conn(connLock_);
        // Set before the throw, so that the state already reads PrepareErrorHanding when the error
        // is handled.
        loginFailed_ = true;
    }
    throw ELoginException(error);
}

// The error text doubles as a progress mark: an exception is appended to the step reached, as in
// "MREW.BeginWrite: " and the reason.
bool TThrBaseDMWorker::Connect(std::string& error) {
    error = "CreateDM";
    auto platform = std::make_unique<TPlatform>(nullptr);
    bool ok = false;
    try {
        error = "MREW.BeginWrite";
        std::lock_guard guard(resultLock_);
        // A missing or non-numeric value counts as 0.
        platform->ClientUFD = TryStrToInt32(Param("ClientUFD")).value_or(0);
        error = "DM.login";
        std::string dbType;
        ok = platform->Login(Param("Alias"), Param("Database"), Param("UserName"), Param("Password"), Param("Role"),
                             Param("CharSet"), error, dbVersion_, dbType, Param("CommonDatabase") == "1",
                             Param("ServerVersion"));
    } catch (const std::exception& e) {
        error += std::string(": ") + e.what();
    }
    if (!ok) return false;
    // Handed over before AfterConnect, which works on the stored platform. If that step fails the
    // platform stays, and RenewLostConnection clears it away.
    platform_ = std::move(platform);
    // A connection whose set-up after the login failed (a plug-in refused
    // it) is a failed login.
    error = "AfterConnect";
    bool connected = false;
    try {
        connected = AfterConnect();
    } catch (const std::exception& e) {
        error = e.what();
    }
    return connected;
}

// A database that is not open doesn't count as lost; one that is open but no longer connected
// does, and so does having no platform.
bool TThrBaseDMWorker::ConnectionLost() {
    return !platform_ || (platform_->Database->IsOpen() && !platform_->Database->GetConnected());
}

bool TThrBaseDMWorker::RenewLostConnection() {
    if (!ConnectionLost()) return true;
    Cleanup();
    std::string error;
    if (Connect(error)) return true;
    // Drops what a half-finished login left. With no platform the connection still counts as lost,
    // so the next command tries the login again; loginFailed_ stays untouched, unlike in CreateDM.
    Cleanup();
    {
        TResultGuard guard(*this);
        guard.Result().Stream.clear();
        guard.Result().ReplyName = "commandFail";
        guard.Result().ReplyText = error;
    }
    ReportFailure();
    return false;
}

void TThrBaseDMWorker::DoWork() {
    TDMW_State stored;
    {
        std::shared_lock guard(connLock_);
        stored = stored_;
    }
    if (stored == TDMW_State::Created) {
        // A failed login leaves by exception, so stored_ stays Created.
        if (CreateDM()) SetDMWState(TDMW_State::Prepared);
        return;
    }
    if (stored != TDMW_State::Params) return;
    {
        // Emptied before anything can fail, so that no reply of the previous command is sent for
        // this one.
        TResultGuard guard(*this);
        guard.Result().Stream.clear();
        guard.Result().ReplyName.clear();
        guard.Result().ReplyText.clear();
    }
    if (!RenewLostConnection()) return;
    bool executed = false;
    try {
        executed = ExecuteCommand();
    } catch (const EDatabaseError& e) {
        // The engine refused the command where no handler caught it (a lost
        // connection at the start of a transaction): the failure the
        // handlers and the session's own connection answer for the same
        // error, with the engine's words.
        {
            TResultGuard guard(*this);
            guard.Result().Stream.clear();
            guard.Result().ReplyName = "commandFail";
            guard.Result().ReplyText = OneLineError(e.what());
        }
        ReportFailure();
        return;
    }
    // Only success is stored as Result. After a failure stored_ is left as it is, since the report
    // has already gone out.
    if (executed) {
        std::unique_lock guard(connLock_);
        stored_ = TDMW_State::Result;
    }
}

// Can be called repeatedly. An error while disconnecting is swallowed, so the platform is
// destroyed in any case.
void TThrBaseDMWorker::Cleanup() {
    if (!platform_) return;
    try {
        platform_->Disconnect();
    } catch (...) {
    }
    platform_.reset();
}

}  // namespace kx
