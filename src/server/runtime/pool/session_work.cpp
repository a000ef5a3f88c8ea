/*
 * Moves request pointers between three slot lists (queued, running, answered) and keeps the shared
 * totals and the per-key queue counts in step. The slot stored in the request spares each move a
 * search. The lists do not report a move that found nothing, so a request must be in the list the
 * method takes it from, or the counts drift.
 */
#include "server/runtime/pool/session_work.h"

#include "server/runtime/pool/conn_pool.h"

namespace kx {

TSessionWork::~TSessionWork() { DropRequests(); }

int TSessionWork::QueuedOf(const std::string& key) const {
    const auto it = queuedPerKey_.find(key);
    return it == queuedPerKey_.end() ? 0 : it->second;
}

void TSessionWork::CountQueued(const std::string& key, int delta) {
    queuedPerKey_[key] += delta;
    totals_->Requests.fetch_add(delta, std::memory_order_relaxed);
}

void TSessionWork::Queue(TConnRequest* request) {
    request->Slot = request_.Add(request);
    CountQueued(request->Key, +1);
}

bool TSessionWork::StartRunning(TConnRequest* request, int maxRunning) {
    // The place among the running is taken before the move: sessions on
    // other threads dispatch at the same time, and the limit holds for all.
    int running = totals_->Running.load(std::memory_order_relaxed);
    // A failed exchange reloads running, so the limit is checked again on the fresh count: with a
    // limit of 4 and 3 running, only one of two racing sessions gets the place.
    do {
        if (running >= maxRunning) return false;
    } while (!totals_->Running.compare_exchange_weak(running, running + 1, std::memory_order_relaxed));
    request_.MoveTo(running_, request, request->Slot);
    CountQueued(request->Key, -1);
    return true;
}

void TSessionWork::StopRunning(TConnRequest* request) {
    // The request takes the first empty slot, which may put it ahead of requests queued earlier.
    running_.MoveTo(request_, request, request->Slot);
    totals_->Running.fetch_sub(1, std::memory_order_relaxed);
    CountQueued(request->Key, +1);
}

void TSessionWork::Finish(TConnRequest* request) {
    running_.MoveTo(result_, request, request->Slot);
    totals_->Running.fetch_sub(1, std::memory_order_relaxed);
    totals_->Results.fetch_add(1, std::memory_order_relaxed);
}

void TSessionWork::FailQueued(TConnRequest* request) {
    request_.MoveTo(result_, request, request->Slot);
    CountQueued(request->Key, -1);
    totals_->Results.fetch_add(1, std::memory_order_relaxed);
}

void TSessionWork::AddResult(TConnRequest* request) {
    request->Slot = result_.Add(request);
    totals_->Results.fetch_add(1, std::memory_order_relaxed);
}

TConnRequest* TSessionWork::TakeResult(int64_t sequence) {
    TConnRequest* found = nullptr;
    result_.ForEach([&](void* r, TListSlot*) {
        if (static_cast<TConnRequest*>(r)->Sequence != sequence) return true;
        found = static_cast<TConnRequest*>(r);
        return false;
    });
    if (found == nullptr) return nullptr;
    // From here the caller owns the request; DropRequests no longer finds it.
    result_.Remove(found, found->Slot);
    totals_->Results.fetch_sub(1, std::memory_order_relaxed);
    return found;
}

void TSessionWork::DropRequests() {
    const auto drop = [](TLinkedList& list, std::atomic<int>* total) {
        list.ForEach([&](void* r, TListSlot* slot) {
            TListSlot* own = slot;
            // Remove nulls the pointer it is given, here a local one. ForEach still holds the
            // list's recursive lock and walks on from its own slot pointer.
            list.Remove(r, own);
            if (total != nullptr) total->fetch_sub(1, std::memory_order_relaxed);
            delete static_cast<TConnRequest*>(r);
            return true;
        });
    };
    drop(request_, &totals_->Requests);
    drop(running_, &totals_->Running);
    drop(result_, &totals_->Results);
    queuedPerKey_.clear();
}

}  // namespace kx
