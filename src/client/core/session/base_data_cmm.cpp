/*
 * Sends commands and streams through a connection record and follows them until they are answered.
 * SendCommand and SendStream raise PendingCount; OnCommandResponse and OnStreamResponse match
 * answers by RequesterId and pass them to HandleAnswer, which runs ProcessCommand or ProcessStream
 * and lowers the count again. SetState does the timing and the progress item and calls OnResponse
 * and OnFinished on its transitions. SetConnection has to come first, since it registers the id
 * under which answers are found.
 */
#include "client/core/session/base_data_cmm.h"

#include "client/core/connections/connection_data.h"
#include "client/core/session/open_databases.h"
#include "client/core/net/response_handler.h"
#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/text/tick_counter.h"

namespace kx {

bool IsFailureAnswer(std::string_view event) {
    for (std::string_view name : {"commandFail", "commandWarning", "commandException", "error", "abort"})
        if (SameTextAscii(event, name)) return true;
    // The suffix test catches names such as getClassFail; "fail" at the start or in the middle of
    // a name does not count.
    const std::string lower = AsciiLowerCase(event);
    return lower.ends_with("fail") || lower.ends_with("failed");
}

TBaseDataCMM::TBaseDataCMM(int tag) : RefreshManager(std::make_unique<TRefreshManager>(MainRefreshManager())), Tag(tag) {}

// Virtual calls made here stop at this class, so a derived class that needs its own Cancel to run
// must detach in its own destructor. ProgressManager is passed on because null would switch to the
// main manager.
TBaseDataCMM::~TBaseDataCMM() {
    if (ProgressManager) ProgressManager->EndProgress(ProgressItem);
    TBaseDataCMM::SetConnection(nullptr, ProgressManager);
}

int TBaseDataCMM::SendCommand(const std::string& command, const std::string& params) {
    SetState(rsWaiting);
    const int result = Connection && Connection->OnSendCommand
                           ? Connection->OnSendCommand(Connection->Socket.get(), command, params, RequesterId)
                           : srRefused;
    // Going from waiting to idle still runs OnResponse and OnFinished, so the owner learns that a
    // refused request is over. With earlier commands unanswered the state stays waiting.
    if (result == srRefused) {
        // Nothing went out, so no answer will come: do not wait for one.
        if (PendingCount <= 0) SetState(rsIdle);
        return result;
    }
    UpdateProgress(TProgressState::OpenProcess, command);
    ++PendingCount;
    return result;
}

int TBaseDataCMM::SendStream(std::string_view stream, const std::string& command, const std::string& params) {
    SetState(rsWaiting);
    const int result =
        Connection && Connection->OnSendStream
            ? Connection->OnSendStream(Connection->Socket.get(), stream, command, params, RequesterId, scAsConnection)
            : srRefused;
    if (result == srRefused) {
        if (PendingCount <= 0) SetState(rsIdle);
        return result;
    }
    UpdateProgress(TProgressState::OpenProcess, command);
    ++PendingCount;
    return result;
}

void TBaseDataCMM::DoResponse(bool measure) {
    if (measure) {
        // LastDuration runs from the moment the requester left idle, TotalWait adds only the
        // waits. Left idle at tick 1000, answered at 1300, waiting again from 1350 to 1500:
        // LastDuration is 500 and TotalWait has grown by 450. Zeroing WaitTicks makes a second
        // measured call for the same answer add nothing.
        LastDuration = GetTickDiff(StartTicks);
        TotalWait += WaitTicks ? GetTickDiff(WaitTicks) : 0;
        WaitTicks = 0;
    }
    if (OnResponse) OnResponse(*this);
}

void TBaseDataCMM::DoFinished() {
    if (OnFinished) OnFinished(*this);
}

bool TBaseDataCMM::DoCanProceed(int a, int b) {
    if (!OnCanProceed) return true;
    bool proceed = true;
    OnCanProceed(*this, proceed, a, b);
    return proceed;
}

void TBaseDataCMM::SetState(uint8_t state) {
    // Four commands sent in a row enter waiting once, so the clock and the progress item are
    // started once.
    if (state == State) return;
    const uint8_t old = State;
    State = state;
    if (old == rsWaiting)
        DoResponse(true);
    else if (state == rsWaiting)
        WaitTicks = GetTickCount32();
    if (old == rsIdle) {
        StartTicks = GetTickCount32();
        if (ProgressManager) ProgressManager->BeginProgress(ProgressItem, 0, {}, TProgressState::Process, ClassName());
    }
    if ((old == rsWaiting || old == rsProcessing) && state == rsIdle) {
        DoFinished();
        if (ProgressManager) ProgressManager->EndProgress(ProgressItem);
    }
}

void TBaseDataCMM::SetConnection(TConnectionRec* connection, TBaseProgressManager* progressManager) {
    ProgressManager = progressManager ? progressManager : MainProgressManager();
    if (connection == Connection) return;
    // Both calls reach the socket through the old Connection, so they come before it is replaced.
    // Cancel may have changed RequesterId; the current one is removed.
    if (Connection) {
        Cancel();
        Unregister(RequesterId);
    }
    Connection = connection;
    if (Connection && Connection->Socket && !Connection->Socket->Destroying) Register();
}

void TBaseDataCMM::Execute() { throw ERequesterError("Abstract Error"); }

void TBaseDataCMM::Cancel() {
    if (State == rsIdle) return;
    // Set directly and not through SetState, so a cancel calls neither OnResponse nor OnFinished.
    State = rsIdle;
    // A new id first (above the old one, which is still registered), then the
    // old one goes: answers to what was cancelled find no handler.
    const std::string old = RequesterId;
    Register();
    Unregister(old);
    if (ProgressManager) ProgressManager->EndProgress(ProgressItem);
    PendingCount = 0;
}

int TBaseDataCMM::GetDbVersion() const { return Connection ? Connection->DbVersion.a : 0; }

void TBaseDataCMM::Register() {
    if (!Connection || !Connection->Socket) return;
    RequesterId = Connection->Socket->RegisterRequester(ClassName(), kRequesterReportsErrors,
                                                        MakeHandler<&TBaseDataCMM::OnCommandResponse>(this),
                                                        MakeHandler<&TBaseDataCMM::OnStreamResponse>(this));
}

void TBaseDataCMM::Unregister(const std::string& requesterId) {
    if (!Connection || !Connection->Socket) return;
    Connection->Socket->UnregisterRequester(requesterId, MakeHandler<&TBaseDataCMM::OnCommandResponse>(this),
                                            MakeHandler<&TBaseDataCMM::OnStreamResponse>(this));
}

void TBaseDataCMM::UpdateProgress(TProgressState state, const std::string& text) {
    if (ProgressManager && ProgressItem) ProgressManager->UpdateProgress(ProgressItem, -1, state, text);
}

void TBaseDataCMM::OnCommandResponse(TPrcResponse& response) {
    if (!Connection) return;
    if (response.RequesterId == RequesterId) {
        HandleAnswer(response, false);
    } else if (response.RequesterId.empty() && SameTextAscii(response.Event, "connected")) {
        ProcessCommand(response);  // the server's banner
    }
}

void TBaseDataCMM::OnStreamResponse(TPrcResponse& response) {
    if (!Connection || response.StreamRequesterId != RequesterId) return;
    HandleAnswer(response, true);
}

void TBaseDataCMM::HandleUnsolicited(TPrcResponse& response) {
    if (ProcessNotification(response)) return;
    // Not an error: the server may notify any requester of its own accord,
    // and an exception here would keep the answer from the other handlers.
    LogMsg(ClassName() + " " + RequesterId + ": ignored answer " + response.Event + " " + response.Params);
}

void TBaseDataCMM::HandleAnswer(TPrcResponse& response, bool stream) {
    // Only text answers can be unsolicited; a stream answer under this id is handled in any state.
    if (!stream && State != rsWaiting) {
        HandleUnsolicited(response);
        return;
    }
    SetState(rsProcessing);
    UpdateProgress(TProgressState::Process, response.Event);
    // A command sent while the answer is handled has already raised the count: 1 becomes 2 at the
    // send and 1 again here, so the requester goes on waiting and OnFinished does not come early.
    auto finish = [&] {
        --PendingCount;
        if (PendingCount > 0) {
            SetState(rsWaiting);
            UpdateProgress(TProgressState::OpenProcess, response.Event);
        } else {
            // After a Cancel during the handling the count was 0 and is now -1; it is put back to
            // 0, and SetState finds idle already set.
            PendingCount = 0;
            SetState(rsIdle);
        }
    };
    try {
        if (stream)
            ProcessStream(response);
        else
            ProcessCommand(response);
    } catch (...) {
        // Without this an exception would leave the state at processing and the count one too
        // high.
        finish();
        throw;
    }
    finish();
}

void TKODDataCMM::SetConnection(TConnectionRec* connection, TBaseProgressManager* progressManager) {
    const bool changed = connection != Connection;
    if (changed) TBaseDataCMM::SetConnection(connection, progressManager);
    if (!connection) {
        Session = nullptr;
        SolId.clear();
        return;
    }
    // The session is looked up only for a new connection, while SolId is read again at each call,
    // so calling with the same connection refreshes it.
    if (changed) Session = OpenDatabases() ? OpenDatabases()->FindByConnection(connection, true) : nullptr;
    SolId = Session ? Session->GetSolId() : std::string();
}

bool TKODDataCMM::ProcessNotification(TPrcResponse& response) {
    // Where the session is this very requester, passing the answer on would hand it back to the
    // same object.
    if (!Session || Session == static_cast<TBaseDataCMM*>(this) || IsFailureAnswer(response.Event)) return false;
    return Session->ProcessNotification(response);
}

}  // namespace kx
