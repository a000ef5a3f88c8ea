// The item source: sort order, change brackets, saved state and the record
// of ranges already asked for.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/planners/sp_errors.h"
#include "common/ui/planners/sp_source.h"
#include "planner_times.h"

namespace kx {
namespace {

using test::At;

using TRanges = std::vector<std::pair<TDateTime, TDateTime>>;

// Requests the ranges one after another and returns what the source passed on to its handler. The
// handler stays set after the return but refers to the local list, so a new one must be set before
// the source asks again, as the next call of Asked does.
TRanges Asked(TSPCustomSource& source, const TRanges& ranges) {
    TRanges asked;
    source.OnRequestItems = [&](TSPCustomSource&, TDateTime s, TDateTime e) { asked.emplace_back(s, e); };
    for (const auto& [s, e] : ranges) {
        source.BeginUpdate();
        source.RequestItems(s, e);
        source.EndUpdate();
    }
    return asked;
}

// Keeps the order of the source's own record, which need not be sorted by time.
TRanges Recorded(const TSPCustomSource& source) {
    TRanges out;
    for (const TSPRequest& r : source.Requests()) out.emplace_back(r.StartTime, r.EndTime);
    return out;
}

// Only the uncovered parts of a range are requested. After 10 to 12, the range 11 to 13 asks for
// 12 to 13 and extends the record to 13. A range around a recorded one asks for both outer parts,
// and the three pieces stay separate in the record.
TEST(PlannerSource, AsksOnlyForWhatWasNeverAsked) {
    struct TCase {
        const char* name;
        TRanges ranges, asked, recorded;
    } cases[] = {
        {"neighbours join", {{At(10), At(12)}, {At(12), At(14)}}, {{At(10), At(12)}, {At(12), At(14)}},
         {{At(10), At(14)}}},
        {"inside asks nothing", {{At(10), At(14)}, {At(11), At(12)}}, {{At(10), At(14)}}, {{At(10), At(14)}}},
        {"one side", {{At(10), At(12)}, {At(11), At(13)}}, {{At(10), At(12)}, {At(12), At(13)}},
         {{At(10), At(13)}}},
        {"around asks both outer parts once",
         {{At(10), At(12)}, {At(8), At(14)}},
         {{At(10), At(12)}, {At(8), At(10)}, {At(12), At(14)}},
         {{At(10), At(12)}, {At(8), At(10)}, {At(12), At(14)}}},
        {"the same range again", {{At(8), At(9)}, {At(8), At(9)}}, {{At(8), At(9)}}, {{At(8), At(9)}}},
    };
    for (const TCase& c : cases) {
        // A fresh source for each case, since the record of earlier requests decides what is
        // asked.
        TSPCustomSource source;
        EXPECT_EQ(Asked(source, c.ranges), c.asked) << c.name;
        EXPECT_EQ(Recorded(source), c.recorded) << c.name;
    }
}

// Without ClearRequests the second call would return an empty list, as the range is already on
// record.
TEST(PlannerSource, ClearRequestsAsksAgain) {
    TSPCustomSource source;
    Asked(source, {{At(10), At(12)}});
    source.ClearRequests();
    EXPECT_EQ(Asked(source, {{At(10), At(12)}}), (TRanges{{At(10), At(12)}}));
}

// Brackets nest by count: only the end that closes the outermost one gives the notice, and only if
// something changed inside. Outside a bracket every change gives its own.
TEST(PlannerSource, ChangesInABracketGiveOneNotice) {
    struct TCase {
        const char* name;
        int brackets;
        int changes;
        int expected;
    } cases[] = {{"no bracket", 0, 10, 10}, {"one bracket", 1, 10, 1}, {"nested brackets", 3, 10, 1},
                 {"bracket without changes", 1, 0, 0}};
    for (const TCase& c : cases) {
        TSPCustomSource source;
        // Added before the handlers are set, so that adding is not counted as a notice.
        TSPPlanItem* item = source.AddItem("", "a", At(9), At(10));
        int notices = 0, linkNotices = 0;
        source.OnChange = [&](TSPCustomSource&) { ++notices; };
        TSPPlannerLink link([&](TSPCustomSource*) { ++linkNotices; });
        source.AddLink(&link);
        for (int i = 0; i < c.brackets; ++i) source.BeginUpdate();
        // The text differs at every step, so each call is a real change.
        for (int i = 0; i < c.changes; ++i) item->SetText("t" + std::to_string(i));
        for (int i = 0; i < c.brackets; ++i) {
            // Checked before each end, which also covers the inner ones: with three brackets, the
            // first two ends must stay silent.
            EXPECT_EQ(notices, 0) << c.name << ": before the outermost end";
            source.EndUpdate();
        }
        EXPECT_EQ(notices, c.expected) << c.name;
        EXPECT_EQ(linkNotices, c.expected) << c.name;
    }
}

// Items are ordered by start, then by end, then by text from last to first: "early" starts at
// 8:00, "short" ends at 9:30, and the rest follow as z, b, a.
TEST(PlannerSource, KeepsItsItemsSorted) {
    TSPCustomSource source;
    source.AddItem("", "b", At(9), At(10));
    source.AddItem("", "a", At(9), At(10));
    source.AddItem("", "z", At(9), At(10), true);
    source.AddItem("", "early", At(8), At(12));
    source.AddItem("", "short", At(9), At(9, 30));
    std::vector<std::string> order;
    for (int i = 0; i < source.Count(); ++i) order.push_back(source.Items(i)->Text());
    EXPECT_EQ(order, (std::vector<std::string>{"early", "short", "z", "b", "a"}));
    // The item now runs from 11:00 to 12:00 and goes to the end at once, so an index read earlier
    // may mean another item after a change.
    source.Items(0)->SetStartTime(At(11));  // re-sorted on the change
    EXPECT_EQ(source.Items(source.Count() - 1)->Text(), "early");
}

// Inside a bracket the order is kept as well, whenever it is looked at.
TEST(PlannerSource, ItemsChangedInABracketAreInOrderWhenRead) {
    TSPCustomSource source;
    source.BeginUpdate();
    for (int hour : {12, 9, 15, 8}) {
        TSPPlanItem* item = source.Add();
        // The start goes first: it pushes the end along if needed, whereas an end set before the
        // start would be refused.
        item->SetStartTime(At(hour));
        item->SetEndTime(At(hour, 30));
        item->SetText(std::to_string(hour));
    }
    // The bracket holds back the notices but not the order: reading by index must already give the
    // earliest item.
    EXPECT_EQ(source.Items(0)->Text(), "8");
    EXPECT_EQ(source.IndexOf(source.Items(3)), 3);
    // The item named "8" now starts at 20:00. Names keep the hour of creation, which is why "8"
    // comes last in the final list.
    source.Items(0)->SetStartTime(At(20));
    TSPPlanItem* nine = source.Items(0);
    EXPECT_EQ(nine->Text(), "9");
    source.EndUpdate();
    std::vector<std::string> order;
    for (int i = 0; i < source.Count(); ++i) order.push_back(source.Items(i)->Text());
    EXPECT_EQ(order, (std::vector<std::string>{"9", "12", "15", "8"}));
}

// Moving the start past the end leaves a zero-length item, here from 11:00 to 11:00. Moving the
// end before the start is refused instead, and both times stay as they were.
TEST(PlannerSource, TimesKeepTheirOrder) {
    TSPCustomSource source;
    TSPPlanItem* item = source.AddItem("", "a", At(9), At(10));
    item->SetStartTime(At(11));
    EXPECT_EQ(item->EndTime(), At(11));  // the end follows
    EXPECT_THROW(item->SetEndTime(At(10)), ESPPlannerError);
    EXPECT_EQ(item->StartTime(), At(11));
    EXPECT_EQ(item->EndTime(), At(11));
    try {
        item->SetEndTime(At(8));
    } catch (const ESPPlannerError& e) {
        EXPECT_STREQ(e.what(), "End time cannot be earlier than start time");
    }
}

// AddItem leaves the item in a saved state, so the flags name just the three fields set
// afterwards. Cancel brings all of them back together.
TEST(PlannerSource, SavedStateTellsTheChanges) {
    TSPCustomSource source;
    TSPPlanItem* item = source.AddItem("Eva", "a", At(9), At(10));
    EXPECT_FALSE(item->Modified());
    EXPECT_EQ(item->GetChanges(), 0);
    item->SetText("b");
    item->SetEndTime(At(11));
    item->SetResource("Jan");
    EXPECT_TRUE(item->Modified());
    EXPECT_EQ(item->GetChanges(), chText | chEndTime | chResource);
    item->Cancel();
    EXPECT_FALSE(item->Modified());
    EXPECT_EQ(item->Text(), "a");
    EXPECT_EQ(item->EndTime(), At(10));
    EXPECT_EQ(item->Resource(), "Eva");
}

TEST(PlannerSource, AFailedSaveRestoresTheSavedValues) {
    TSPCustomSource source;
    int saves = 0;
    // Only the second save fails. The first one makes "b" the saved text, so the failure must lead
    // back to "b" and not to the initial "a".
    source.OnItemSave = [&](TSPCustomSource&, TSPPlanItem*) {
        if (++saves == 2) throw std::runtime_error("refused");
    };
    TSPPlanItem* item = source.AddItem("", "a", At(9), At(10));
    item->SetText("b");
    item->Save();
    EXPECT_FALSE(item->Modified());
    item->SetText("c");
    item->Shift(At(1));
    // The source restores the values and lets the exception through to the caller; turning it into
    // a signal is left to the planner.
    EXPECT_THROW(item->Save(), std::runtime_error);
    EXPECT_EQ(item->Text(), "b");
    EXPECT_EQ(item->StartTime(), At(9));
    EXPECT_FALSE(item->Modified());
}

TEST(PlannerSource, DeletingAndClearing) {
    TSPCustomSource source;
    std::vector<std::string> deleted;
    // The item can still be read in the handler; its text is copied because the item does not
    // outlive the deletion.
    source.OnItemDelete = [&](TSPCustomSource&, TSPPlanItem* item) { deleted.push_back(item->Text()); };
    TSPPlanItem* a = source.AddItem("", "a", At(9), At(10));
    source.AddItem("", "b", At(10), At(11));
    source.AddItem("", "c", At(11), At(12));
    a->Delete();
    EXPECT_EQ(deleted, std::vector<std::string>{"a"});
    EXPECT_EQ(source.Count(), 2);
    int notices = 0;
    // Set after the single deletion, so only the notice of Clear is counted: one for both
    // remaining items.
    source.OnChange = [&](TSPCustomSource&) { ++notices; };
    source.Clear();
    EXPECT_EQ(source.Count(), 0);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(deleted.size(), 1u);  // clearing is no deletion
}

// Assign copies the values and both kinds of icon, which Count adds up to three, and the copy
// shows no changes afterwards.
TEST(PlannerSource, CopyTakesValuesAndIcons) {
    TSPCustomSource source;
    TSPPlanItem* a = source.AddItem("Eva", "a", At(9), At(10), false, true, 0x00FF00, 4);
    a->Icons().Add(3);
    a->Icons().AddState(2);
    a->Icons().Add(0);
    TSPPlanItem* b = source.Add();
    b->Assign(a);
    ASSERT_EQ(b->Icons().Count(), 3);
    EXPECT_EQ(b->Icons().Items(0), 3);
    EXPECT_EQ(b->Icons().StateIndex(0), 2);
    EXPECT_EQ(b->Icons().StateIndex(1), -1);
    EXPECT_EQ(b->Text(), "a");
    EXPECT_EQ(b->Resource(), "Eva");
    EXPECT_TRUE(b->Private());
    EXPECT_EQ(b->BarStyle(), 4);
    EXPECT_EQ(b->GetChanges(), 0);
}

TEST(PlannerSource, LinksAndItemsOutliveEachOther) {
    // Held by a pointer so that the source can be destroyed while the link still exists.
    auto source = std::make_unique<TSPCustomSource>();
    TSPPlannerLink link([](TSPCustomSource*) {});
    source->AddLink(&link);
    TSPPlanItem* item = source->AddItem("", "a", 0, 1);
    // An item may be deleted directly, without going through the source, and takes itself out of
    // the list.
    delete item;  // leaves the list
    EXPECT_EQ(source->Count(), 0);
    source.reset();
    // The dying source clears the link's pointer, so the link never refers to a source that is
    // gone.
    EXPECT_EQ(link.Source(), nullptr);
}

}  // namespace
}  // namespace kx
