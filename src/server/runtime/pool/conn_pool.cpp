#include "server/runtime/pool/conn_pool.h"

#include <asio/post.hpp>

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

#include "common/text/text_case.h"
#include "server/runtime/pool/pool_balance.h"

namespace kx {

struct TConnPoolItem {
    TPoolSession Session = nullptr;
    bool Cancelled = false;
    bool Opened = false;  // its connection opened once
    TConnRequest* Current = nullptr;
    uint64_t CurrentTag = 0;  // the worker's tag of Current
    std::shared_ptr<TThrBaseDMWorker> Worker;
    StringList Params;
    std::string Key;
};

namespace {

TDMW_State StateOf(const TConnPoolItem& item) {
    try {
        return item.Worker->GetDMWState();
    } catch (const std::exception&) {
        return TDMW_State::InvalidState;
    }
}

bool IsLive(TDMW_State state) {
    return state == TDMW_State::Prepared || state == TDMW_State::Params || state == TDMW_State::Computing ||
           state == TDMW_State::Result;
}

TConnRequest* AsRequest(void* item) { return static_cast<TConnRequest*>(item); }

std::string Duration(uint32_t from, uint32_t to) {
    if (from == 0 || to == 0) return "0";
    return std::to_string(static_cast<int64_t>(to) - static_cast<int64_t>(from));
}

}  // namespace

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
        if (hit == std::string_view::npos) break;
        const size_t valueStart = hit + kName.size();
        size_t valueEnd = valueStart;
        while (valueEnd < params.size() && params[valueEnd] != ',' && params[valueEnd] != '"') ++valueEnd;
        out.append(params.substr(pos, valueStart - pos));
        out += "***";
        pos = valueEnd;
    }
    out.append(params.substr(pos));
    return out;
}

