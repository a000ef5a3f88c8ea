/*
 * Connects client sessions to the connection pool and keeps the state that belongs to each
 * session. Commands arrive through the route table or the daemon's callbacks, pass the checks in
 * Queue and go to the pool; results return through the pool's callbacks and are posted to the
 * session, where SendResult turns them into replies. An epoch number taken at posting time lets
 * results of dropped work be discarded. The per-session states sit in a map looked up under a
 * lock, and the transaction methods use them to notice a transaction that ended with its database
 * connection.
 */
#include "common/logging/class_name.h"
#include "server/runtime/routing/server_commands.h"

#include <asio/post.hpp>

#include <filesystem>

#include "common/files/folders.h"
#include "server/db/db_library.h"
#include "server/platform/platform.h"
#include "server/runtime/daemon/client_session.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/routing/queued_routes.h"
#include "server/runtime/daemon/tcp_daemon.h"

namespace kx {
namespace {

// The pool handles a session as an opaque const pointer; Queue passes the address of a
// TWSClientInstance, which makes the cast back valid. The session must still be alive. Where that
// is not certain, DeliverResult and KeyFailed go through FindClient instead.
TWSClientInstance& SessionOf(TPoolSession session) {
    return *static_cast<TWSClientInstance*>(const_cast<void*>(session));
}

// Replies whose result stream is the whole answer.
bool IsMfStreamReply(std::string_view name) {
    // The comparison is exact, including case. For these names SendResult sends the stream alone
    // and leaves ReplyText out.
    return name == "getObjectPreview" || name == "InlineReport" || name == "querySetParams" ||
           name == "queryExecute" || name == "classPreview";
}

// These streams are sent with an empty name, so the client has only the request id to match them
// by.
bool IsUnnamedStreamReply(std::string_view name) {
    return name == "sqlSelect" || name == "sqlSelectAsTXT" || name == "sqlSelectParams" ||
           name == "querySetParamsS" || name == "queryExecuteS";
}

// Decides the log level of a delivered result and nothing else. The search is case sensitive and
// finds the word anywhere in the name, so loginFail counts as a failure while a name with a
// lower-case fail does not.
bool IsFailureName(std::string_view name) {
    return name == "commandFail" || name == "commandException" || name.find("Fail") != std::string_view::npos ||
           name.find("Except") != std::string_view::npos;
}

}  // namespace

TServerCommands::TServerCommands(TTcpDaemon& daemon, TConnPool::TLimits limits) : daemon_(daemon) {
    // The provider library ships with the executable, also when the program
    // folder of the settings is elsewhere (KX_PROGRAM_DIR, an installation).
    if (ProviderFolder().empty()) SetProviderFolder(GetLibraryFolder());
    // The pool has to exist before the routes and callbacks below are installed, since they use
    // pool_ when a command comes in.
    pool_ = std::make_unique<TConnPool>(daemon.IoContext(), *this, limits);
    AddRoutes(daemon.Routes());
    // These callbacks capture this and live in the daemon, so the destructor has to clear them
    // before the object goes away.
    daemon.QueueCommand = [this](TWSClientInstance& s, const std::string& name, const std::string& requestId,
                                 std::string* data, const std::string& params) {
        Queue(s, name, requestId, data, params);
    };
    daemon.CancelClient = [this](TWSClientInstance& s) { CancelClient(s); };
    daemon.LogoutClient = [this](TWSClientInstance& s) { Logout(s); };
    daemon.SetRuntimeOption = [this](TWSClientInstance& s, const std::string& name, const std::string& value) {
        pool_->SetRTMOption(&s, name, value);
    };
}

TServerCommands::~TServerCommands() {
    // No session may run a command of these any more.
    daemon_.JoinSessions();
    // Cleared once the sessions are joined and while the pool still exists, because the callbacks
    // lead into pool_.
    daemon_.QueueCommand = nullptr;
    daemon_.CancelClient = nullptr;
    daemon_.LogoutClient = nullptr;
    daemon_.SetRuntimeOption = nullptr;
    // The pool goes before the session states: its callbacks, ConnParams for one, look up entries
    // in sessions_.
    pool_.reset();
    sessions_.clear();
}

void TServerCommands::AddRoutes(TCommandRoutes& routes) {
    // The queued routes end in the same Queue as the daemon's QueueCommand callback, so the login
    // and pool failure checks apply to both.
    AddQueuedRoutes(routes, [this](TWSClientInstance& s, const std::string& name, const std::string& requestId,
                                   const std::string* data, const std::string& params) {
        Queue(s, name, requestId, data, params);
    });
    AddDaemonCommands(routes);
    AddSqlRoutes(routes);
    AddPlatformCommands(routes);
    AddSecurityCommands(routes);
    AddRecordInfoCommands(routes);
    AddStoreCardCommands(routes);
    AddTypeLibCommands(routes);
    AddDbsScriptCommands(routes);
    AddPostFormCommands(routes);
    AddObjectWritesCommands(routes);
    AddShortcutAndTspCommands(routes);
}

// The lock covers the lookup only and the pointer is used after it is released. It is good for as
// long as the session's entry stays in the map, so it must not be kept across the removal of that
// entry.
TServerCommands::TSessionState* TServerCommands::State(const TWSClientInstance& session) {
    std::lock_guard lock(sessionsLock_);
    const auto it = sessions_.find(&session);
    return it == sessions_.end() ? nullptr : &it->second;
}

// Null covers two cases: the session has no entry, or its entry holds no platform.
TPlatform* TServerCommands::SessionPlatform(const TWSClientInstance& session) const {
    std::lock_guard lock(sessionsLock_);
    const auto it = sessions_.find(&session);
    return it == sessions_.end() ? nullptr : it->second.Platform.get();
}

void TServerCommands::Queue(TWSClientInstance& session, const std::string& name, const std::string& requestId,
                            const std::string* data, const std::string& params) {
    // A session that has not logged in has no database to connect to: a
    // command that passed the gate without a handler is unknown to it.
    if (!session.IsLoggedIn()) {
        session.SendReply("commandFail", "UnknownCommand: \"" + name + "\"", requestId);
        return;
    }
    // A logout waits right behind: what it would drop from the pool at once
    // does not go there (a write that has not started is not run).
    if (session.EndingAhead()) return;
    // Read after the pool gave up on the session and before its close: the
    // pool holds nothing of it any more, so the answer is in order.
    if (const TSessionState* state = State(session); state != nullptr && !state->PoolFailure.empty()) {
        // The text stored by SendResult at the failed pool login is the answer here, so the client
        // learns the cause instead of waiting for a worker.
        session.SendReply("commandFail", state->PoolFailure, requestId);
        return;
    }
    // Announced before the request is added, since a worker on another thread may finish it before
    // AddRequest returns. PooledAnswerCame is the counterpart. The early returns above come first,
    // so a command that was not queued leaves no awaited answer behind.
    session.AwaitPooledAnswer();
    pool_->AddRequest(&session, name, requestId, data, params);
}

// The order matters. TransactionLost recognises a loss by the dropped connection; if the platform
// were renewed first, the connection would be up with no transaction on it, which looks like one
// the client had ended itself, and the loss would go unreported.
TPlatform& TServerCommands::RequirePlatform(const TWSClientInstance& session) {
    TPlatform* platform = SessionPlatform(session);
    if (platform == nullptr) throw EKxError("The session is not logged in");
    if (TransactionLost(session)) throw ESessionRefusal(LostTransactionText(session, false));
    RenewLostPlatform(session, *platform);
    return *platform;
}

// Detects the loss on demand by comparing the recorded transaction with the state of the
// connection. Once found, the loss stays recorded until EndLostTransaction resets it, even if the
// connection is back by then.
bool TServerCommands::TransactionLost(const TWSClientInstance& session) {
    TSessionState* state = State(session);
    if (state == nullptr || !state->Transaction.Open) return false;
    if (state->Transaction.Lost) return true;
    TPlatform* platform = state->Platform.get();
    if (platform != nullptr && platform->Database->IsOpen() && platform->Database->GetConnected()) {
        // Ended otherwise than by the client's commit or rollback (a
        // statement of its own): nothing is lost.
        if (!platform->InTransaction()) state->Transaction.Open = false;
        return false;
    }
    // Set before the journal line is written, so later calls return at the check above and the
    // loss is journalled once.
    state->Transaction.Lost = true;
    // The platform forgets the id, but Transaction.Id keeps it for the messages and for the
    // comparison in TransactionOwner.
    if (platform != nullptr) platform->TransactionID.clear();
    daemon_.WriteClientLog(LostTransactionText(session, true), log_level::Error,
                           const_cast<TWSClientInstance*>(&session), journal_kind::Sql);
    return true;
}

// With id 7 and ended true the text is: Transaction 7 was lost with the connection to the
// database: nothing of it is written. With ended false it goes on to say which commands end the
// transaction. An empty id is left out together with its space.
std::string TServerCommands::LostTransactionText(const TWSClientInstance& session, bool ended) {
    const TSessionState* state = State(session);
    const std::string id = state != nullptr ? state->Transaction.Id : std::string();
    std::string text = "Transaction " + (id.empty() ? std::string() : id + " ") +
                       "was lost with the connection to the database: nothing of it is written";
    return ended ? text + "." : text + "; end it with commitTransaction or rollbackTransaction.";
}

// True means that the client has been answered and the lost transaction is closed, so the caller
// must not go on to a real commit or rollback.
bool TServerCommands::EndLostTransaction(TWSClientInstance& session, std::string_view replyName,
                                         const std::string& requestId) {
    if (!TransactionLost(session)) return false;
    session.SendReply(replyName, LostTransactionText(session, true), requestId);
    // Reset only after the reply, because LostTransactionText reads the id from this state.
    if (TSessionState* state = State(session)) state->Transaction = {};
    daemon_.WriteClientLog(std::string(replyName), log_level::Security, &session, journal_kind::Sql);
    return true;
}

void TServerCommands::ReplyTransactionFailure(TWSClientInstance& session, std::string_view failName,
                                              const std::string& error, const std::string& requestId) {
    // A loss takes precedence over the error at hand: the client gets commandFail with the
    // explanation instead of the command's own failure name.
    if (TransactionLost(session)) session.SendReply(kCommandFail, LostTransactionText(session, false), requestId);
    else session.SendReply(failName, error, requestId);
}

// Null means that no transaction is open, which is not an error; a lost one throws instead.
TPlatform* TServerCommands::OpenTransaction(const TWSClientInstance& session) {
    if (TransactionLost(session)) throw ESessionRefusal(LostTransactionText(session, false));
    TPlatform* platform = SessionPlatform(session);
    return platform != nullptr && platform->InTransaction() ? platform : nullptr;
}

TPlatform* TServerCommands::TransactionOwner(const TWSClientInstance& session, const std::string& requestId) {
    if (TransactionLost(session)) {
        const TSessionState* state = State(session);
        // The platform's own id has been cleared by now, so the recorded one is compared. Only a
        // request carrying the lost transaction's id is refused; others get null and count as
        // outside it.
        if (state != nullptr && state->Transaction.Id == requestId)
            throw ESessionRefusal(LostTransactionText(session, false));
        return nullptr;
    }
    TPlatform* platform = SessionPlatform(session);
    if (platform == nullptr || !platform->InTransaction()) return nullptr;
    // An empty request id owns nothing; without this test it would match a transaction whose id is
    // empty too.
    return !requestId.empty() && platform->TransactionID == requestId ? platform : nullptr;
}

void TServerCommands::CancelClient(TWSClientInstance& session) {
    std::string progress;
    pool_->CancelClient(&session, progress);
    // The requests dropped from the pool will not be answered, so the waits begun by
    // AwaitPooledAnswer are ended here.
    if (session.RunsHere()) session.PooledAnswersDropped();
}

// ---- the pool's view of the sessions ---------------------------------------------------

StringList TServerCommands::ConnParams(TPoolSession s) {
    TWSClientInstance& session = SessionOf(s);
    const TConnLoginRec& rec = session.LoginRec;
    const TSessionState* state = State(session);
    // Plain name=value pairs with flags written as 1 or 0. A session without a state still gets a
    // list, with ClientUFD=0.
    StringList params = {
        "ClientUFD=" + std::to_string(state ? state->UFD : 0),
        std::string("GUI=") + (session.GuiActive() ? "1" : "0"),
        std::string("CompressedStreams=") + (session.CompressedStreams() ? "1" : "0"),
        "Alias=" + rec.Alias,
        "Database=" + rec.Database,
        "UserName=" + rec.UserName,
        "Password=" + rec.Password,
        "Role=" + rec.Role,
        "CharSet=" + rec.CharSet,
        std::string("CommonDatabase=") + (rec.CommonDatabase ? "1" : "0"),
    };
    // Without a platform these two pairs are left out altogether, not sent empty.
    if (state != nullptr && state->Platform) {
        params.push_back("ExpectedDBVersion=" + state->DBVersion);
        params.push_back("ServerVersion=" + state->Platform->ServerVersion);
    }
    params.push_back("SessionID=" + std::to_string(session.SessionID()));
    params.push_back("Server.LogPath=" + daemon_.JournalBase());
    return params;
}

std::string TServerCommands::PoolKeyOf(TPoolSession s) {
    const TConnLoginRec& rec = SessionOf(s).LoginRec;
    return PoolKey(s, rec.Alias, rec.Database, rec.UserName);
}

// The counters live in the session; these calls let the pool number requests and track their
// delivery without knowing the session's type.
int64_t TServerCommands::NextRequestNumber(TPoolSession s) { return SessionOf(s).NextRequestNumber(); }
int64_t TServerCommands::LastDeliveredNumber(TPoolSession s) { return SessionOf(s).LastDeliveredNumber(); }
void TServerCommands::AdvanceDelivered(TPoolSession s) { SessionOf(s).AdvanceDelivered(); }
uint32_t TServerCommands::LastReceiveTick(TPoolSession s) { return SessionOf(s).Data().LastReceiveTick; }

std::shared_ptr<TThrBaseDMWorker> TServerCommands::CreateWorker(StringList params, TPostToOwner post) {
    return std::make_shared<TThrDMWorker>(std::move(post), std::move(params));
}

// Under the pool's lock, on a worker's or a session's thread: the result
// goes to the session's own thread, behind the ones delivered before it.
void TServerCommands::DeliverResult(TConnRequest& request, int kind) {
    // FindClient is given the bare pointer and nothing is read through it first, because the
    // session may have ended while the worker was busy.
    const TTcpDaemon::TSession session =
        daemon_.FindClient(static_cast<const TWSClientInstance*>(request.Session));
    // A connection made without a command has nothing to tell the client when it succeeds; only
    // its failure goes on.
    if (session == nullptr || (request.ConnectOnly && kind != kPoolFailure)) return;
    // Moved into a shared object so that the posted work owns the result after the pool's request
    // is gone.
    auto result = std::make_shared<TConnRequest>(std::move(request));
    // The epoch is captured now, at posting time. Read when the work runs, it would match the
    // current one every time and the check in SendResult would have no effect.
    session->Deliver([this, session, result, kind, epoch = session->PoolEpoch()] {
        // Runs even when SendResult then drops the result, since the wait is over either way.
        if (!result->ConnectOnly) session->PooledAnswerCame();
        SendResult(*session, *result, kind, epoch);
    });
}

// Raising the epoch makes results posted earlier fail the check in SendResult: one posted at epoch
// 4 is not sent once the session is at 5.
void TServerCommands::SessionCancelled(TPoolSession s) {
    // The session itself is cancelling on its thread, or the daemon for it:
    // the pointer is alive.
    static_cast<TWSClientInstance*>(const_cast<void*>(s))->NextPoolEpoch();
}

void TServerCommands::UndeliveredDropped(TPoolSession s) {
    static_cast<TWSClientInstance*>(const_cast<void*>(s))->SkipUndelivered();
}

void TServerCommands::KeyFailed(TPoolSession s) {
    const TTcpDaemon::TSession session = daemon_.FindClient(static_cast<const TWSClientInstance*>(s));
    // Behind the failures of the requests that waited for the connection
    // and the login failure: the session is logged out and stays, to log in
    // again once the database lets it.
    if (session != nullptr)
        session->Deliver([this, session] {
            // Tested when the work runs, not when it is posted, because the client may have logged
            // out in between.
            if (session->IsLoggedIn()) Logout(*session, false);
        });
}

// Picks the form of the answer from the reply name and the stream, and the first matching branch
// wins. Results of an old epoch or for a closed connection end here without a reply or a log line.
void TServerCommands::SendResult(TWSClientInstance& s, TConnRequest& request, int kind, uint64_t epoch) {
    TWSClientInstance* session = &s;
    // A result of work the pool dropped since (a logout) is not sent.
    if (epoch != session->PoolEpoch()) return;
    if (!session->Connected()) return;
    try {
        const auto kindOf = static_cast<TStreamKind>(request.StreamKind);
        if (kind == kPoolFailure && request.ConnectOnly) {
            daemon_.WriteServerLog("THR_POOL_LOGIN_FAIL" + TTcpDaemon::UserAndAddress(*session), log_level::Error);
            session->SendReply("loginFail", "THR_POOL_LOGIN_FAIL", "");
            // The loginFail reply carries only a fixed code. The detailed text is kept here, and
            // Queue answers the session's later commands with it.
            if (TSessionState* state = State(*session)) state->PoolFailure = request.ReplyText;
            return;
        }
        if (request.ConnectOnly) return;
        const std::string& name = request.ReplyName;
        // Tested before the stream names: a failure carries its message in ReplyText, and a name
        // such as InlineReport would otherwise be sent as a stream without that message.
        if (kind == kPoolFailure) {
            session->SendReply(name, request.ReplyText, request.RequestId);
        } else if (IsMfStreamReply(name)) {
            session->SendMfStream(request.ResultStream, request.RequestId, "");
        } else if (name == "mfStream_tsp") {
            session->SendMfStream(request.ResultStream, request.RequestId, "tsp 1");
        } else if (IsUnnamedStreamReply(name)) {
            session->SendStream(request.ResultStream, "", kindOf, request.RequestId);
        } else if (!request.ResultStream.empty()) {
            // A reply text is appended to the stream name after a space, so the name getClass with
            // the text abc becomes getClass abc.
            session->SendStream(request.ResultStream, request.ReplyText.empty() ? name : name + " " + request.ReplyText,
                                kindOf, request.RequestId);
        } else {
            // Reached when the result stream is empty. The names handled further up do not come
            // here: they are sent as a stream even when it is empty.
            session->SendReply(name, request.ReplyText, request.RequestId);
        }
        // The warning follows the answer under the same request id; a pool failure sends none.
        if (kind != kPoolFailure && !request.Warning.empty())
            session->SendReply("commandWarning", request.Warning, request.RequestId);
        // Logged after sending, so an entry here means that the send calls returned without an
        // exception.
        daemon_.WriteClientLog(GetRequestLogText(request),
                               IsFailureName(name) ? log_level::Warning : log_level::Info, session,
                               journal_kind::Request);
    } catch (const std::exception& e) {
        daemon_.WriteServerLog("SEND_EXCEPTION " + ClassNameOfObject(e) + "> " + e.what(), log_level::Error);
        // Part of the answer may already be on its way when sending throws, so the connection is
        // closed and no further reply is tried.
        session->Close();
    }
}

}  // namespace kx
