/*
 * Keeps item pointers in a chain of reusable slots. AllocateBlock mostly just raises a counter,
 * and MakeSlots builds the slots in batches once Add finds no empty one. The lock is recursive
 * because these methods call each other while holding it.
 */
#include "server/runtime/pool/thr_linked_list.h"

namespace kx {

TLinkedList::TLinkedList(std::string name, int initialSlots) : name_(std::move(name)) {
    AllocateBlock(initialSlots);
}

TLinkedList::~TLinkedList() {
    std::lock_guard guard(lock_);
    chain_.store(nullptr);
    blocks_.clear();
}

void TLinkedList::AllocateBlock(int slots) {
    std::lock_guard guard(lock_);
    unmade_ += static_cast<size_t>(slots < 1 ? 1 : slots);
    if (last_ == nullptr) MakeSlots();
}

bool TLinkedList::MakeSlots() {
    if (unmade_ == 0) return false;
    // A block of 65535 slots is made as 63 batches of 1024 and a last one of 1023.
    const size_t slots = unmade_ < kMadeAtOnce ? unmade_ : kMadeAtOnce;
    auto block = std::make_unique<TListSlot[]>(slots);
    for (size_t i = 0; i + 1 < slots; ++i) block[i].Next.store(&block[i + 1]);
    TListSlot* first = &block[0];
    if (last_ == nullptr) chain_.store(first);
    else last_->Next.store(first);
    last_ = &block[slots - 1];
    blocks_.push_back(std::move(block));
    made_ += slots;
    unmade_ -= slots;
    return true;
}

TListSlot* TLinkedList::Add(void* item) {
    std::lock_guard guard(lock_);
    for (;;) {
        size_t index = 0;
        for (TListSlot* s = chain_.load(); s != nullptr; s = s->Next.load(), ++index) {
            if (s->Item.load() == nullptr) {
                s->Item.store(item);
                ++count_;
                // ForEach stops at this mark, so an item stored beyond it would be skipped; it
                // never falls.
                if (index >= highWater_) highWater_ = index + 1;
                return s;
            }
        }
        if (!MakeSlots()) AllocateBlock(kBlockSlots);
    }
}

bool TLinkedList::Contains(const void* item) {
    bool found = false;
    ForEach([&](void* stored, TListSlot*) {
        found = stored == item;
        return !found;
    });
    return found;
}

void TLinkedList::Remove(void* item, TListSlot*& slot) {
    std::lock_guard guard(lock_);
    if (slot == nullptr || slot->Item.load() != item) return;
    slot->Item.store(nullptr);
    --count_;
    slot = nullptr;
}

void TLinkedList::MoveTo(TLinkedList& target, void* item, TListSlot*& slot) {
    // Opposite moves between the same two lists take these locks in opposite order, so callers
    // must serialise them with a lock of their own.
    std::lock_guard source(lock_);
    std::lock_guard other(target.lock_);
    TListSlot* before = slot;
    Remove(item, slot);
    // Remove nulls slot on success, so an unchanged pointer, null included, means nothing was
    // removed.
    if (slot == before) return;  // not here: nothing to move
    slot = target.Add(item);
}

size_t TLinkedList::SlotCount() {
    std::lock_guard guard(lock_);
    return made_ + unmade_;
}

}  // namespace kx
