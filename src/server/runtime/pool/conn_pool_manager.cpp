// The connection pool's manager: the passes over all sessions that open,
// balance and trim connections, posted to the pool's own io_context.
#include <asio/post.hpp>

#include <algorithm>
#include <string_view>
#include <vector>

#include "server/runtime/pool/conn_pool.h"
#include "server/runtime/pool/pool_balance.h"
#include "server/runtime/pool/pool_items.h"

namespace kx {

void TConnPool::WakeManager() {
    if (passPosted_.exchange(true)) return;
    WakeAfterUnlock([&io = io_, shared = shared_] {
        asio::post(io, [shared] {
            TGuard lock(shared->Lock);
            TConnPool* pool = shared->Pool;
            if (pool == nullptr) return;
            pool->passPosted_ = false;
            pool->ManagerPass();
        });
    });
}

void TConnPool::StartTimer() {
    // Runs only while connections exist, so that an idle main loop can end.
    if (limits_.TimerPeriodMs <= 0 || timerRunning_ || totals_->Items.load() == 0) return;
    timerRunning_ = true;
    timer_.expires_after(std::chrono::milliseconds(limits_.TimerPeriodMs));
    timer_.async_wait([shared = shared_](const std::error_code& error) {
        if (error) return;
        TGuard lock(shared->Lock);
        TConnPool* pool = shared->Pool;
        if (pool == nullptr) return;
        pool->timerRunning_ = false;
        pool->TrimIdle();
        pool->StartTimer();
    });
}

void TConnPool::ManagerPass() {
    if (Busy()) lastActivity_ = Now();
    int created = 0;
    int preparing = 0;
    // Only connections that have not opened are created or preparing.
    for (const TWorkPtr& work : totals_->Unopened.load() > 0 ? Works() : std::vector<TWorkPtr>{}) {
        TGuard own(work->Lock);
        for (const auto& [key, item] : work->Items) {
            const TDMW_State state = StateOf(*item);
            if (state == TDMW_State::Created) ++created;
            if (state == TDMW_State::Preparing) ++preparing;
        }
    }
    if (preparing < limits_.MaxPreparing && (created > 0 || connect_.Count() > 0) &&
        totals_->Running.load() < limits_.MaxRunningForNew) {
        CreateWaitingDbConns();
        PreparePoolDbs();
    } else {
        if (Balance() > 0) WakeManager();
    }
    // Connections waiting to be created hold queued requests back like those
    // being opened: the running ones then drain below the limit for new
    // connections. Dispatching on would keep them above it for as long as
    // other sessions are busy, and a session that logged in meanwhile would
    // wait for its first connection all that time. While they open,
    // dispatching also stops at that limit, below the one for new
    // connections: connections that finish opening together between two
    // passes must not take the running count up to where the ones still to be
    // made can no longer be started (and, waiting for them, nothing is
    // dispatched either).
    const bool opening = created > 0 || preparing > 0 || connect_.Count() > 0;
    ProcessRequests(opening ? limits_.MaxRunningForDispatch : kNoRunningLimit);
}

void TConnPool::CreateWaitingDbConns() {
    std::vector<std::unique_ptr<TConnRequest>> waiting;
    connect_.ForEach([&](void* r, TListSlot* slot) {
        TListSlot* own = slot;
        connect_.Remove(r, own);
        waiting.emplace_back(static_cast<TConnRequest*>(r));
        return true;
    });
    // The sessions' locks are taken with the list let go.
    for (std::unique_ptr<TConnRequest>& connect : waiting) {
        const TWorkPtr work = FindWork(connect->Session);
        if (!work) continue;  // the session has gone
        TGuard own(work->Lock);
        if (!work->Gone) AddItem(work, std::move(connect));
    }
}

namespace {

// The pool a worker's report goes to, while both the pool and the report's
// connection are there (under the connection's session lock).
TConnPool* LivePool(const TConnPool::TShared& shared, const std::shared_ptr<TConnPoolItem>& item) {
    TConnPool* pool = shared.Pool;
    return pool != nullptr && item && !item->Cancelled ? pool : nullptr;
}

}  // namespace

void TConnPool::AddItem(const TWorkPtr& work, std::unique_ptr<TConnRequest> connect) {
    auto item = std::make_shared<TConnPoolItem>();
    item->Session = connect->Session;
    item->Params = std::move(connect->ConnParams);
    item->Key = connect->Key;
    // The worker reports on its own thread, under its session's lock.
    item->Worker = host_.CreateWorker(item->Params, [](std::function<void()> call) { call(); });
    std::weak_ptr<TConnPoolItem> weak = item;
    std::weak_ptr<TSessionWork> weakWork = work;
    item->Worker->OnNotify = [shared = shared_, weak, weakWork](TThrWorker&) {
        const TWorkPtr work = weakWork.lock();
        if (!work) return;
        TGuard lock(work->Lock);
        const TItemPtr it = weak.lock();
        if (TConnPool* pool = LivePool(*shared, it)) pool->OnItemFinished(*work, it);
    };
    item->Worker->OnResult = [shared = shared_, weak, weakWork](TThrWorker&, const std::string& text) {
        const TWorkPtr work = weakWork.lock();
        if (!work) return;
        {
            TGuard lock(work->Lock);
            const TItemPtr it = weak.lock();
            TConnPool* pool = LivePool(*shared, it);
            if (pool == nullptr || pool->OnItemError(*work, it, text)) return;
        }
        // A login that failed concerns the manager: its lock comes first.
        TGuard manager(shared->Lock);
        TGuard lock(work->Lock);
        const TItemPtr it = weak.lock();
        TConnPool* pool = LivePool(*shared, it);
        if (pool == nullptr || it->Current != nullptr || StateOf(*it) != TDMW_State::PrepareErrorHanding) return;
        pool->FailKey(*work, it, text);
    };
    totals_->Unopened.fetch_add(1);
    totals_->Items.fetch_add(1);
    work->Items.emplace(item->Key, item);
    item->Worker->Start();
    StartTimer();
}

void TConnPool::PreparePoolDbs() {
    const std::vector<TWorkPtr> works = Works();
    int preparing = 0;
    for (const TWorkPtr& work : works) {
        TGuard own(work->Lock);
        for (const auto& [key, item] : work->Items)
            if (StateOf(*item) == TDMW_State::Preparing) ++preparing;
    }
    for (const TWorkPtr& work : works) {
        TGuard own(work->Lock);
        for (const auto& [key, item] : work->Items) {
            if (preparing >= limits_.MaxPreparing) return;
            if (StateOf(*item) == TDMW_State::Created && item->Worker->StartPrepare()) ++preparing;
        }
    }
}

namespace {

bool HasIdle(const TSessionWork& work, const std::string& key) {
    const auto [from, to] = work.Items.equal_range(key);
    return std::any_of(from, to, [](const auto& entry) { return IsIdle(*entry.second); });
}

}  // namespace

int TConnPool::Balance() {
    struct TKeyQueue {
        std::string Key;
        TWorkPtr Work;
        int Queued = 0;
        int Connections = 0;
    };
    std::vector<TKeyQueue> keys;
    int total = 0;
    int open = totals_->Items.load();  // connections of all keys, open or asked for
    for (const TWorkPtr& work : Works()) {
        // Sessions with nothing queued need no lock: what they queue after
        // this look balances itself (AddRequest).
        if (work->QueuedCount() == 0) continue;
        TGuard own(work->Lock);
        for (const auto& [key, queued] : work->QueuedPerKey()) {
            // A key with an idle connection is served by it (held back only
            // while others open): more would not serve it sooner.
            if (queued <= 0 || HasIdle(*work, key)) continue;
            keys.push_back({key, work, queued, static_cast<int>(work->Items.count(key))});
            total += queued;
        }
    }
    if (keys.empty()) return 0;
    std::sort(keys.begin(), keys.end(), [](const TKeyQueue& a, const TKeyQueue& b) { return a.Key < b.Key; });
    open += connect_.Count();
    connect_.ForEach([&](void* r, TListSlot*) {
        const std::string_view key = static_cast<TConnRequest*>(r)->Key;
        const auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                         [](const TKeyQueue& k, std::string_view v) { return k.Key < v; });
        if (it != keys.end() && it->Key == key) ++it->Connections;
        return true;
    });
    int added = 0;
    const auto addConnects = [&](const TKeyQueue& k, int n) {
        if (n <= 0) return;
        added += n;
        TGuard own(k.Work->Lock);
        for (int i = 0; i < n; ++i) AddConnect(CloneConnect(*k.Work, k.Key));
    };
    for (TKeyQueue& k : keys) {
        if (k.Connections > 0) continue;
        addConnects(k, 1);
        k.Connections = 1;
        ++open;
    }
    for (const TKeyQueue& k : keys) {
        const int wanted = PoolConnectRequestsToAdd(PoolBalanceTarget(k.Queued, total), k.Connections);
        const int add = std::min(wanted, std::max(0, limits_.MaxConnections - open));
        open += add;
        addConnects(k, add);
    }
    return added;
}

