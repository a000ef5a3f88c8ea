#pragma once
// TThrBaseDMWorker: the worker of one pooled database connection. It owns
// one TPlatform, logs it in with the connection parameters of its pool item
// and then executes one client request at a time. The command itself is
// ExecuteCommand of a subclass (the dispatcher); the result area (result
// stream, reply name and text, stream kind) is written under the result
// lock and taken by the owner once the worker has reported.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "common/logging/errors.h"
#include "common/text/param_list.h"
#include "server/runtime/pool/thr_worker.h"

namespace kx {

class TPlatform;

enum class TDMW_State : uint8_t {
    Created,
    Preparing,
    Prepared,
    Params,
    Computing,
    Result,
    PrepareErrorHanding,
    ErrorHanding,
    InvalidState,
};
const char* DMWStateName(TDMW_State state);

class EDMWStateException : public EKxError {
public:
    using EKxError::EKxError;
};
class ELoginException : public EKxError {
public:
    using EKxError::EKxError;
};

// The connection state as seen from outside: from the thread state and the
// stored connection state. EDMWStateException for an invalid pair.
TDMW_State DeriveDMWState(TThrWorkerState thread, TDMW_State stored);

struct TWorkerResult {
    std::string Stream;  // binary, XML or text result
    std::string ReplyName;
    std::string ReplyText;
    uint8_t StreamKind = 0;
    // A success that left something undone: sent as commandWarning after the reply.
    std::string Warning;
};

class TThrBaseDMWorker : public TThrWorker {
public:
    TThrBaseDMWorker(TPostToOwner post, StringList params);
    ~TThrBaseDMWorker() override;

    TDMW_State GetDMWState() const;
    // Stores Created, Prepared, Params or Result; the derived states are
    // refused ("TThrBaseDMWorker : internal state only").
    void SetDMWState(TDMW_State value);
    // Wakes a worker in "Created" to open its connection; false otherwise.
    bool StartPrepare();
    // Hands a request to a "Prepared" worker and wakes it; false when it is
    // busy (the states stay as they were).
    bool StartRequest(const std::string& command, const std::string& params, const std::string& requestId,
                      std::shared_ptr<const std::string> data);
    // The tag of the request last handed over (StartRequest true): the
    // worker's reports about it carry it as their ReportTag.
    uint64_t HandedTag() const { return handed_.load(); }

    // The result area: held by the handlers while they fill it.
    TWorkerResult& LockResult();
    void UnlockResult();
    // Takes the result out (the worker keeps an empty one).
    TWorkerResult TakeResult();

    // A handler's failure: the owner collects the reply from the result area
    // (held back while failures are held, see HoldFailures).
    void ReportFailure();

    virtual void SetParamValue(const std::string& name, const std::string& value);
    std::string Param(std::string_view name) const;
    StringList ParamList() const;

    // The request being executed (worker thread).
    const std::string& Command() const { return command_; }
    const std::string& ParamText() const { return paramText_; }
    const std::string& RequestId() const { return requestId_; }
    const std::string* Data() const { return data_.get(); }
    TPlatform* Platform() { return platform_.get(); }
    // The database version found at login.
    const std::string& DBVersion() const { return dbVersion_; }

protected:
    // Logs the platform in; ELoginException with the failing step's label or
    // the login's error text.
    virtual bool CreateDM();
    // Logs a new platform in and sets it up (AfterConnect); false with the
    // failing step's label or the login's error text.
    bool Connect(std::string& error);
    // The database server went away since the login (an outage, a restart):
    // the connection answers every call with the same network error.
    bool ConnectionLost();
    // Before a command: a lost connection is replaced by a new one, so that
    // the session goes on once the server answers again. While it does not,
    // the command fails with the login's text (reported, false).
    bool RenewLostConnection();
    // The dispatcher: true when the result area holds the reply; false when
    // the command has reported its failure through DoResult.
    virtual bool ExecuteCommand() = 0;
    virtual bool AfterConnect() { return true; }
    // While held, a handler's failure is only recorded; the dispatcher then
    // reports it (ReleaseHeldFailure) or runs the command again.
    void HoldFailures(bool hold) { holdFailures_ = hold; }
    bool FailureHeld() const { return failureHeld_; }
    void ReleaseHeldFailure();
    void DropHeldFailure() { failureHeld_ = false; }
    void DoWork() override;
    void Cleanup() override;
    uint64_t WorkTag() const override { return handed_.load(); }

private:
    mutable std::shared_mutex connLock_;
    // Written under connLock_; GetDMWState reads them without it.
    std::atomic<TDMW_State> stored_{TDMW_State::Created};
    std::atomic<bool> loginFailed_{false};
    std::atomic<uint64_t> handed_{0};  // requests handed over so far
    mutable std::mutex paramLock_;
    StringList params_;
    std::unique_ptr<TPlatform> platform_;
    std::string dbVersion_;
    std::string command_;
    std::string paramText_;
    std::string requestId_;
    std::shared_ptr<const std::string> data_;
    std::mutex resultLock_;
    TWorkerResult result_;
    bool holdFailures_ = false;  // worker thread only
    bool failureHeld_ = false;
};

// Holds a worker's result lock for a scope.
class TResultGuard {
public:
    explicit TResultGuard(TThrBaseDMWorker& worker) : worker_(worker), result_(worker.LockResult()) {}
    ~TResultGuard() { worker_.UnlockResult(); }
    TResultGuard(const TResultGuard&) = delete;
    TResultGuard& operator=(const TResultGuard&) = delete;
    TWorkerResult& Result() { return result_; }

private:
    TThrBaseDMWorker& worker_;
    TWorkerResult& result_;
};

}  // namespace kx
