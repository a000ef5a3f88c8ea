/*
 * Takes a session's commands in, hands them to its connections and gives the answers back in the
 * order of their numbers. AddRequest numbers and queues a command under the session's lock and
 * tries an idle connection at once; failing that, it lets the lock go, takes the manager's lock to
 * ask for a connection, and wakes the manager. Results leave through DeliverResults and Deliver,
 * which frees the request. CancelClient and the destructor take work apart, marking connections as
 * cancelled so that late reports from their workers are ignored. Counters in totals_ cover all
 * sessions and can be read without a session's lock.
 */
#include "server/runtime/pool/conn_pool.h"

#include <chrono>
#include <vector>

#include "common/text/text_case.h"
#include "server/runtime/pool/pool_items.h"

namespace kx {

namespace {

// A tick of 0 means the step was not reached, so the span reads "0". The subtraction is signed and
// 64 bits wide: 1000 to 1250 gives "250", and ticks in reverse order give a negative number rather
// than a huge one.
std::string Duration(uint32_t from, uint32_t to) {
    if (from == 0 || to == 0) return "0";
    return std::to_string(static_cast<int64_t>(to) - static_cast<int64_t>(from));
}

}  // namespace

// The session's address in decimal starts the key, so it holds only while that session object
// lives. A session at 4096 with alias "main", database "main" and user "ann" gives "4096mainann";
// with database "arch" it gives "4096mainarchann".
std::string PoolKey(TPoolSession session, std::string_view alias, std::string_view database,
                    std::string_view userName) {
    std::string key = std::to_string(reinterpret_cast<uintptr_t>(session));
    key += alias;
    if (database != alias) key += database;
    key += userName;
    return key;
}

std::string PoolKey(TPoolSession session, const StringList& params) {
    return PoolKey(session, ParamValue(params, "Alias"), ParamValue(params, "Database"),
                   ParamValue(params, "UserName"));
}

std::string TPoolHost::PoolKeyOf(TPoolSession session) { return PoolKey(session, ConnParams(session)); }

std::string MaskPasswords(std::string_view params) {
    static constexpr std::string_view kName = "password=";
    std::string out;
    size_t pos = 0;
    while (pos < params.size()) {
        size_t hit = std::string_view::npos;
        for (size_t i = pos; i + kName.size() <= params.size(); ++i) {
            if (SameTextAscii(params.substr(i, kName.size()), kName)) {
                hit = i;
                break;
            }
        }
        // No further password: the rest of the text from pos is copied after the loop.
        if (hit == std::string_view::npos) break;
        const size_t valueStart = hit + kName.size();
        size_t valueEnd = valueStart;
        while (valueEnd < params.size() && params[valueEnd] != ',' && params[valueEnd] != '"') ++valueEnd;
        // The name is copied from the input, so its spelling stays: "a=1,password=xy,b=2" becomes
        // "a=1,password=***,b=2". An empty value gets the stars too.
        out.append(params.substr(pos, valueStart - pos));
        out += "***";
        // Goes on at the comma or quote itself, which is then copied with the next piece.
        pos = valueEnd;
    }
    out.append(params.substr(pos));
    return out;
}

// Written for every answered request: built in one string.
std::string GetRequestLogText(const TConnRequest& request) {
    const TLogTimes& t = request.Times;
    // For this one command the journal shows the reply text in place of the parameters.
    const std::string& params = request.Command == "getObjectsSheet" ? request.ReplyText : request.Params;
    std::string line = std::to_string(request.Sequence);
    line.reserve(line.size() + request.Command.size() + params.size() + 48);
    line += ';';
    // Without data nothing stands before the dash: request 7 with a result of 120 bytes starts
    // "7;-120;", while empty data gives "7;0-120;".
    if (request.Data) line += std::to_string(request.Data->size());
    line += '-';
    line += std::to_string(request.ResultStream.size());
    line += ';';
    line += Duration(t.Received, t.Queued);
    line += '-';
    line += Duration(t.Given, t.Finished);
    line += '-';
    line += Duration(t.SendingStarted, t.SendingEnded);
    line += ';';
    line += request.Command;
    line += ' ';
    line += MaskPasswords(params);
    return line;
}

TConnPool::TConnPool(asio::io_context& io, TPoolHost& host, TLimits limits, TClock clock)
    : io_(io), host_(host), limits_(limits), clock_(std::move(clock)), timer_(io), shared_(std::make_shared<TShared>()) {
    // Posted passes and worker reports hold shared_, not the pool, so they can still look here
    // after the pool has gone.
    shared_->Pool = this;
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    // Needs clock_ to be set. The quiet period counts from here, so a new pool does not look long
    // idle to the first trimming.
    lastActivity_ = Now();
}

TConnPool::~TConnPool() {
    // Keeps the connections alive beyond the locks. A worker's last report takes its session's
    // lock, and a failed login the manager's too, so waiting for a worker while holding them could
    // deadlock.
    std::vector<TItemPtr> items;
    {
        TGuard lock(shared_->Lock);
        // From here on a manager's pass or timer call that gets the lock finds no pool and
        // returns.
        shared_->Pool = nullptr;
        timer_.cancel();
        for (const TWorkPtr& work : Works()) {
            TGuard own(work->Lock);
            for (auto& [key, item] : work->Items) {
                item->Cancelled = true;
                item->Worker->Shutdown();
                items.push_back(item);
            }
            work->Items.clear();
        }
    }
    // Connections close before the pool goes: a worker ends after its
    // current command.
    for (const TItemPtr& item : items) item->Worker->WaitForEnd();
    // The list holds plain pointers that it owns, so connect requests still waiting are freed by
    // hand.
    connect_.ForEach([&](void* r, TListSlot*) {
        delete static_cast<TConnRequest*>(r);
        return true;
    });
}

int64_t TConnPool::Now() const { return clock_(); }

// Milliseconds cut to 32 bits, which wrap after about 49 days. A tick that falls on 0 becomes 1,
// since 0 means "not set" in TLogTimes.
uint32_t TConnPool::Tick() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const auto tick = static_cast<uint32_t>(ms.count());
    return tick == 0 ? 1 : tick;
}

