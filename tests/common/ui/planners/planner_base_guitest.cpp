// The base control: columns and rows, line counts, the filter, the source
// link and moving the cell selection by keyboard.
#include <gtest/gtest.h>

#include "common/ui/planners/sp_errors.h"
#include "day_fixture.h"

namespace kx {
namespace {

using test::At;
using test::Monday;

// A column's width is the remaining width divided by the remaining columns, rounded half to even.
// For 102 pixels: 102 / 5 = 20.4 gives 20, 82 / 4 = 20.5 gives 20, 62 / 3 = 20.67 gives 21, 41 / 2
// = 20.5 gives 20, and the last takes the 21 left. Rounding halves up would give the second column
// 21.
TEST(PlannerBase, ColumnsShareTheWidthRoundedHalfToEven) {
    TSPBasePlanner planner;
    planner.resize(200, 100);
    // What the control keeps for itself beside the client area. Adding it makes the client area
    // exactly 102 pixels wide on any style.
    const int bar = planner.width() - planner.ClientRect().width();
    planner.resize(102 + bar, 100);
    planner.SetColumnCount(5);
    std::vector<int> widths;
    for (int i = 0; i < planner.ColumnCount(); ++i) widths.push_back(planner.Columns(i).Right - planner.Columns(i).Left);
    EXPECT_EQ(widths, (std::vector<int>{20, 20, 21, 20, 21}));
}

TEST(PlannerBase, NegativeLineCountsAreRefused) {
    TSPBasePlanner planner;
    planner.SetHeaderLines(2);
    using TSetter = void (TSPBasePlanner::*)(int);
    // The four setters share one signature, so a single loop can put the same refusal to each of
    // them.
    for (TSetter set : {&TSPBasePlanner::SetHeaderLines, &TSPBasePlanner::SetAllDayLines,
                        &TSPBasePlanner::SetFooterLines, &TSPBasePlanner::SetRulerWidth}) {
        try {
            (planner.*set)(-1);
            ADD_FAILURE();
        } catch (const ESPPlannerError& e) {
            EXPECT_STREQ(e.what(), "Value must be 0 or larger");
        }
    }
    // A refused value leaves the old one in place.
    EXPECT_EQ(planner.HeaderLines(), 2);
    EXPECT_EQ(planner.AllDayLines(), 0);
}

TEST(PlannerBase, FilterDecidesWhatIsShown) {
    // Filter text matches a part of the item's text in any case, and so does the filter resource
    // with case. The planner's own resource list is stricter: an item of "eva" isn't shown where
    // just "Eva" is listed.
    struct TCase {
        const char* name;
        uint8_t filter;
        const char* text;
        const char* resource;
        bool withResources;
        bool shown;
    } cases[] = {
        {"capital filter text", kSPFilterAll, "MEET", "", false, true},
        {"text not contained", kSPFilterAll, "call", "", false, false},
        {"timed items left out", flAllDay | flPrivate, "", "", false, false},
        {"resource filter any case", kSPFilterAll, "", "EVA", false, true},
        {"resource of another case", kSPFilterAll, "", "", true, false},
    };
    for (const TCase& c : cases) {
        TSPBasePlanner planner;
        TSPCustomSource source;
        // The item is handed straight to CanShowItem, so the source needn't be linked to the
        // planner.
        TSPPlanItem* item = source.AddItem("eva", "Team Meeting", At(9), At(10));
        if (c.withResources) planner.Resources().Add("Eva");
        planner.SetFiltered(true);
        planner.SetFilter(c.filter);
        planner.SetFilterText(c.text);
        planner.SetFilterResource(c.resource);
        EXPECT_EQ(planner.CanShowItem(item), c.shown) << c.name;
    }
}

TEST(PlannerBase, SourceLinkAndItemSelection) {
    test::TDayFixture f;
    TSPPlanItem* item = f.source.AddItem("", "a", Monday() + At(9), Monday() + At(10));
    // The row of 09:30 lies inside the item, so the click selects the item and not just a cell.
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, f.Cell(0, f.Row(9, 30)));
    ASSERT_EQ(f.planner->SelectedCount(), 1);
    f.planner->SetSource(&f.source);  // the same again: nothing
    EXPECT_EQ(f.planner->SelectedCount(), 1);
    // Unlinking has to drop the selection too, or the planner would go on pointing at an item of a
    // source it no longer shows.
    f.planner->SetSource(nullptr);
    EXPECT_EQ(f.planner->SelectedCount(), 0);
    // Row 19 is 09:30 in half-hour rows, the cell clicked above, where the item no longer answers.
    EXPECT_EQ(f.planner->ItemAt(f.Cell(0, 19).x(), f.Cell(0, 19).y()), nullptr);
    (void)item;
}

TEST(PlannerBase, KeyboardMovesTheSelection) {
    // Ranges give the first column and row, then the last ones. Rows run from 0 to 47, and -1 is
    // the all-day row, which Down reaches on its way into the next column if it is shown. Page Up
    // from row 3 stops at row 0, and End goes to the last row of the last column.
    struct TCase {
        const char* name;
        int allDayLines;
        TSPCellRange start;
        Qt::Key key;
        TSPCellRange end;
    } cases[] = {
        {"up stops at row 0 without an all-day row", 0, {0, 0, 0, 0}, Qt::Key_Up, {0, 0, 0, 0}},
        {"down from the last row goes to the next column", 0, {0, 47, 0, 47}, Qt::Key_Down, {1, 0, 1, 0}},
        {"page up from row 3", 0, {1, 3, 1, 3}, Qt::Key_PageUp, {1, 0, 1, 0}},
        {"down from the last row reaches the all-day row", 1, {0, 47, 0, 47}, Qt::Key_Down, {1, -1, 1, -1}},
        {"end", 0, {0, 5, 0, 5}, Qt::Key_End, {1, 47, 1, 47}},
    };
    for (const TCase& c : cases) {
        test::TDayFixture f;
        f.planner->SetDayCount(2);
        if (c.allDayLines) f.source.AddItem("", "all day", Monday(), Monday() + 1, true);
        ASSERT_EQ(f.planner->AllDayLines(), 1) << c.name;  // the day view keeps one all-day line
        if (!c.allDayLines) f.planner->SetAllDayLines(0);
        // Scrolls the start row into view, since a click can reach only what is on screen. Row 47
        // would otherwise lie below the visible part.
        f.planner->SetTopRow(c.start.FirstRow < 0 ? 0 : c.start.FirstRow);
        QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, f.Cell(c.start.FirstCol, c.start.FirstRow));
        ASSERT_EQ(f.planner->Selection(), c.start) << c.name;
        QTest::keyClick(f.planner.get(), c.key);
        EXPECT_EQ(f.planner->Selection(), c.end) << c.name;
    }
}

}  // namespace
}  // namespace kx
