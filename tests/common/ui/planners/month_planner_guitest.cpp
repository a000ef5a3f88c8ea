// The month view on the offscreen platform: the page of six weeks, the day
// labels with month names, the groups of resources, the items of a week
// row and the refused values.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"

#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"
#include "planner_times.h"
#include "planner_drops.h"
#include "view_fixture.h"

namespace kx {
namespace {

using test::At;
using TMonthFixture = test::TViewFixture<TSPMonthPlanner>;

// Takes the expected month name from the same function the library offers, so the label table
// below holds in whatever language that function answers.
std::string Name(int month) { return SPMonthName(month).toStdString(); }

TEST(MonthPlanner, MarchWithAMondayStartAsksForSixWeeks) {
    TMonthFixture f;
    f.planner->SetWeekStart(wsMonday);
    // Drops what the set-up and the new week start may have asked for, so the single request
    // counted below is the one ShowDate makes.
    f.source.ClearRequests();
    f.planner->ShowDate(EncodeDate(2024, 3, 15));
    EXPECT_EQ(f.planner->Month(), 3);
    EXPECT_EQ(f.planner->Year(), 2024);
    // 1 March 2024 is a Friday, so the page starts on the Monday before it, 26 February.
    EXPECT_EQ(f.planner->FirstShownDay(), EncodeDate(2024, 2, 26));
    ASSERT_EQ(f.source.Requests().size(), 1u);
    EXPECT_EQ(f.source.Requests()[0].StartTime, EncodeDate(2024, 2, 26));
    // The end is 42 days after 1 March, not after the first shown day: the 42 cells from 26
    // February end at 8 April, and the request reaches four days beyond them.
    EXPECT_EQ(f.source.Requests()[0].EndTime, EncodeDate(2024, 4, 12));
    EXPECT_EQ(f.planner->ColumnCount(), 7);
    EXPECT_EQ(f.planner->RowCount(), 6);
    TDateTime start = 0, end = 0;
    f.planner->GetCellTimes(4, 0, start, end);  // Friday of the first week
    EXPECT_EQ(start, EncodeDate(2024, 3, 1));
    EXPECT_EQ(end, start + 1);
}

TEST(MonthPlanner, DayLabelsNameTheMonthWhereOneBegins) {
    // A cell's day is the first shown day plus 7 * row + col: for December 2024 the page starts on
    // 25 November, and column 2 of row 5 is 37 days later, 1 January 2025. The month is named on
    // the first cell and on the first of a month, and the year is added where it differs from that
    // of the shown month. The narrow label is the bare day number.
    struct TCase {
        int year, month;
        TSPWeekStart weekStart;
        int col, row;
        std::string wide, narrow;
    } cases[] = {
        {2024, 3, wsMonday, 0, 0, "26. " + Name(2), "26"},
        {2024, 3, wsMonday, 4, 0, "1. " + Name(3), "1"},
        {2024, 3, wsMonday, 1, 0, "27", "27"},
        {2024, 3, wsMonday, 0, 5, "1. " + Name(4), "1"},  // 1 April
        {2024, 12, wsMonday, 2, 5, "1. " + Name(1) + " 2025", "1"},
        {2025, 1, wsMonday, 0, 0, "30. " + Name(12) + " 2024", "30"},
        {2024, 3, wsSunday, 0, 0, "25. " + Name(2), "25"},
    };
    for (const TCase& c : cases) {
        TMonthFixture f;
        f.planner->SetWeekStart(c.weekStart);
        f.planner->ShowDate(EncodeDate(c.year, c.month, 1));
        EXPECT_EQ(f.planner->DayLabel(c.col, c.row, true), c.wide) << c.year << "-" << c.month;
        EXPECT_EQ(f.planner->DayLabel(c.col, c.row, false), c.narrow);
    }
}

TEST(MonthPlanner, ResourcesSideBySideOrOneBelowTheOther) {
    // Grouping by resource doubles the columns and adds a header line, grouping by date doubles
    // the rows and adds a ruler, and without grouping there is one page for both. The -1 marks
    // that last case, which has no cell of its own for the second resource.
    struct TCase {
        TSPGroupBy groupBy;
        int cols, rows, headerLines, rulerWidth;
        int firstCol, firstRow;  // the second resource's first cell
    } cases[] = {
        {grResource, 14, 6, 2, 0, 7, 0},
        {grDate, 7, 12, 1, 3, 0, 6},
        {grNone, 7, 6, 1, 0, -1, -1},
    };
    for (const TCase& c : cases) {
        TMonthFixture f;
        // The grouping is set before there are any resources, so the counts below also show that
        // adding a resource lays the page out again.
        f.planner->SetGroupBy(c.groupBy);
        f.planner->ShowDate(EncodeDate(2024, 3, 1));
        f.planner->Resources().Add("Anna");
        f.planner->Resources().Add("Bert");
        EXPECT_EQ(f.planner->ColumnCount(), c.cols);
        EXPECT_EQ(f.planner->RowCount(), c.rows);
        EXPECT_EQ(f.planner->HeaderLines(), c.headerLines);
        EXPECT_EQ(f.planner->RulerWidth(), c.rulerWidth);
        TSPPlanItem* item = f.source.AddItem("Bert", "b", EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 6), true);
        // Tuesday 5 March is the second week's second day.
        bool before = false, after = false;
        // Without grouping, Bert's item lies in the shared page, and the checks of separate pages
        // don't apply.
        if (c.firstCol < 0) {
            EXPECT_FALSE(f.planner->GetItemRect(item, 1, 1, before, after).isEmpty());
            continue;
        }
        // The same day in Anna's page must stay empty. Bert's copy of that day is seven columns to
        // the right or six rows further down.
        EXPECT_TRUE(f.planner->GetItemRect(item, 1, 1, before, after).isEmpty());
        EXPECT_FALSE(f.planner->GetItemRect(item, c.firstCol + 1, c.firstRow + 1, before, after).isEmpty());
        EXPECT_EQ(f.planner->GetCellResource(c.firstCol + 1, c.firstRow + 1)->Name(), "Bert");
        // Two pixels of separator between the resources' pages.
        QImage image(f.planner->size(), QImage::Format_RGB32);
        f.planner->render(&image);
        const QRgb separator = ToQColor(f.planner->SeparatorColor).rgb();
        const QRect cells = f.planner->CellsRect;
        if (c.groupBy == grResource) {
            // Right is exclusive, so Right - 2 and the pixel after it are the last two of Anna's
            // Sunday column. The y lies inside a row, clear of its top line.
            const int x = f.planner->Columns(6).Right - 2, y = cells.top() + f.planner->RowTops(2) + 5;
            EXPECT_EQ(image.pixel(x, y), separator);
            EXPECT_EQ(image.pixel(x + 1, y), separator);
        } else {
            // The same check turned round: the last two pixel lines above row 6, where Bert's
            // weeks begin.
            const int y = cells.top() + f.planner->RowTops(6) - 2, x = f.planner->Columns(3).Left + 5;
            EXPECT_EQ(image.pixel(x, y), separator);
            EXPECT_EQ(image.pixel(x, y + 1), separator);
        }
        // An item whose resource the planner doesn't have must turn up in none of the week lists,
        // neither Anna's nor Bert's.
        TSPPlanItem* stranger = f.source.AddItem("Nobody", "n", EncodeDate(2024, 3, 5), EncodeDate(2024, 3, 6), true);
        for (int i = 0; i < f.planner->WeekListCount(); ++i) EXPECT_EQ(f.planner->WeekItems(i).Find(stranger), nullptr);
    }
}

TEST(MonthPlanner, ABarAcrossAWeekEndRunsOnInTheNextRow) {
    TMonthFixture f;
    f.planner->ShowDate(EncodeDate(2024, 3, 1));
    // Saturday 9 March to Tuesday 12 March: two week rows.
    TSPPlanItem* item = f.source.AddItem("", "trip", EncodeDate(2024, 3, 9), EncodeDate(2024, 3, 13), true);
    // GetItemRect answers for the piece of the item at the given cell and sets both flags: whether
    // the item goes on before that piece and whether it goes on after it.
    bool before = false, after = false;
    const QRect first = f.planner->GetItemRect(item, 5, 1, before, after);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    // The true start is set in by 3 pixels, while the side that runs on goes to the edge of the
    // week. The second piece mirrors this: flush at the left, and short of the column's edge at
    // its true end.
    EXPECT_EQ(first.left(), f.planner->Columns(5).Left + 3);
    EXPECT_EQ(first.right(), f.planner->Columns(6).Right - 2);
    const QRect second = f.planner->GetItemRect(item, 1, 2, before, after);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_EQ(second.left(), f.planner->Columns(0).Left);
    EXPECT_EQ(second.right(), f.planner->Columns(1).Right - 5);
    // Just the true end can be gripped for resizing. The left side of the second piece is a mere
    // continuation, so a hit there counts as the body.
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(second.right() - 1, second.center().y())), ipRightEdge);
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(second.left() + 1, second.center().y())), ipBody);
}

