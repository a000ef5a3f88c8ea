#pragma once
// The connection pool: per client session a set of database connections,
// each owned by one worker thread. Requests of a session are queued, its
// connections opened on demand and balanced between sessions by their share
// of the queue; a request runs on an idle connection of its own session and
// its result goes back to the session in the order of the session's
// requests. Idle connections are trimmed after a quiet period; a session
// that goes takes all its work with it.
//
// Each session's part of the bookkeeping (its requests, connections and
// undelivered results) has a lock of its own (TSessionWork), taken by the
// session's thread (requests), its workers (their reports run on the
// worker's own thread: a finished worker collects its result, hands it to
// its session and takes the next queued request of its key at once) and
// the manager. The manager's lock guards what concerns all sessions — the
// connections asked for, their creation, balancing and trimming — and is
// taken before a session's lock, never while one is held; a request or a
// report that needs the manager (no connection of its key yet, a failed
// login) takes it after letting its session's lock go. No database call
// and no socket write happens under either: results go to the host, which
// hands them to the session's own thread.
#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/text/param_list.h"
#include "server/runtime/pool/after_unlock.h"
#include "server/runtime/pool/dm_worker.h"
#include "server/runtime/pool/pool_balance.h"
#include "server/runtime/pool/session_work.h"
#include "server/runtime/pool/thr_linked_list.h"

namespace kx {

// Ticks (ms) of a request's way through the pool; 0 = not set.
struct TLogTimes {
    uint32_t Received = 0;
    uint32_t Queued = 0;
    uint32_t Given = 0;
    uint32_t Finished = 0;
    uint32_t SendingStarted = 0;
    uint32_t SendingEnded = 0;
};

using TPoolSession = const void*;

struct TConnRequest {
    TLogTimes Times;
    bool ConnectOnly = false;
    TPoolSession Session = nullptr;
    std::string Key;
    StringList ConnParams;  // of connect-only requests
    std::string Command;
    std::string Params;
    std::shared_ptr<const std::string> Data;
    std::string RequestId;
    bool Failed = false;
    std::string ReplyName;
    std::string ReplyText;
    std::string Warning;  // commandWarning after a success, when not empty
    std::string ResultStream;
    uint8_t StreamKind = 0;
    int64_t Sequence = -1;
    TListSlot* Slot = nullptr;
};

// Result kinds handed to the host.
inline constexpr int kPoolResult = 2;
inline constexpr int kPoolFailure = 3;

// What the pool needs of its owner (the daemon) and of the client sessions.
class TPoolHost {
public:
    virtual ~TPoolHost() = default;
    // The connection parameters of a session's requests (Alias, Database,
    // UserName, Password, ...).
    virtual StringList ConnParams(TPoolSession session) = 0;
    // PoolKey of the session's connection parameters; a host may answer it
    // without building them (it is asked for every request).
    virtual std::string PoolKeyOf(TPoolSession session);
    virtual int64_t NextRequestNumber(TPoolSession session) = 0;
    virtual int64_t LastDeliveredNumber(TPoolSession session) = 0;
    virtual void AdvanceDelivered(TPoolSession session) = 0;
    virtual uint32_t LastReceiveTick(TPoolSession session) = 0;
    // A result (kPoolResult) or failure (kPoolFailure) for the session; a
    // failed connect-only request means its session could not log in.
    // Called under the session's lock in the pool, on any thread: the host
    // takes what it needs of the request and hands it to the session's thread.
    virtual void DeliverResult(TConnRequest& request, int kind) = 0;
    // The session's work is being dropped (under the pool's locks): what was
    // delivered before and has not reached the session yet is stale.
    virtual void SessionCancelled(TPoolSession) {}
    // Requests of the session were dropped without an answer (under the
    // session's lock in the pool): its later results follow the last one
    // it asked for, not the dropped ones.
    virtual void UndeliveredDropped(TPoolSession) {}
    // The session's connections could not log in: every request that
    // waited for them has been delivered as failed, then the login failure
    // (under the pool's locks).
    virtual void KeyFailed(TPoolSession) {}
    virtual std::shared_ptr<TThrBaseDMWorker> CreateWorker(StringList params, TPostToOwner post) = 0;
};

// "session" + Alias + Database (left out when equal to Alias) + UserName.
std::string PoolKey(TPoolSession session, const StringList& params);
std::string PoolKey(TPoolSession session, std::string_view alias, std::string_view database,
                    std::string_view userName);
// The request's line for a journal: sequence;in-out sizes;durations;command
// and parameters, with password values masked.
std::string GetRequestLogText(const TConnRequest& request);
// The parameter text with the value of every password pair replaced by "***".
std::string MaskPasswords(std::string_view params);

class TConnPool {
public:
    using TClock = std::function<int64_t()>;  // milliseconds, monotonic

    struct TLimits {
        size_t MaxQueued = 100000;       // a request beyond this is refused
        int MaxPreparing = 10;           // connections opening at once
        int MaxRunningForNew = 10;       // new connections only below this many running
        int MaxRunningForDispatch = 9;   // while connections wait or open, dispatch below this many running
        int64_t IdleTrimMs = 600000;     // quiet period before trimming
        int64_t TimerPeriodMs = 1000;    // the idle timer's poll (0: no timer, tests call TimerPass)
        // Connections of all sessions together beyond which balancing adds
        // none to a key that has one: each is a database attachment of its
        // own (megabytes), and a session's first connection is never held back.
        int MaxConnections = kPoolConnectionBudget;
    };

