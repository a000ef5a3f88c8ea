// The connection pool's side of its workers' reports, run on the worker's
// own thread under its session's lock.
#include "server/runtime/pool/conn_pool.h"
#include "server/runtime/pool/pool_items.h"

namespace kx {

// The result goes to the session, and the next request of the item's key,
// when one waits, is handed to it before it sleeps.
void TConnPool::OnItemFinished(TSessionWork& work, const TItemPtr& item) {
    const TDMW_State state = StateOf(*item);
    if (state == TDMW_State::Result) {
        if (AboutCurrent(*item)) {
            CollectResult(work, *item, false, {});
            SetPrepared(*item);
        } else if (item->Current == nullptr) {
            // A result whose request was answered already: the connection
            // serves again instead of waiting in "Result" for good.
            SetPrepared(*item);
        }
    }
    // The last connection to open lifts the limit of dispatching for every
    // key: the manager's pass dispatches the others'.
    bool opened = false;
    if (!item->Opened && StateOf(*item) == TDMW_State::Prepared) {
        item->Opened = true;
        totals_->Unopened.fetch_sub(1);
        opened = true;
    }
    const bool dispatched = DispatchKey(work, item->Key);
    DeliverResults(work);
    if (opened || !dispatched || Opening() || totals_->Requests.load() > 0) WakeManager();
    // The only session at work now sends its next request soon.
    if (totals_->Running.load() == 0 && totals_->Requests.load() == 0 && totals_->Results.load() == 0 &&
        item->Current == nullptr)
        item->Worker->StayAwakeAfterReport();
}

bool TConnPool::OnItemError(TSessionWork& work, const TItemPtr& item, const std::string& text) {
    if (item->Current != nullptr) {
        if (!AboutCurrent(*item)) return true;
        CollectResult(work, *item, true, text);
        SetPrepared(*item);
        DeliverResults(work);
        WakeManager();
        return true;
    }
    return StateOf(*item) != TDMW_State::PrepareErrorHanding;
}

void TConnPool::CollectResult(TSessionWork& work, TConnPoolItem& item, bool failed, const std::string& text) {
    TConnRequest* request = item.Current;
    item.Current = nullptr;
    TWorkerResult result = item.Worker->TakeResult();
    const bool exception = failed && !text.empty();
    request->Failed = failed;
    request->StreamKind = result.StreamKind;
    request->ReplyName = exception ? "commandException" : result.ReplyName;
    request->ReplyText = exception ? text : result.ReplyText;
    if (!failed) request->ResultStream = std::move(result.Stream);
    if (!failed) request->Warning = std::move(result.Warning);
    request->Times.Finished = Tick();
    work.Finish(request);
}

void TConnPool::RemoveItem(TSessionWork& work, const TItemPtr& item) {
    if (!item->Opened && !item->Cancelled) totals_->Unopened.fetch_sub(1);
    item->Cancelled = true;
    item->Worker->Shutdown();
    const auto [from, to] = work.Items.equal_range(item->Key);
    for (auto it = from; it != to; ++it) {
        if (it->second == item) {
            work.Items.erase(it);
            totals_->Items.fetch_sub(1);
            return;
        }
    }
}

// Under the manager's lock and the session's.
void TConnPool::FailKey(TSessionWork& work, const TItemPtr& item, const std::string& text) {
    const std::string key = item->Key;
    RemoveItem(work, item);  // a connection that never opened is of no use
    const auto [from, to] = work.Items.equal_range(key);
    // The key's other connections go on serving it; one that still has a
    // request is working, whatever the moment's state of its thread.
    for (auto it = from; it != to; ++it)
        if (it->second->Current != nullptr || IsLive(StateOf(*it->second))) return;
    // None of the key's connections works: the others still opening go too,
    // so that the session hears of it once.
    std::vector<TItemPtr> others;
    for (auto it = from; it != to; ++it) others.push_back(it->second);
    for (const TItemPtr& other : others) RemoveItem(work, other);
    // The requests that waited for a connection are answered first, with
    // the reason; then the session hears that the pool could not log in.
    work.ForEachQueued([&](TConnRequest* request) {
        if (request->Key != key) return true;
        request->Failed = true;
        request->ReplyName = "commandFail";
        request->ReplyText = text;
        work.FailQueued(request);
        return true;
    });
    DropConnects([&key](const TConnRequest& connect) { return connect.Key == key; });
    DeliverResults(work);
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
    host_.KeyFailed(item->Session);
    WakeManager();
}

}  // namespace kx