TEST(MonthPlanner, ATimedItemShowsItsStartAndMovesByItsTimeLabel) {
    TMonthFixture f(900, 600);
    f.planner->ShowDate(EncodeDate(2024, 3, 1));
    TSPPlanItem* item =
        f.source.AddItem("", "dentist", EncodeDate(2024, 3, 6) + At(9), EncodeDate(2024, 3, 6) + At(10));
    bool before = false, after = false;
    const QRect r = f.planner->GetItemRect(item, 2, 1, before, after);
    // The hits below rely on a bar wide enough for the time label as well as the text. If it were
    // narrower they would test something else, so the test stops here.
    ASSERT_GT(r.width(), 9 * f.planner->CharWidth());
    EXPECT_EQ(f.planner->ItemAt(r.left() + 2, r.center().y()), item);
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(r.left() + 2, r.center().y())), ipMoveGrip);
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(r.right() - 2, r.center().y())), ipBody);
    const QRect edit = f.planner->GetEditRect(item, 2, 1);
    // The editor starts six character widths and a pixel into the bar, which leaves the time label
    // uncovered while the text is edited.
    EXPECT_EQ(edit.left(), r.left() + 1 + 6 * f.planner->CharWidth());
}

TEST(MonthPlanner, ATypedItemIsAllDayInTheResourceOfItsColumn) {
    TMonthFixture f;
    f.planner->SetGroupBy(grResource);
    f.planner->ShowDate(EncodeDate(2024, 3, 1));
    f.planner->Resources().Add("Anna");
    f.planner->Resources().Add("Bert");
    // The factory the source uses to make the item once the user starts typing in an empty cell.
    f.source.ItemClass = [] { return new TSPPlanItem; };
    TSPPlanItem* typed = nullptr;
    QObject::connect(f.planner.get(), &TSPBasePlanner::ItemInserted, [&](TSPPlanItem* i) { typed = i; });
    // Column 9 is 7 + 2, the Wednesday of Bert's page, and row 1 makes it 6 March. The click has
    // to come first, as the typed key goes to the selected cell.
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, f.Cell(9, 1));
    QTest::keyClicks(f.planner.get(), "x");
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->AllDay());
    EXPECT_EQ(typed->Resource(), "Bert");
    EXPECT_EQ(typed->StartTime(), EncodeDate(2024, 3, 6));
}