// Dispatches the queued requests of every session to its idle connections
// while fewer than maxRunning run, and delivers what is answered.
void TConnPool::ProcessRequests(int maxRunning) {
    for (const TWorkPtr& work : Works()) {
        // Nothing to hand out or deliver: what comes after this look is
        // dispatched and delivered by whoever brings it.
        if (work->QueuedCount() == 0 && work->ResultCount() == 0) continue;
        TGuard own(work->Lock);
        work->ForEachQueued([&](TConnRequest* request) {
            if (totals_->Running.load() >= maxRunning) return false;
            const auto [from, to] = work->Items.equal_range(request->Key);
            for (auto it = from; it != to; ++it)
                if (IsIdle(*it->second) && Dispatch(*work, *it->second, request, maxRunning)) break;
            return true;
        });
        DeliverResults(*work);
    }
}

// ---- idle trimming -------------------------------------------------------------------

void TConnPool::TimerPass() {
    TGuard lock(shared_->Lock);
    TrimIdle();
}

void TConnPool::TrimIdle() {
    if (Busy()) lastActivity_ = Now();
    if (Now() - lastActivity_ < limits_.IdleTrimMs) return;
    for (const TWorkPtr& work : Works()) {
        TGuard own(work->Lock);
        std::map<std::string, int> perKey;
        for (const auto& [key, item] : work->Items) ++perKey[key];
        for (const auto& [key, count] : perKey) {
            const int removals = PoolIdleRemovals(count);
            std::vector<TItemPtr> idle;
            const auto [from, to] = work->Items.equal_range(key);
            // never a connection that is still working
            for (auto it = from; it != to && static_cast<int>(idle.size()) < removals; ++it)
                if (IsIdle(*it->second)) idle.push_back(it->second);
            for (const TItemPtr& item : idle) RemoveItem(*work, item);
        }
    }
    lastActivity_ = Now();
}