    struct TCounts {
        int Items = 0;
        int Idle = 0;  // open and waiting for a request
        int Preparing = 0;
        int Connect = 0;
        int Request = 0;
        int Running = 0;
        int Result = 0;
    };

    TConnPool(asio::io_context& io, TPoolHost& host, TLimits limits, TClock clock = {});
    TConnPool(asio::io_context& io, TPoolHost& host) : TConnPool(io, host, TLimits{}) {}
    ~TConnPool();
    TConnPool(const TConnPool&) = delete;
    TConnPool& operator=(const TConnPool&) = delete;

    // Queues a command; false when refused (queue full): the request is then
    // answered commandFail in its turn, so later replies are not held back.
    bool AddRequest(TPoolSession session, const std::string& command, const std::string& requestId,
                    const std::string* data, const std::string& params);
    // Asks for n more connections of the session (after login: 1).
    bool AddConnectRequests(TPoolSession session, int n);
    // A run-time option (GUI, CompressedStreams) for the session's waiting
    // and open connections.
    void SetRTMOption(TPoolSession session, const std::string& name, const std::string& value);
    // Everything of a session that has gone: waiting connections, queued,
    // running and undelivered requests, its connections (their workers end
    // after their current command). progress ends as "7".
    bool CancelClient(TPoolSession session, std::string& progress);

    // One pass of the idle timer: after the quiet period, keys with more than
    // one connection give some idle ones up.
    void TimerPass();

    // The state of the pool (all sessions, or one).
    TCounts Counts(TPoolSession session = nullptr) const;
    // Connections per key.
    std::map<std::string, int> ConnectionsPerKey() const;

    // What the workers' reports and the manager's posted passes hold of the
    // pool: the manager's lock and, while the pool lives, the pool itself.
    struct TShared {
        TAdaptiveMutex Lock;
        std::atomic<TConnPool*> Pool{nullptr};
    };

private:
    using TItemPtr = std::shared_ptr<TConnPoolItem>;
    using TWorkPtr = std::shared_ptr<TSessionWork>;
    using TGuard = TLockWakingAfter;

    std::unique_ptr<TConnRequest> NewRequest(TPoolSession session, bool connectOnly);
    std::unique_ptr<TConnRequest> CloneConnect(const TSessionWork& work, const std::string& key);
    // The session's work, made when it has none; FindWork: nullptr then.
    TWorkPtr WorkOf(TPoolSession session);
    TWorkPtr FindWork(TPoolSession session) const;
    std::vector<TWorkPtr> Works() const;
    // Under the session's lock: queued, or answered at once when refused.
    bool Queue(TSessionWork& work, std::unique_ptr<TConnRequest> request);
    // Under the manager's lock: the connection a request of a key without
    // one asks for, up to the pool's limit (a session always gets one).
    void AskForConnection(TSessionWork& work, const std::string& key);
    void AddConnect(std::unique_ptr<TConnRequest> connect);
    void DropConnects(const std::function<bool(const TConnRequest&)>& which);
    void WakeManager();
    void ManagerPass();
    void CreateWaitingDbConns();
    void AddItem(const TWorkPtr& work, std::unique_ptr<TConnRequest> connect);
    void PreparePoolDbs();
    int Balance();  // connect-only requests added
    void ProcessRequests(int maxRunning);  // dispatches while fewer than maxRunning run
    // Hands the queued requests of a key to its idle connections, as the
    // manager's pass would; false when it leaves work for the manager.
    // added: the request just queued, when the caller has one.
    bool DispatchKey(TSessionWork& work, const std::string& key, TConnRequest* added = nullptr);
    int DispatchLimit() const;
    bool Opening() const;
    bool Busy() const;
    bool Dispatch(TSessionWork& work, TConnPoolItem& item, TConnRequest* request, int maxRunning);
    void TrimIdle();
    void DeliverResults(TSessionWork& work);
    void Deliver(TConnRequest* request);
    void OnItemFinished(TSessionWork& work, const TItemPtr& item);
    // false when the report is a failed login, for FailKey.
    bool OnItemError(TSessionWork& work, const TItemPtr& item, const std::string& text);
    void CollectResult(TSessionWork& work, TConnPoolItem& item, bool failed, const std::string& text);
    void FailKey(TSessionWork& work, const TItemPtr& item, const std::string& text);
    int ConnectsOf(const std::string& key);
    void RemoveItem(TSessionWork& work, const TItemPtr& item);
    void StartTimer();
    int64_t Now() const;
    uint32_t Tick() const;

    asio::io_context& io_;
    TPoolHost& host_;
    TLimits limits_;
    TClock clock_;
    std::shared_ptr<TPoolTotals> totals_ = std::make_shared<TPoolTotals>();
    mutable std::shared_mutex worksLock_;  // taken last, for the map only
    std::unordered_map<TPoolSession, TWorkPtr> works_;
    TLinkedList connect_{"Connect", 65535};
    std::atomic<bool> passPosted_{false};
    std::atomic<int64_t> lastActivity_{0};
    asio::steady_timer timer_;
    bool timerRunning_ = false;
    std::shared_ptr<TShared> shared_;
};

}  // namespace kx