// The caller gets a share of the work, which stays valid if CancelClient erases the map entry
// meanwhile. Whether it is Gone must be checked under the work's own lock.
TConnPool::TWorkPtr TConnPool::FindWork(TPoolSession session) const {
    std::shared_lock lock(worksLock_);
    const auto it = works_.find(session);
    return it == works_.end() ? nullptr : it->second;
}

TConnPool::TWorkPtr TConnPool::WorkOf(TPoolSession session) {
    if (TWorkPtr work = FindWork(session)) return work;
    std::unique_lock lock(worksLock_);
    TWorkPtr& work = works_[session];
    // Another thread may have made the entry between the shared lock of FindWork and this one; its
    // work is then used, not replaced.
    if (!work) work = std::make_shared<TSessionWork>(session, totals_);
    return work;
}

// A snapshot, so that callers can lock one session after another with worksLock_ let go. A session
// cancelled since is still in it, but with no connections left.
std::vector<TConnPool::TWorkPtr> TConnPool::Works() const {
    std::shared_lock lock(worksLock_);
    std::vector<TWorkPtr> works;
    works.reserve(works_.size());
    for (const auto& [session, work] : works_) works.push_back(work);
    return works;
}

bool TConnPool::Opening() const { return totals_->Unopened.load() > 0 || connect_.Count() > 0; }

// Open connections without work do not count, so the quiet period before trimming can run out
// while they exist.
bool TConnPool::Busy() const {
    return connect_.Count() + totals_->Requests.load() + totals_->Results.load() + totals_->Running.load() > 0;
}

// While connections wait or open, dispatching stops below the limit for new
// connections (see ManagerPass).
int TConnPool::DispatchLimit() const { return Opening() ? limits_.MaxRunningForDispatch : kNoRunningLimit; }