// ---- state ---------------------------------------------------------------------------

TConnPool::TCounts TConnPool::Counts(TPoolSession session) const {
    TGuard lock(shared_->Lock);
    TCounts counts;
    const auto add = [&](TSessionWork& work) {
        TGuard own(work.Lock);
        for (const auto& [key, item] : work.Items) {
            ++counts.Items;
            const TDMW_State state = StateOf(*item);
            if (state == TDMW_State::Preparing) ++counts.Preparing;
            if (state == TDMW_State::Prepared && item->Current == nullptr) ++counts.Idle;
        }
        counts.Request += work.QueuedCount();
        counts.Running += work.RunningCount();
        counts.Result += work.ResultCount();
    };
    if (session == nullptr) {
        for (const TWorkPtr& work : Works()) add(*work);
    } else if (const TWorkPtr work = FindWork(session)) {
        add(*work);
    }
    const_cast<TLinkedList&>(connect_).ForEach([&](void* r, TListSlot*) {
        if (session == nullptr || static_cast<TConnRequest*>(r)->Session == session) ++counts.Connect;
        return true;
    });
    return counts;
}

std::map<std::string, int> TConnPool::ConnectionsPerKey() const {
    TGuard lock(shared_->Lock);
    std::map<std::string, int> perKey;
    for (const TWorkPtr& work : Works()) {
        TGuard own(work->Lock);
        for (const auto& [key, item] : work->Items) ++perKey[key];
    }
    return perKey;
}

}  // namespace kx