TEST(MonthPlanner, RefusedMonthAndYearKeepThePage) {
    TMonthFixture f;
    f.planner->ShowDate(EncodeDate(2024, 3, 1));
    // The refused values are the nearest ones outside 1 to 12 for the month and 1 to 9999 for the
    // year.
    struct TCase {
        bool month;
        int value;
        const char* error;
    } cases[] = {{true, 13, "Invalid month value"}, {true, 0, "Invalid month value"},
                 {false, 0, "Invalid year value"}, {false, 10000, "Invalid year value"}};
    for (const TCase& c : cases) {
        try {
            c.month ? f.planner->SetMonth(c.value) : f.planner->SetYear(c.value);
            // Reached only if the setter didn't throw.
            ADD_FAILURE() << c.error;
        } catch (const ESPPlannerError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        EXPECT_EQ(f.planner->Month(), 3);
        EXPECT_EQ(f.planner->Year(), 2024);
    }
    // Each setter keeps the other part of the date, so after both calls the page is that of
    // December 2025.
    f.planner->SetMonth(12);
    f.planner->SetYear(2025);
    EXPECT_EQ(f.planner->FirstOfMonth(), EncodeDate(2025, 12, 1));
}

TEST(MonthPlanner, DraggedItemsShowWhereTheyWouldLandAndMoveThere) {
    TMonthFixture f(900, 600);
    f.planner->SetGroupBy(grResource);
    f.planner->ShowDate(EncodeDate(2024, 3, 1));
    f.planner->Resources().Add("Anna");
    f.planner->Resources().Add("Bert");
    int saves = 0;
    // Counts the saves, to show that dragging over cells saves nothing and the drop saves once.
    f.source.OnItemSave = [&](TSPCustomSource&, TSPPlanItem*) { ++saves; };
    TSPPlanItem* item =
        f.source.AddItem("Anna", "a", EncodeDate(2024, 3, 6) + At(9), EncodeDate(2024, 3, 6) + At(10));
    bool before = false, after = false;
    const QRect r = f.planner->GetItemRect(item, 2, 1, before, after);
    QTest::mousePress(f.planner.get(), Qt::LeftButton, {}, r.center());
    // The press selects the item, and the drag needs that selection. Without it the rest of the
    // test would have nothing to move.
    ASSERT_EQ(f.planner->SelectedCount(), 1);
    QMimeData* mime = f.planner->PrepareDrag();
    // The drag starts from the day of the pressed cell, at midnight, although the item itself
    // starts at 09:00.
    EXPECT_EQ(f.planner->DragStartTime(), EncodeDate(2024, 3, 6));
    // Over Anna's Friday of the next week the item shows only there.
    test::DragOver(f.planner.get(), mime, f.Cell(4, 2));
    EXPECT_EQ(f.planner->DropResource(), "Anna");
    ASSERT_NE(f.planner->WeekItems(2).Find(item), nullptr);
    // The offset of 9 is the item's 09:00 start: the drag changes the day and keeps the time of
    // day.
    EXPECT_NEAR(f.planner->WeekItems(2).Find(item)->Offset(), 9, 1e-9);
    EXPECT_EQ(f.planner->WeekItems(1).Find(item), nullptr);
    // Over Bert's it shows there, and in Anna's week too, as another
    // resource's drop may copy.
    const QPoint target = f.Cell(7 + 4, 2);
    test::DragOver(f.planner.get(), mime, target);
    EXPECT_EQ(f.planner->DropResource(), "Bert");
    // The week lists run through one resource after the other, six weeks each, so Bert's third
    // week is list 6 + 2.
    ASSERT_NE(f.planner->WeekItems(6 + 2).Find(item), nullptr);
    EXPECT_NEAR(f.planner->WeekItems(6 + 2).Find(item)->Offset(), 9, 1e-9);
    EXPECT_EQ(f.planner->WeekItems(2).Find(item), nullptr);
    EXPECT_NE(f.planner->WeekItems(1).Find(item), nullptr);
    // The button is let go where it was pressed, so the move checked below comes from the drop and
    // not from the release.
    QTest::mouseRelease(f.planner.get(), Qt::LeftButton, {}, r.center());
    test::DropAt(f.planner.get(), mime, target);
    // Times are fractions of a day in floating point, hence the small tolerance.
    EXPECT_NEAR(item->StartTime(), EncodeDate(2024, 3, 15) + At(9), 1e-9);
    EXPECT_EQ(item->Resource(), "Bert");
    EXPECT_EQ(saves, 1);
    EXPECT_NE(f.planner->WeekItems(6 + 2).Find(item), nullptr);
}

TEST(MonthPlanner, TheHostMayDrawItemsItself) {
    TMonthFixture f;
    f.planner->ShowDate(EncodeDate(2024, 3, 1));
    TSPPlanItem* item = f.source.AddItem("", "own", EncodeDate(2024, 3, 6), EncodeDate(2024, 3, 7), true, false, 0x00FF00);
    bool before = false, after = false;
    const QRect r = f.planner->GetItemRect(item, 2, 1, before, after);
    for (bool drawn : {true, false}) {
        // A new list for each pass, so exactly one call per painting can be asserted. The item
        // lies within one day and so has a single piece to draw.
        std::vector<TSPDrawItemArgs> calls;
        f.planner->OnDrawItem = [&](QPainter& p, TSPDrawItemArgs& a) {
            calls.push_back(a);
            p.fillRect(a.ItemRect, Qt::black);
            // The arguments come by reference, and this is how the handler answers the planner.
            // The black is painted in both passes, so only the flag decides whether the planner
            // paints over it.
            a.Drawn = drawn;
        };
        QImage image(f.planner->size(), QImage::Format_RGB32);
        f.planner->render(&image);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].Item, item);
        EXPECT_EQ(calls[0].ItemRect, r);
        EXPECT_EQ(calls[0].ClipRect, f.planner->CellsRect);
        // Left drawn, the host's black stays; else the planner's green bar.
        const QColor seen = image.pixelColor(r.left() + 3, r.top() + 2);  // clear of the centred text
        // One comparison covers both passes: black must be seen exactly when the handler said it
        // had drawn the item.
        EXPECT_EQ(seen == QColor(Qt::black), drawn) << seen.name().toStdString();
        if (!drawn) EXPECT_EQ(seen, QColor(0, 255, 0));
    }
}

}  // namespace
}  // namespace kx
