/*
 * Drives a list of slots through adding, removing, moving and walking, first from one thread and
 * then from four. Add returns the slot that took the item, and Remove and MoveTo are given that
 * slot together with the item. Emptied slots stay in the list and are filled again, so the slot
 * count and the item count are separate figures.
 */
#include "server/runtime/pool/thr_linked_list.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kx {
namespace {

// The list is given the addresses of these; their values are never read.
int items[8];

TEST(ThrLinkedList, ZeroInitialSlotsStillHoldsOneAndGrowsByABlock) {
    TLinkedList list("t", 0);
    EXPECT_EQ(list.SlotCount(), 1u);
    list.Add(&items[0]);
    EXPECT_EQ(list.SlotCount(), 1u);
    list.Add(&items[1]);
    // The second item finds the single slot taken, so the list grows by a whole block and not by
    // one slot.
    EXPECT_EQ(list.SlotCount(), 1u + TLinkedList::kBlockSlots);
    EXPECT_EQ(list.Count(), 2);
}

TEST(ThrLinkedList, ALargeListCountsItsSlotsFromTheStartAndFillsThemInOrder) {
    TLinkedList list("t", 262140);
    EXPECT_EQ(list.SlotCount(), 262140u);
    std::vector<int> many(3000);
    std::vector<TListSlot*> slots;
    for (int& item : many) slots.push_back(list.Add(&item));
    EXPECT_EQ(list.SlotCount(), 262140u);
    EXPECT_EQ(list.Count(), 3000);
    EXPECT_EQ(slots.front(), list.First());
    // Each slot is the one after the slot before, across the blocks made.
    for (size_t i = 0; i + 1 < slots.size(); ++i) ASSERT_EQ(slots[i]->Next.load(), slots[i + 1]) << i;
    size_t seen = 0;
    list.ForEach([&](void* item, TListSlot* slot) {
        EXPECT_EQ(item, &many[seen]);
        EXPECT_EQ(slot, slots[seen]);
        ++seen;
        return true;
    });
    EXPECT_EQ(seen, many.size());
}

TEST(ThrLinkedList, RemoveWithAStaleSlotChangesNothing) {
    TLinkedList list("t", 4);
    TListSlot* a = list.Add(&items[0]);
    // Remove sets the caller's pointer to null on success, so a copy has to be kept to play the
    // stale one.
    TListSlot* stale = a;
    list.Remove(&items[0], a);
    EXPECT_EQ(a, nullptr);
    list.Add(&items[1]);  // reuses the first slot
    // The slot now holds items[1], so the pair no longer matches: the item stays, and so does the
    // caller's pointer.
    list.Remove(&items[0], stale);
    EXPECT_NE(stale, nullptr);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(list.Contains(&items[1]));
    EXPECT_FALSE(list.Contains(&items[0]));
}

TEST(ThrLinkedList, EmptiedFirstSlotIsReusedFirst) {
    TLinkedList list("t", 4);
    TListSlot* first = list.Add(&items[0]);
    TListSlot* keep = first;
    list.Add(&items[1]);
    list.Remove(&items[0], first);
    EXPECT_EQ(list.Add(&items[2]), keep);
}

TEST(ThrLinkedList, MoveToUpdatesCountsAndTheSlot) {
    TLinkedList source("s", 4);
    TLinkedList target("t", 4);
    TListSlot* slot = source.Add(&items[0]);
    source.MoveTo(target, &items[0], slot);
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(target.Count(), 1);
    EXPECT_EQ(slot->Item.load(), &items[0]);
    EXPECT_EQ(slot, target.First());
}

TEST(ThrLinkedList, CountMatchesNonEmptySlotsUnderConcurrentUse) {
    TLinkedList list("t", 16);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                TListSlot* slot = list.Add(&items[t]);
                if (i % 2 == 0) list.Remove(&items[t], slot);
            }
        });
    }
    for (auto& th : threads) th.join();
    int stored = 0;
    list.ForEach([&](void*, TListSlot*) {
        ++stored;
        return true;
    });
    // Each thread adds 2000 times and removes again on the 1000 even rounds, which leaves 1000
    // entries of the same address per thread.
    EXPECT_EQ(stored, 4 * 1000);
    EXPECT_EQ(list.Count(), stored);
}

}  // namespace
}  // namespace kx
