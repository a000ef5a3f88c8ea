/*
 * Checks how progress items move between states and how managers combine them. An item starts with
 * BeginProgress, changes through UpdateProgress under a fixed transition table, and is freed when
 * it reaches None. A manager derives one state, text and percentage from its items, and a window's
 * manager passes its items on to its parent, which reports them as events. Items belong to the
 * manager that began them, and parent and child must let go of each other whichever is destroyed
 * first.
 */
#include "client/core/session/progress_manager.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/logging/kx_assert.h"

namespace kx {
namespace {

using S = TProgressState;

// The rows are indexed by the numeric value of the state, so their order must follow the enum. All
// 36 pairs are tried: nothing leaves None, and Cancel cannot go back to work.
TEST(ProgressManager, TransitionTable) {
    const std::vector<std::vector<S>> allowed = {
        /* NoChange */ {S::NoChange, S::None, S::Process, S::OpenProcess, S::Cancel},
        /* None */ {},
        /* Process */ {S::None, S::Process, S::OpenProcess, S::Cancel, S::Closing},
        /* OpenProcess */ {S::None, S::Process, S::OpenProcess, S::Cancel, S::Closing},
        /* Cancel */ {S::None, S::Cancel, S::Closing},
        /* Closing */ {S::None, S::Closing},
    };
    for (int from = 0; from < 6; ++from)
        for (int to = 0; to < 6; ++to) {
            const auto& list = allowed[static_cast<size_t>(from)];
            const bool expected = std::find(list.begin(), list.end(), static_cast<S>(to)) != list.end();
            EXPECT_EQ(IsValidTransition(static_cast<S>(from), static_cast<S>(to)), expected) << from << "->" << to;
        }
    EXPECT_THROW(IsValidTransition(static_cast<S>(6), S::None), EAssertionFailed);
}

TEST(ProgressManager, AForbiddenChangeRaisesAndKeepsTheState) {
    TBaseProgressManager manager;
    TProgressRec* item = nullptr;
    ASSERT_TRUE(manager.BeginProgress(item, 0, "x", S::Cancel));
    try {
        manager.UpdateProgress(item, -1, S::Process, "");
        ADD_FAILURE();
    } catch (const EBPM_InvalidState& e) {
        // The message holds the states as numbers, here from Cancel (4) to Process (2).
        EXPECT_STREQ(e.what(), "UpdateProgress 4 2");
    }
    EXPECT_EQ(item->State, S::Cancel);
    EXPECT_THROW(manager.BeginProgress(item, 0, "", S::Closing), EAssertionFailed);
}

TEST(ProgressManager, PercentagesAreStoredReducedAndMultiplied) {
    TBaseProgressManager manager;
    EXPECT_EQ(manager.GetPercent(), -1);
    TProgressRec *a = nullptr, *b = nullptr;
    manager.BeginProgress(a, 0, "", S::Process);
    manager.BeginProgress(b, 0, "", S::Process);
    // 150 is stored as 50. With both items at 50 the total is 50 * 50 / 100 = 25, as for nested
    // steps, not an average.
    manager.UpdateProgress(a, 150, S::NoChange, "");
    EXPECT_EQ(a->Percent, 50);
    manager.UpdateProgress(b, 50, S::NoChange, "text");
    // A percentage of -1, NoChange and an empty text each leave the stored value as it is.
    manager.UpdateProgress(b, -1, S::NoChange, "");
    EXPECT_EQ(b->Percent, 50);
    EXPECT_EQ(b->Text, "text");
    EXPECT_EQ(manager.GetPercent(), 25);
}

TEST(ProgressManager, AnItemReachingNoneIsFreedAndLaterUpdatesDoNothing) {
    TBaseProgressManager manager;
    TProgressRec* item = nullptr;
    manager.BeginProgress(item, 0, "", S::OpenProcess);
    // A second copy of the pointer, used below to update the item after it has been freed. The
    // manager must find that it no longer holds the item without reading it.
    TProgressRec* handle = item;
    manager.UpdateProgress(item, -1, S::None, "");
    EXPECT_EQ(manager.GetCount(), 0);
    manager.UpdateProgress(handle, 10, S::Process, "");  // stale handle: ignored
    TBaseProgressManager other;
    TProgressRec* foreign = nullptr;
    other.BeginProgress(foreign, 0, "", S::Process);
    // Ending an item that another manager holds must change neither the pointer nor that manager.
    manager.EndProgress(foreign);
    EXPECT_NE(foreign, nullptr);
    EXPECT_EQ(other.GetCount(), 1);
}

TEST(ProgressManager, WindowsChainUnderTheMainManager) {
    TProgressManager main;
    TProgressManager window(&main);
    window.OwnerName = "frmObjects";
    std::vector<std::pair<TProgressManager::TEvent, TProgressRec*>> heard;
    main.OnProgress = [&](TProgressManager::TEvent e, TProgressRec* item) { heard.emplace_back(e, item); };

    EXPECT_EQ(main.GetState(), S::None);
    EXPECT_EQ(main.GetText(), " ");
    TProgressRec *wait = nullptr, *work = nullptr;
    window.BeginProgress(wait, 0, "Čekám na server", S::OpenProcess);
    EXPECT_EQ(wait->OwnerName, "frmObjects");
    EXPECT_EQ(main.GetState(), S::OpenProcess);
    EXPECT_EQ(main.GetText(), "frmObjects:\r\nČekám na server\r\n");
    window.BeginProgress(work, 0, "", S::Process);
    // The first item is still in OpenProcess, yet the total is Process and later Cancel: the
    // strongest state among the items wins, not the latest or the first.
    EXPECT_EQ(main.GetState(), S::Process);
    window.UpdateProgress(work, -1, S::Cancel, "");
    EXPECT_EQ(main.GetState(), S::Cancel);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0], std::make_pair(TProgressManager::TEvent::Create, wait));
    EXPECT_EQ(heard[2], std::make_pair(TProgressManager::TEvent::Change, work));

    // Ending everything at the main manager also ends the items its windows began.
    main.EndAll();
    EXPECT_EQ(window.GetCount(), 0);
    EXPECT_EQ(main.GetState(), S::None);
    EXPECT_EQ(heard.back().first, TProgressManager::TEvent::Destroy);
}

TEST(ProgressManager, ADestroyedWindowManagerLeavesItsParent) {
    TProgressManager main;
    {
        TProgressManager window(&main);
        EXPECT_EQ(main.Children().size(), 1u);
    }
    EXPECT_TRUE(main.Children().empty());
    // The reverse order: the parent goes first and has to clear the child's pointer to it.
    TProgressManager orphan;
    {
        TProgressManager parent;
        orphan.SetParent(&parent);
    }
    EXPECT_EQ(orphan.Parent(), nullptr);
}

}  // namespace
}  // namespace kx