// Written for every answered request: built in one string.
std::string GetRequestLogText(const TConnRequest& request) {
    const TLogTimes& t = request.Times;
    const std::string& params = request.Command == "getObjectsSheet" ? request.ReplyText : request.Params;
    std::string line = std::to_string(request.Sequence);
    line.reserve(line.size() + request.Command.size() + params.size() + 48);
    line += ';';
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
    shared_->Pool = this;
    if (!clock_) {
        clock_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
    lastActivity_ = Now();
}

TConnPool::~TConnPool() {
    std::vector<TItemPtr> items;
    {
        TGuard lock(shared_->Lock);
        shared_->Pool = nullptr;
        timer_.cancel();
        for (auto& [key, item] : items_) {
            item->Cancelled = true;
            item->Worker->Shutdown();
            items.push_back(item);
        }
        items_.clear();
    }
    // Connections close before the pool goes: a worker ends after its
    // current command.
    for (const TItemPtr& item : items) item->Worker->WaitForEnd();
    for (TLinkedList* list : {&result_, &running_, &request_, &connect_}) {
        list->ForEach([&](void* r, TListSlot*) {
            delete AsRequest(r);
            return true;
        });
    }
}

void TConnPool::SetCurrent(TConnPoolItem& item, TConnRequest* request) {
    item.Current = request;
}

int64_t TConnPool::Now() const { return clock_(); }

uint32_t TConnPool::Tick() const {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    const auto tick = static_cast<uint32_t>(ms.count());
    return tick == 0 ? 1 : tick;
}

void TConnPool::StartTimer() {
    // Runs only while connections exist, so that an idle main loop can end.
    if (limits_.TimerPeriodMs <= 0 || timerRunning_ || items_.empty()) return;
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

// ---- requests ----------------------------------------------------------------------

std::unique_ptr<TConnRequest> TConnPool::NewRequest(TPoolSession session, bool connectOnly) {
    auto request = std::make_unique<TConnRequest>();
    request->Session = session;
    request->ConnectOnly = connectOnly;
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
std::unique_ptr<TConnRequest> TConnPool::CloneConnect(const TConnRequest& request) {
    auto clone = std::make_unique<TConnRequest>();
    clone->Session = request.Session;
    clone->ConnectOnly = true;
    clone->Key = request.Key;
    const auto it = params_.find(request.Key);
    if (it != params_.end()) clone->ConnParams = it->second;
    return clone;
}

void TConnPool::RememberParams(TPoolSession session, const std::string& key) {
    if (params_.find(key) == params_.end()) params_.emplace(key, host_.ConnParams(session));
}

bool TConnPool::AddRequest(TPoolSession session, const std::string& command, const std::string& requestId,
                           const std::string* data, const std::string& params) {
    // Made on the session's thread before the lock: what every other
    // thread waits for is only the queueing.
    auto request = NewRequest(session, false);
    request->Command = command;
    request->Params = params;
    request->RequestId = requestId;
    if (data != nullptr) request->Data = std::make_shared<const std::string>(*data);
    request->Times.Received = host_.LastReceiveTick(session);
    TGuard lock(shared_->Lock);
    RememberParams(session, request->Key);
    request->Times.Queued = Tick();
    request->Sequence = host_.NextRequestNumber(session);
    lastActivity_ = Now();
    const std::string key = request->Key;
    TConnRequest* added = request.get();
    const bool accepted = AddToQueue(std::move(request));
    // An idle connection of the session takes the request at once. One that
    // waits asks for its connections now, as the manager's pass would when
    // none is being opened (the manager opens them); a refusal is answered
    // by the manager.
    if (accepted && DispatchKey(key, added)) return true;
    if (accepted && !Opening()) Balance();
    WakeManager();
    return accepted;
}

bool TConnPool::AddConnectRequests(TPoolSession session, int n) {
    TGuard lock(shared_->Lock);
    bool accepted = true;
    for (int i = 0; i < n && accepted; ++i) {
        auto request = NewRequest(session, true);
        params_.insert_or_assign(request->Key, request->ConnParams);
        accepted = AddToQueue(std::move(request));
    }
    WakeManager();
    return accepted;
}

bool TConnPool::AddToQueue(std::unique_ptr<TConnRequest> request) {
    // Every request before the session's first connection asks for one
    // more, up to the pool's limit (a session always gets one).
    const bool belowLimit = static_cast<int>(items_.size()) + connect_.Count() < limits_.MaxConnections;
    if (!HasItem(request->Key) && (belowLimit || !HasConnect(request->Key))) {
        TConnRequest* clone = CloneConnect(*request).release();
        clone->Slot = connect_.Add(clone);
    }
    if (request->ConnectOnly) return true;
    if (static_cast<size_t>(request_.Count()) >= limits_.MaxQueued) {
        // Refused, but answered in its turn so the session's later replies
        // are not held back behind it.
        TConnRequest* refused = request.release();
        refused->Failed = true;
        refused->ReplyName = "commandFail";
        refused->ReplyText = "Server is busy: the request queue is full";
        refused->Slot = result_.Add(refused);
        return false;
    }
    TConnRequest* queued = request.release();
    queued->Slot = request_.Add(queued);
    CountQueued(queued->Key, +1);
    return true;
}

void TConnPool::SetRTMOption(TPoolSession session, const std::string& name, const std::string& value) {
    TGuard lock(shared_->Lock);
    params_.insert_or_assign(host_.PoolKeyOf(session), host_.ConnParams(session));
    connect_.ForEach([&](void* r, TListSlot*) {
        if (AsRequest(r)->Session == session) kx::SetParamValue(AsRequest(r)->ConnParams, name, value);
        return true;
    });
    for (auto& [key, item] : items_) {
        if (item->Session != session) continue;
        kx::SetParamValue(item->Params, name, value);
        item->Worker->SetParamValue(name, value);
    }
}

bool TConnPool::CancelClient(TPoolSession session, std::string& progress) {
    TGuard lock(shared_->Lock);
    host_.SessionCancelled(session);
    progress = "1";
    for (auto it = params_.begin(); it != params_.end();) {
        if (it->first.rfind(std::to_string(reinterpret_cast<uintptr_t>(session)), 0) == 0 &&
            PoolKey(session, it->second) == it->first)
            it = params_.erase(it);
        else
            ++it;
    }
    for (auto it = items_.begin(); it != items_.end(); ++it)
        if (it->second->Session == session) it->second->Cancelled = true;
    const auto drop = [&](TLinkedList& list, const char* step) {
        progress += step;
        list.ForEach([&](void* item, TListSlot* slot) {
            TConnRequest* r = AsRequest(item);
            if (r->Session != session) return true;
            TListSlot* own = slot;
            list.Remove(r, own);
            if (&list == &request_) CountQueued(r->Key, -1);
            delete r;
            return true;
        });
    };
    drop(connect_, " 2");
    drop(request_, " 3");
    drop(running_, " 4");
    drop(result_, "5");
    progress += " 6";
    for (auto it = items_.begin(); it != items_.end();) {
        if (it->second->Session == session) {
            SetCurrent(*it->second, nullptr);
            if (!it->second->Opened) --unopened_;
            it->second->Worker->Shutdown();  // ends after its current command
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
    progress = "7";
    WakeManager();
    return true;
}

// ---- the manager's passes ------------------------------------------------------------

void TConnPool::WakeManager() {
    if (passPosted_) return;
    passPosted_ = true;
    asio::post(io_, [shared = shared_] {
        TGuard lock(shared->Lock);
        TConnPool* pool = shared->Pool;
        if (pool == nullptr) return;
        pool->passPosted_ = false;
        pool->ManagerPass();
    });
}

bool TConnPool::HasItem(const std::string& key) const { return items_.find(key) != items_.end(); }

bool TConnPool::HasConnect(const std::string& key) {
    bool found = false;
    connect_.ForEach([&](void* r, TListSlot*) {
        found = AsRequest(r)->Key == key;
        return !found;
    });
    return found;
}

void TConnPool::ManagerPass() {
    if (connect_.Count() + request_.Count() + result_.Count() + running_.Count() > 0) lastActivity_ = Now();
    int created = 0;
    int preparing = 0;
    for (const auto& [key, item] : items_) {
        const TDMW_State state = StateOf(*item);
        if (state == TDMW_State::Created) ++created;
        if (state == TDMW_State::Preparing) ++preparing;
    }
    const int running = running_.Count();
    if (preparing < limits_.MaxPreparing && (created > 0 || connect_.Count() > 0) &&
        running < limits_.MaxRunningForNew) {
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
    ProcessRequests(opening ? limits_.MaxRunningForDispatch : std::numeric_limits<int>::max());
    DeliverResults();
}

void TConnPool::CreateWaitingDbConns() {
    connect_.ForEach([&](void* r, TListSlot* slot) {
        TConnRequest* request = AsRequest(r);
        TListSlot* own = slot;
        connect_.Remove(request, own);
        auto item = std::make_shared<TConnPoolItem>();
        item->Session = request->Session;
        item->Params = request->ConnParams;
        item->Key = request->Key;
        // The worker reports on its own thread, under the pool's lock.
        item->Worker = host_.CreateWorker(item->Params, [](std::function<void()> call) { call(); });
        std::weak_ptr<TConnPoolItem> weak = item;
        item->Worker->OnNotify = [shared = shared_, weak](TThrWorker&) {
            TGuard lock(shared->Lock);
            auto it = weak.lock();
            if (shared->Pool == nullptr || !it || it->Cancelled) return;
            shared->Pool->OnItemFinished(it);
        };
        item->Worker->OnResult = [shared = shared_, weak](TThrWorker&, const std::string& text) {
            TGuard lock(shared->Lock);
            auto it = weak.lock();
            if (shared->Pool == nullptr || !it || it->Cancelled) return;
            shared->Pool->OnItemError(it, text);
        };
        item->Worker->Start();
        ++unopened_;
        items_.emplace(item->Key, item);
        StartTimer();
        delete request;
        return true;
    });
}

void TConnPool::PreparePoolDbs() {
    int preparing = 0;
    for (const auto& [key, item] : items_)
        if (StateOf(*item) == TDMW_State::Preparing) ++preparing;
    for (const auto& [key, item] : items_) {
        if (preparing >= limits_.MaxPreparing) return;
        if (StateOf(*item) == TDMW_State::Created && item->Worker->StartPrepare()) ++preparing;
    }
}

int TConnPool::Balance() {
    // Runs in every pass: sorted vectors of views of the requests' and items'
    // own keys, no map nodes and no key strings allocated.
    std::vector<std::pair<std::string_view, TConnRequest*>> queued;
    queued.reserve(static_cast<size_t>(request_.Count()));
    request_.ForEach([&](void* r, TListSlot*) {
        queued.emplace_back(AsRequest(r)->Key, AsRequest(r));
        return true;
    });
    if (queued.empty()) return 0;
    // Key order; within a key, the order of the queue (its first request first).
    std::stable_sort(queued.begin(), queued.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    struct TKeyQueue {
        std::string_view Key;
        TConnRequest* First = nullptr;
        int Queued = 0;
        int Connections = 0;
    };
    std::vector<TKeyQueue> keys;
    for (const auto& [key, request] : queued) {
        if (keys.empty() || keys.back().Key != key) keys.push_back({key, request});
        ++keys.back().Queued;
    }
    const auto find = [&keys](std::string_view key) -> TKeyQueue* {
        const auto it = std::lower_bound(keys.begin(), keys.end(), key,
                                         [](const TKeyQueue& k, std::string_view v) { return k.Key < v; });
        return it != keys.end() && it->Key == key ? &*it : nullptr;
    };
    // Connections of all keys, open or asked for.
    int open = 0;
    for (const auto& [key, item] : items_) {
        ++open;
        if (TKeyQueue* k = find(key)) ++k->Connections;
    }
    connect_.ForEach([&](void* r, TListSlot*) {
        ++open;
        if (TKeyQueue* k = find(AsRequest(r)->Key)) ++k->Connections;
        return true;
    });
    const int total = static_cast<int>(queued.size());
    int added = 0;
    const auto addConnects = [&](const TConnRequest& like, int n) {
        added += n;
        for (int i = 0; i < n; ++i) {
            TConnRequest* clone = CloneConnect(like).release();
            clone->Slot = connect_.Add(clone);
        }
    };
    for (TKeyQueue& k : keys) {
        if (k.Connections > 0) continue;
        addConnects(*k.First, 1);
        k.Connections = 1;
        ++open;
    }
    for (TKeyQueue& k : keys) {
        const int wanted = PoolConnectRequestsToAdd(PoolBalanceTarget(k.Queued, total), k.Connections);
        const int add = std::min(wanted, std::max(0, limits_.MaxConnections - open));
        open += add;
        addConnects(*k.First, add);
    }
    return added;
}

void TConnPool::ProcessRequests(int maxRunning) {
    request_.ForEach([&](void* r, TListSlot*) {
        if (running_.Count() >= maxRunning) return false;
        TConnRequest* request = AsRequest(r);
        const auto [from, to] = items_.equal_range(request->Key);
        for (auto it = from; it != to; ++it) {
            TConnPoolItem& item = *it->second;
            if (item.Cancelled || item.Current != nullptr || StateOf(item) != TDMW_State::Prepared) continue;
            Dispatch(item, request);
            break;
        }
        return true;
    });
}

bool TConnPool::Dispatch(TConnPoolItem& item, TConnRequest* request) {
    request_.MoveTo(running_, request, request->Slot);
    CountQueued(request->Key, -1);
    SetCurrent(item, request);
    request->Times.Given = Tick();
    if (item.Worker->StartRequest(request->Command, request->Params, request->RequestId, request->Data)) {
        item.CurrentTag = item.Worker->HandedTag();
        return true;
    }
    SetCurrent(item, nullptr);
    running_.MoveTo(request_, request, request->Slot);
    CountQueued(request->Key, +1);
    return false;
}

void TConnPool::CountQueued(const std::string& key, int delta) {
    const auto it = queuedPerKey_.try_emplace(key, 0).first;
    it->second += delta;
    if (it->second <= 0) queuedPerKey_.erase(it);
}

bool TConnPool::DispatchKey(const std::string& key, TConnRequest* added) {
    const int maxRunning = Opening() ? limits_.MaxRunningForDispatch : std::numeric_limits<int>::max();
    const auto [from, to] = items_.equal_range(key);
    if (from == to) return false;
    // Gives the request to an idle connection of the key; false (and work
    // left for the manager) when it stays queued.
    const auto give = [&](TConnRequest* request) {
        if (running_.Count() >= maxRunning) return false;
        for (auto it = from; it != to; ++it) {
            TConnPoolItem& item = *it->second;
            if (item.Cancelled || item.Current != nullptr || StateOf(item) != TDMW_State::Prepared) continue;
            if (Dispatch(item, request)) return true;
        }
        return false;  // no idle connection: the manager may add one
    };
    // Most keys have nothing queued, or only the request just added: the
    // queue (as long as the most requests it ever held) is not walked then.
    const auto queued = queuedPerKey_.find(key);
    if (queued == queuedPerKey_.end()) return true;
    if (queued->second == 1 && added != nullptr && added->Slot != nullptr) return give(added);
    bool left = false;
    request_.ForEach([&](void* r, TListSlot*) {
        TConnRequest* request = AsRequest(r);
        if (request->Key != key) return true;
        left = !give(request);
        return !left;
    });
    return !left;
}

void TConnPool::DeliverResults() {
    for (bool found = true; found;) {
        found = false;
        TConnRequest* next = nullptr;
        result_.ForEach([&](void* r, TListSlot*) {
            TConnRequest* request = AsRequest(r);
            if (request->Sequence == host_.LastDeliveredNumber(request->Session) + 1) {
                next = request;
                return false;
            }
            return true;
        });
        if (next == nullptr) return;
        result_.Remove(next, next->Slot);
        Deliver(next);
        found = true;
    }
}

void TConnPool::Deliver(TConnRequest* request) {
    try {
        host_.DeliverResult(*request, request->Failed ? kPoolFailure : kPoolResult);
    } catch (...) {
        // the session's order goes on regardless
    }
    if (!request->ConnectOnly) host_.AdvanceDelivered(request->Session);
    delete request;
}

// ---- worker reports ------------------------------------------------------------------

namespace {

void SetPrepared(TConnPoolItem& item) {
    try {
        item.Worker->SetDMWState(TDMW_State::Prepared);
    } catch (...) {
    }
}

// A worker's report is about the item's current request only when it
// carries that request's tag: a late one (a failure reported while the
// command ran, then the end of that pass) finds the next request current.
bool AboutCurrent(const TConnPoolItem& item) {
    return item.Current != nullptr && item.Worker->ReportTag() == item.CurrentTag;
}

}  // namespace

// On the worker's thread: its result goes to the session, and the next
// request of its key, when one waits, is handed to it before it sleeps.
void TConnPool::OnItemFinished(const TItemPtr& item) {
    const TDMW_State state = StateOf(*item);
    if (state == TDMW_State::Result) {
        if (AboutCurrent(*item)) {
            CollectResult(*item, false, {});
            SetPrepared(*item);
        } else if (item->Current == nullptr) {
            // A result whose request was answered already: the connection
            // serves again instead of waiting in "Result" for good.
            SetPrepared(*item);
        }
    }
    bool dispatched = false;
    if (!item->Opened && StateOf(*item) == TDMW_State::Prepared) {
        // The last connection to open lifts the limit of dispatching for
        // every key, as the manager's pass would.
        item->Opened = true;
        --unopened_;
        ProcessRequests(Opening() ? limits_.MaxRunningForDispatch : std::numeric_limits<int>::max());
        dispatched = request_.Count() == 0;
    } else {
        dispatched = DispatchKey(item->Key);
    }
    DeliverResults();
    if (!dispatched || Opening() || request_.Count() > 0) WakeManager();
    // The only session at work now sends its next request soon.
    if (running_.Count() == 0 && request_.Count() == 0 && result_.Count() == 0 && item->Current == nullptr)
        item->Worker->StayAwakeAfterReport();
}

void TConnPool::OnItemError(const TItemPtr& item, const std::string& text) {
    if (item->Current != nullptr) {
        if (!AboutCurrent(*item)) return;
        CollectResult(*item, true, text);
        SetPrepared(*item);
        DeliverResults();
        WakeManager();
        return;
    }
    if (StateOf(*item) == TDMW_State::PrepareErrorHanding) FailKey(item, text);
}

void TConnPool::CollectResult(TConnPoolItem& item, bool failed, const std::string& text) {
    TConnRequest* request = item.Current;
    SetCurrent(item, nullptr);
    TWorkerResult result = item.Worker->TakeResult();
    const bool exception = failed && !text.empty();
    request->Failed = failed;
    request->StreamKind = result.StreamKind;
    request->ReplyName = exception ? "commandException" : result.ReplyName;
    request->ReplyText = exception ? text : result.ReplyText;
    if (!failed) request->ResultStream = std::move(result.Stream);
    if (!failed) request->Warning = std::move(result.Warning);
    request->Times.Finished = Tick();
    running_.MoveTo(result_, request, request->Slot);
}

void TConnPool::RemoveItem(const TItemPtr& item) {
    if (!item->Opened && !item->Cancelled) --unopened_;
    item->Cancelled = true;
    item->Worker->Shutdown();
    const auto [from, to] = items_.equal_range(item->Key);
    for (auto it = from; it != to; ++it) {
        if (it->second == item) {
            items_.erase(it);
            return;
        }
    }
}

void TConnPool::FailKey(const TItemPtr& item, const std::string& text) {
    const std::string key = item->Key;
    RemoveItem(item);  // a connection that never opened is of no use
    const auto [from, to] = items_.equal_range(key);
    // The key's other connections go on serving it; one that still has a
    // request is working, whatever the moment's state of its thread.
    for (auto it = from; it != to; ++it)
        if (it->second->Current != nullptr || IsLive(StateOf(*it->second))) return;
    // None of the key's connections works: the others still opening go too,
    // so that the session hears of it once.
    std::vector<TItemPtr> others;
    for (auto it = from; it != to; ++it) others.push_back(it->second);
    for (const TItemPtr& other : others) RemoveItem(other);
    auto connect = std::make_unique<TConnRequest>();
    connect->Session = item->Session;
    connect->ConnectOnly = true;
    connect->Key = key;
    connect->Failed = true;
    connect->ReplyName = "commandException";
    connect->ReplyText = text;
    try {
        host_.DeliverResult(*connect, kPoolFailure);
    } catch (...) {
    }
    request_.ForEach([&](void* r, TListSlot*) {
        TConnRequest* request = AsRequest(r);
        if (request->Key != key) return true;
        request->Failed = true;
        request->ReplyName = "commandFail";
        request->ReplyText = text;
        request_.MoveTo(result_, request, request->Slot);
        CountQueued(key, -1);
        return true;
    });
    connect_.ForEach([&](void* r, TListSlot* slot) {
        if (AsRequest(r)->Key != key) return true;
        TListSlot* own = slot;
        connect_.Remove(r, own);
        delete AsRequest(r);
        return true;
    });
    // The failures go out now, right behind the login failure; then the
    // session is closed.
    DeliverResults();
    host_.KeyFailed(item->Session);
    WakeManager();
}

// ---- idle trimming -------------------------------------------------------------------

void TConnPool::TimerPass() {
    TGuard lock(shared_->Lock);
    TrimIdle();
}

void TConnPool::TrimIdle() {
    if (connect_.Count() + request_.Count() + result_.Count() + running_.Count() > 0) lastActivity_ = Now();
    if (Now() - lastActivity_ < limits_.IdleTrimMs) return;
    std::map<std::string, int> perKey = PerKey();
    for (const auto& [key, count] : perKey) {
        int removals = PoolIdleRemovals(count);
        std::vector<TItemPtr> idle;
        const auto [from, to] = items_.equal_range(key);
        for (auto it = from; it != to && static_cast<int>(idle.size()) < removals; ++it) {
            // never a connection that is still working
            if (it->second->Current == nullptr && StateOf(*it->second) == TDMW_State::Prepared) idle.push_back(it->second);
        }
        for (const TItemPtr& item : idle) RemoveItem(item);
    }
    lastActivity_ = Now();
}

// ---- state ---------------------------------------------------------------------------

TConnPool::TCounts TConnPool::Counts(TPoolSession session) const {
    TGuard lock(shared_->Lock);
    TCounts counts;
    for (const auto& [key, item] : items_) {
        if (session != nullptr && item->Session != session) continue;
        ++counts.Items;
        const TDMW_State state = StateOf(*item);
        if (state == TDMW_State::Preparing) ++counts.Preparing;
        if (state == TDMW_State::Prepared && item->Current == nullptr) ++counts.Idle;
    }
    const auto count = [&](const TLinkedList& list) {
        int n = 0;
        const_cast<TLinkedList&>(list).ForEach([&](void* r, TListSlot*) {
            if (session == nullptr || AsRequest(r)->Session == session) ++n;
            return true;
        });
        return n;
    };
    counts.Connect = count(connect_);
    counts.Request = count(request_);
    counts.Running = count(running_);
    counts.Result = count(result_);
    return counts;
}

std::map<std::string, int> TConnPool::ConnectionsPerKey() const {
    TGuard lock(shared_->Lock);
    return PerKey();
}

std::map<std::string, int> TConnPool::PerKey() const {
    std::map<std::string, int> perKey;
    for (const auto& [key, item] : items_) ++perKey[key];
    return perKey;
}

}  // namespace kx