// ---- requests ----------------------------------------------------------------------

std::unique_ptr<TConnRequest> TConnPool::NewRequest(TPoolSession session, bool connectOnly) {
    auto request = std::make_unique<TConnRequest>();
    request->Session = session;
    request->ConnectOnly = connectOnly;
    // Only a connect request carries the parameters, as its connection is opened from them. The
    // key comes from the same list, so the two agree. Other requests need just the key, which the
    // host may answer more cheaply.
    if (connectOnly) {
        request->ConnParams = host_.ConnParams(session);
        request->Key = PoolKey(session, request->ConnParams);
    } else {
        request->Key = host_.PoolKeyOf(session);
    }
    return request;
}

// Off the session's thread the session is not asked: its connection
// parameters were taken when it first asked.
std::unique_ptr<TConnRequest> TConnPool::CloneConnect(const TSessionWork& work, const std::string& key) {
    auto clone = std::make_unique<TConnRequest>();
    clone->Session = work.Session;
    clone->ConnectOnly = true;
    clone->Key = key;
    const auto it = work.Params.find(key);
    if (it != work.Params.end()) clone->ConnParams = it->second;
    return clone;
}

// The list owns the request from here, until DropConnects or the destructor deletes it or
// CreateWaitingDbConns takes it back.
void TConnPool::AddConnect(std::unique_ptr<TConnRequest> connect) {
    TConnRequest* added = connect.release();
    added->Slot = connect_.Add(added);
}

void TConnPool::DropConnects(const std::function<bool(const TConnRequest&)>& which) {
    connect_.ForEach([&](void* r, TListSlot* slot) {
        if (!which(*static_cast<TConnRequest*>(r))) return true;
        TListSlot* own = slot;
        connect_.Remove(r, own);
        delete static_cast<TConnRequest*>(r);
        return true;
    });
}

int TConnPool::ConnectsOf(const std::string& key) {
    int n = 0;
    connect_.ForEach([&](void* r, TListSlot*) {
        if (static_cast<TConnRequest*>(r)->Key == key) ++n;
        return true;
    });
    return n;
}

void TConnPool::AskForConnection(TSessionWork& work, const std::string& key) {
    // Every request before the session's first connection asks for one
    // more, up to the pool's limit (a session always gets one).
    if (work.HasItem(key)) return;
    const bool belowLimit = totals_->Items.load() + connect_.Count() < limits_.MaxConnections;
    // Connections that exist and those asked for both count: with a limit of 20, 18 existing and 2
    // waiting leave no room. A key without a waiting request still gets one then, but no second.
    if (belowLimit || ConnectsOf(key) == 0) AddConnect(CloneConnect(work, key));
}

bool TConnPool::AddRequest(TPoolSession session, const std::string& command, const std::string& requestId,
                           const std::string* data, const std::string& params) {
    // Made on the session's thread before the lock: what its worker waits
    // for is only the queueing.
    auto request = NewRequest(session, false);
    request->Command = command;
    request->Params = params;
    request->RequestId = requestId;
    // The worker gets a share of this copy, so the caller's data need not outlive the call.
    if (data != nullptr) request->Data = std::make_shared<const std::string>(*data);
    request->Times.Received = host_.LastReceiveTick(session);
    const std::string key = request->Key;
    // Still used after the move below, but only under the session's lock and only when accepted:
    // after that the request may already be delivered and deleted.
    TConnRequest* added = request.get();
    TWorkPtr work;
    bool accepted = false;
    bool dispatched = false;
    bool connected = false;
    for (;;) {
        work = WorkOf(session);
        TGuard lock(work->Lock);
        // CancelClient sets Gone and erases the map entry under this same lock, so the next turn's
        // WorkOf cannot find this work again.
        if (work->Gone) continue;  // cancelled a moment ago: a new one
        if (work->Params.find(key) == work->Params.end()) work->Params.emplace(key, host_.ConnParams(session));
        request->Times.Queued = Tick();
        // The number is taken under the same lock as the queueing, so numbers follow the queue's
        // order. A refused request has one too, and its failure fills that place in the replies.
        request->Sequence = host_.NextRequestNumber(session);
        lastActivity_ = Now();
        connected = work->HasItem(key);
        accepted = Queue(*work, std::move(request));
        // An idle connection of the session takes the request at once.
        if (accepted && connected) dispatched = DispatchKey(*work, key, added);
        // The refusal goes out now only if its number is next; otherwise it waits among the
        // results for the earlier replies.
        if (!accepted) DeliverResults(*work);
        break;
    }
    if (dispatched) return true;
    // One that waits asks for its connections now, as the manager's pass
    // would when none is being opened (the manager opens them).
    if (accepted && (!connected || !Opening())) {
        // The session's lock was let go above because the manager's must come first. In between
        // the session may have been cancelled, hence the second look at Gone.
        TGuard lock(shared_->Lock);
        if (!connected) {
            TGuard own(work->Lock);
            if (!work->Gone) AskForConnection(*work, key);
        }
        // Runs with the session's lock released, as Balance locks the sessions itself and the
        // mutex is not recursive. If a connection was just asked for, Opening is true and this is
        // skipped.
        if (!Opening()) Balance();
    }
    WakeManager();
    return accepted;
}

