#pragma once
// TBaseDataCMM: the base of every non-visual object that sends commands to
// the server and processes its answers. Attached to one connection record at
// a time, it is registered on the record's socket under its class name with
// its own requester id; it sends through the record's send callbacks, counts
// the commands still waiting for an answer and keeps a three-state progress
// (idle, waiting, processing) with timing. Every answer addressed to its id
// goes to ProcessCommand or ProcessStream.
//
// TKODDataCMM: a requester of an open database, which also knows the
// database's session and its current solution id.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/session/progress_manager.h"
#include "client/core/session/refresh_manager.h"
#include "common/logging/errors.h"

namespace kx {

class TKartexOpenDatabase;

class ERequesterError : public EKxError {
public:
    using EKxError::EKxError;
};

enum TRequesterState : uint8_t {
    rsIdle = 0,
    rsWaiting = 1,     // a command is out
    rsProcessing = 2,  // an answer is being handled
};

// Failure answers of a command: commandFail, commandWarning,
// commandException, error, abort and names ending in "Fail" or "Failed"
// (ASCII case rules).
bool IsFailureAnswer(std::string_view event);

class TBaseDataCMM {
public:
    explicit TBaseDataCMM(int tag = 0);
    virtual ~TBaseDataCMM();
    TBaseDataCMM(const TBaseDataCMM&) = delete;
    TBaseDataCMM& operator=(const TBaseDataCMM&) = delete;

    // The name the requester registers under.
    virtual std::string ClassName() const { return "TBaseDataCMM"; }

    // --- Virtual operations, in this order ---
    // Sends through the connection: 0 queued, 2 held until login, 1 refused.
    virtual int SendCommand(const std::string& command, const std::string& params);
    virtual int SendStream(std::string_view stream, const std::string& command, const std::string& params);
    virtual void ProcessCommand(TPrcResponse& response) {}
    virtual void ProcessStream(TPrcResponse& response) {}
    // A notification under this requester's id that it was not waiting for:
    // one the server sends on its own, or a late second answer. It changes
    // no state. True when the requester took it in; the base takes none, and
    // what nobody takes is logged and dropped.
    virtual bool ProcessNotification(TPrcResponse& response) { return false; }
    virtual void DoResponse(bool measure);
    virtual void DoFinished();
    virtual bool DoCanProceed(int a, int b);
    virtual void SetState(uint8_t state);
    virtual void SetConnection(TConnectionRec* connection, TBaseProgressManager* progressManager = nullptr);
    // Abstract in the base: raises ERequesterError.
    virtual void Execute();
    virtual void Cancel();

    // Database generation of the connection (3 or 4), 0 without one.
    int GetDbVersion() const;
    void IncPending() { ++PendingCount; }
    void DecPending() { --PendingCount; }

    TBaseProgressManager* ProgressManager = nullptr;  // not owned
    std::unique_ptr<TRefreshManager> RefreshManager;
    int PendingCount = 0;
    TProgressRec* ProgressItem = nullptr;
    TConnectionRec* Connection = nullptr;
    std::string RequesterId;
    uint8_t State = rsIdle;
    int Tag = 0;
    uint32_t StartTicks = 0;
    uint32_t WaitTicks = 0;
    uint64_t LastDuration = 0;
    uint64_t TotalWait = 0;

    std::function<void(TBaseDataCMM& sender)> OnResponse;
    std::function<void(TBaseDataCMM& sender)> OnFinished;
    std::function<void(TBaseDataCMM& sender, bool& proceed, int a, int b)> OnCanProceed;

private:
    // The handlers every requester registers: one procedure each, shared by all.
    void OnCommandResponse(TPrcResponse& response);
    void OnStreamResponse(TPrcResponse& response);
    void HandleAnswer(TPrcResponse& response, bool stream);
    void HandleUnsolicited(TPrcResponse& response);
    void Register();
    void Unregister(const std::string& requesterId);
    void UpdateProgress(TProgressState state, const std::string& text);
};

class TKODDataCMM : public TBaseDataCMM {
public:
    using TBaseDataCMM::TBaseDataCMM;
    std::string ClassName() const override { return "TKODDataCMM"; }

    void SetConnection(TConnectionRec* connection, TBaseProgressManager* progressManager = nullptr) override;
    // Server notifications of the database (a theme or icon deleted, shortcuts
    // published, ...) go to the session; failures are not the session's.
    bool ProcessNotification(TPrcResponse& response) override;

    TKartexOpenDatabase* Session = nullptr;  // not owned
    std::string SolId;
};

}  // namespace kx
