#pragma once
// What the connection pool holds of one client session: its connections
// (pool items, by key), the connection parameters of its keys and its
// requests — queued, running and answered but not yet delivered — under a
// lock of its own. A session's requests, its workers' reports and the
// delivery of its results in order take only this lock, so that sessions
// on other threads do not wait for each other; the totals of all sessions
// are counters the pool's limits read without a lock.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "common/text/param_list.h"
#include "server/runtime/pool/adaptive_mutex.h"
#include "server/runtime/pool/thr_linked_list.h"

namespace kx {

struct TConnRequest;
class TThrBaseDMWorker;
using TPoolSession = const void*;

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

// The pool's figures over all sessions.
struct TPoolTotals {
    std::atomic<int> Requests{0};  // queued
    std::atomic<int> Running{0};
    std::atomic<int> Results{0};   // answered, not delivered yet
    std::atomic<int> Items{0};
    std::atomic<int> Unopened{0};  // items whose connection has not opened yet
};

class TSessionWork {
public:
    using TItemPtr = std::shared_ptr<TConnPoolItem>;

    TSessionWork(TPoolSession session, std::shared_ptr<TPoolTotals> totals)
        : Session(session), totals_(std::move(totals)) {}
    ~TSessionWork();  // what its lists still hold goes with it
    TSessionWork(const TSessionWork&) = delete;
    TSessionWork& operator=(const TSessionWork&) = delete;

    TAdaptiveMutex Lock;
    const TPoolSession Session;
    bool Gone = false;  // cancelled: a request of the session makes a new one
    std::unordered_multimap<std::string, TItemPtr> Items;  // found by key with every request
    // The connection parameters of each key, taken on the session's thread
    // when it first asks: connect requests are cloned from them elsewhere.
    std::unordered_map<std::string, StringList> Params;

    bool HasItem(const std::string& key) const { return Items.find(key) != Items.end(); }
    int QueuedOf(const std::string& key) const;
    // Keys with queued requests and how many each.
    const std::unordered_map<std::string, int>& QueuedPerKey() const { return queuedPerKey_; }

    void Queue(TConnRequest* request);
    // Queued to running while fewer than maxRunning run in the whole pool.
    bool StartRunning(TConnRequest* request, int maxRunning);
    void StopRunning(TConnRequest* request);  // back to the queue
    void Finish(TConnRequest* request);       // running to answered
    void FailQueued(TConnRequest* request);   // queued to answered
    void AddResult(TConnRequest* request);    // answered at once (refused)
    // The answered request of that number, taken out; nullptr when none.
    TConnRequest* TakeResult(int64_t sequence);
    // Deletes every request of the session.
    void DropRequests();

    int QueuedCount() const { return request_.Count(); }
    int RunningCount() const { return running_.Count(); }
    int ResultCount() const { return result_.Count(); }
    // Calls f(request) for the queued requests in their order; f returns
    // false to stop.
    template <class F>
    void ForEachQueued(F&& f) {
        request_.ForEach([&](void* r, TListSlot*) { return f(static_cast<TConnRequest*>(r)); });
    }

private:
    void CountQueued(const std::string& key, int delta);

    // Shared: a worker's last report may end a session's work after the pool.
    std::shared_ptr<TPoolTotals> totals_;
    TLinkedList request_{"Request", 16};
    TLinkedList running_{"Running", 4};
    TLinkedList result_{"Result", 16};
    // Entries stay at 0: a session has few keys, and a request is not to
    // allocate a map node.
    std::unordered_map<std::string, int> queuedPerKey_;
};

}  // namespace kx