bool TConnPool::AddConnectRequests(TPoolSession session, int n) {
    TGuard lock(shared_->Lock);
    // No retry for Gone as in AddRequest: CancelClient needs the manager's lock, which is held
    // here.
    const TWorkPtr work = WorkOf(session);
    TGuard own(work->Lock);
    for (int i = 0; i < n; ++i) {
        auto request = NewRequest(session, true);
        work->Params.insert_or_assign(request->Key, request->ConnParams);
        // n is an upper bound: once the key has a connection nothing is added, and at the pool's
        // limit only one request can wait for it.
        AskForConnection(*work, request->Key);
    }
    WakeManager();
    return true;
}

bool TConnPool::Queue(TSessionWork& work, std::unique_ptr<TConnRequest> request) {
    // The limit applies to the queued requests of all sessions together, not to this session's
    // share.
    if (static_cast<size_t>(totals_->Requests.load()) >= limits_.MaxQueued) {
        // Refused, but answered in its turn so the session's later replies
        // are not held back behind it.
        TConnRequest* refused = request.release();
        refused->Failed = true;
        refused->ReplyName = "commandFail";
        refused->ReplyText = "Server is busy: the request queue is full";
        work.AddResult(refused);
        return false;
    }
    work.Queue(request.release());
    return true;
}

void TConnPool::SetRTMOption(TPoolSession session, const std::string& name, const std::string& value) {
    TGuard lock(shared_->Lock);
    const TWorkPtr work = WorkOf(session);
    TGuard own(work->Lock);
    // Taken afresh from the host, so that connections cloned later start from the session's
    // present parameters.
    work->Params.insert_or_assign(host_.PoolKeyOf(session), host_.ConnParams(session));
    connect_.ForEach([&](void* r, TListSlot*) {
        auto* request = static_cast<TConnRequest*>(r);
        if (request->Session == session) kx::SetParamValue(request->ConnParams, name, value);
        return true;
    });
    for (auto& [key, item] : work->Items) {
        // CreateWorker took the parameters by value, so the item's list and the worker's are
        // updated separately.
        kx::SetParamValue(item->Params, name, value);
        item->Worker->SetParamValue(name, value);
    }
}

