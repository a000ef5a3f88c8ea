#pragma once
// TLinkedList: the container of the connection pool's request lists. A chain
// of slots, each holding one item pointer; adding fills the first empty
// slot, removing empties it again. Slots come in large blocks and stay where
// they are until the list dies, so a caller may keep the slot of its item
// and remove or move the item later without searching. A block's slots are
// made as the chain reaches them: the pool's lists start with hundreds of
// thousands of slots, which would cost every start of the server megabytes
// of memory written before its first request.
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kx {

struct TListSlot {
    std::atomic<TListSlot*> Next{nullptr};
    std::atomic<void*> Item{nullptr};
};

class TLinkedList {
public:
    static constexpr int kBlockSlots = 65535;

    // initialSlots below 1 counts as 1.
    TLinkedList(std::string name, int initialSlots);
    ~TLinkedList();
    TLinkedList(const TLinkedList&) = delete;
    TLinkedList& operator=(const TLinkedList&) = delete;

    const std::string& Name() const { return name_; }
    // Stores the item in the first empty slot and returns that slot.
    TListSlot* Add(void* item);
    bool Contains(const void* item);
    // Empties slot when it still holds item (count one lower, slot cleared);
    // otherwise nothing changes.
    void Remove(void* item, TListSlot*& slot);
    // Remove here, Add to target; slot then points into target. Locks this
    // list before the target.
    void MoveTo(TLinkedList& target, void* item, TListSlot*& slot);
    int Count() const { return count_.load(); }
    size_t SlotCount();

    // A walker holds the lock while it walks from First() and acts on items.
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }
    TListSlot* First() const { return chain_.load(); }

    // Calls f(item, slot) for every stored item, under the lock; f returns
    // false to stop.
    template <class F>
    void ForEach(F&& f) {
        std::lock_guard guard(lock_);
        size_t left = highWater_;  // slots past it were never filled
        for (TListSlot* s = chain_.load(); s != nullptr && left > 0; s = s->Next.load(), --left) {
            void* item = s->Item.load();
            if (item != nullptr && !f(item, s)) return;
        }
    }

private:
    // Slots made at once from the slots allocated but not made yet.
    static constexpr size_t kMadeAtOnce = 1024;

    void AllocateBlock(int slots);
    // Makes and links the next slots of the allocated blocks; false when
    // every allocated slot is made.
    bool MakeSlots();

    std::string name_;
    std::atomic<int> count_{0};
    std::atomic<TListSlot*> chain_{nullptr};
    TListSlot* last_ = nullptr;
    size_t highWater_ = 0;  // slots from the first that have ever held an item
    size_t made_ = 0;       // slots in the chain
    size_t unmade_ = 0;     // slots of allocated blocks not in the chain yet
    std::vector<std::unique_ptr<TListSlot[]>> blocks_;
    std::recursive_mutex lock_;
};

}  // namespace kx