bool TConnPool::CancelClient(TPoolSession session, std::string& progress) {
    TGuard lock(shared_->Lock);
    host_.SessionCancelled(session);
    progress = "1 2";
    // Done under the manager's lock and before the work is taken apart, so no pass can open a
    // connection for the session in between.
    DropConnects([session](const TConnRequest& connect) { return connect.Session == session; });
    if (const TWorkPtr work = FindWork(session)) {
        TGuard own(work->Lock);
        work->Gone = true;
        {
            // The map's lock is the last in the order, so it may be taken inside the session's
            // lock, and it is held just for the erase. The local pointer keeps the work alive.
            std::unique_lock map(worksLock_);
            works_.erase(session);
        }
        // LivePool turns away reports of cancelled items, so a command that ends later cannot
        // touch the dropped requests.
        for (auto& [key, item] : work->Items) item->Cancelled = true;
        progress += " 3 45";
        work->DropRequests();
        host_.UndeliveredDropped(session);
        progress += " 6";
        for (auto& [key, item] : work->Items) {
            item->Current = nullptr;
            // An item that never opened must leave this count as well; otherwise Opening would
            // stay true and keep dispatching at its lower limit.
            if (!item->Opened) totals_->Unopened.fetch_sub(1);
            totals_->Items.fetch_sub(1);
            item->Worker->Shutdown();  // ends after its current command
        }
        work->Items.clear();
    }
    progress = "7";
    WakeManager();
    return true;
}

// ---- dispatching ---------------------------------------------------------------------

bool TConnPool::Dispatch(TSessionWork& work, TConnPoolItem& item, TConnRequest* request, int maxRunning) {
    // When the running limit refuses the request, nothing has been changed yet and the caller
    // still has it.
    if (!work.StartRunning(request, maxRunning)) return false;
    item.Current = request;
    request->Times.Given = Tick();
    if (item.Worker->StartRequest(request->Command, request->Params, request->RequestId, request->Data)) {
        item.CurrentTag = item.Worker->HandedTag();
        return true;
    }
    // The worker did not take it: both steps are undone, so the same request can be tried on the
    // next idle connection.
    item.Current = nullptr;
    work.StopRunning(request);
    return false;
}

// True means nothing of the key is left waiting, so AddRequest need not wake the manager.
bool TConnPool::DispatchKey(TSessionWork& work, const std::string& key, TConnRequest* added) {
    const int maxRunning = DispatchLimit();
    const auto [from, to] = work.Items.equal_range(key);
    if (from == to) return false;
    // Gives the request to an idle connection of the key; false (and work
    // left for the manager) when it stays queued.
    const auto give = [&](TConnRequest* request) {
        for (auto it = from; it != to; ++it) {
            if (IsIdle(*it->second) && Dispatch(work, *it->second, request, maxRunning)) return true;
        }
        return false;  // no idle connection: the manager may add one
    };
    // Most keys have nothing queued, or only the request just added: the
    // queue is not walked then.
    const int queued = work.QueuedOf(key);
    if (queued == 0) return true;
    // The single queued request is then the one just added and is given directly. With three
    // queued, the walk below is used instead.
    if (queued == 1 && added != nullptr && added->Slot != nullptr) return give(added);
    bool left = false;
    work.ForEachQueued([&](TConnRequest* request) {
        if (request->Key != key) return true;
        left = !give(request);
        // Stops at the first request that cannot be given, as later ones of the key would meet the
        // same lack of a connection or the same limit. Requests of other keys are passed over and
        // do not stop the walk.
        return !left;
    });
    return !left;
}

// ---- delivery ------------------------------------------------------------------------

void TConnPool::DeliverResults(TSessionWork& work) {
    while (work.ResultCount() > 0) {
        // Asks for the next number only. With 4 delivered last and results 5 and 6 here, both go
        // out in turn; with 6 alone nothing does until 5 has come.
        TConnRequest* next = work.TakeResult(host_.LastDeliveredNumber(work.Session) + 1);
        if (next == nullptr) return;
        Deliver(next);
    }
}

void TConnPool::Deliver(TConnRequest* request) {
    try {
        host_.DeliverResult(*request, request->Failed ? kPoolFailure : kPoolResult);
    } catch (...) {
        // the session's order goes on regardless
    }
    // Reached even when the host threw, or all later results would wait for this number. Connect
    // requests have no number of their own and must not move the count.
    if (!request->ConnectOnly) host_.AdvanceDelivered(request->Session);
    delete request;
}

}  // namespace kx
