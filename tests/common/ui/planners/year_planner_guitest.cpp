// The year view on the offscreen platform: months in weekday columns, a
// year that starts in another month, bars split at month ends, typed items
// and refused values.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_errors.h"
#include "common/ui/planners/year/sp_year_planner.h"
#include "view_fixture.h"

namespace kx {
namespace {

using TYearFixture = test::TViewFixture<TSPYearPlanner>;

TEST(YearPlanner, MonthsLieInWeekdayColumns) {
    TYearFixture f(900, 500);
    // The columns depend on the first day of the week, so it is set here and not left to the
    // default.
    f.planner->SetWeekStart(wsMonday);
    f.planner->SetYear(2024);
    // A month can start up to six columns in and has at most 31 days: 6 + 31 = 37.
    EXPECT_EQ(f.planner->ColumnCount(), 37);
    EXPECT_EQ(f.planner->RowCount(), 12);
    // A day's column is its weekday offset plus the day less one. February 2024 starts on a
    // Thursday, column 3, so the 29th is in column 3 + 28 = 31, and columns 2 and 32 lie just
    // outside the month.
    struct TCase {
        int col, row;
        bool valid;
        TDateTime day;
    } cases[] = {
        {3, 1, true, EncodeDate(2024, 2, 1)},    // a Thursday
        {31, 1, true, EncodeDate(2024, 2, 29)},  // the leap day
        {32, 1, false, -1},
        {35, 1, false, -1},
        {2, 1, false, -1},
        {0, 0, true, EncodeDate(2024, 1, 1)},  // a Monday
        {6, 11, true, EncodeDate(2024, 12, 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f.planner->IsValidCell(c.col, c.row), c.valid) << c.col << "," << c.row;
        TDateTime start = 0, end = 0;
        // Cells outside the month give -1 as their start. Valid starts are whole days, so they can
        // be compared exactly.
        f.planner->GetCellTimes(c.col, c.row, start, end);
        EXPECT_EQ(start, c.day);
    }
    // With weeks from Monday, columns 5 and 6 are Saturday and Sunday and get the weekend colour.
    // Column 7 is a Monday again.
    EXPECT_EQ(f.planner->Columns(5).BackColor, kSPBtnShadow);
    EXPECT_EQ(f.planner->Columns(6).BackColor, kSPBtnShadow);
    EXPECT_EQ(f.planner->Columns(7).BackColor, clNone);
    EXPECT_EQ(f.planner->CornerText(), "2024");
}

TEST(YearPlanner, AYearFromOctoberRunsIntoTheNext) {
    TYearFixture f(900, 500);
    f.planner->SetYear(2024);
    // Forgets the requests made while the year was set up, so the one counted below comes from the
    // change of the first month.
    f.source.ClearRequests();
    f.planner->SetFirstMonth(10);
    EXPECT_EQ(f.planner->MonthStart(0), EncodeDate(2024, 10, 1));
    EXPECT_EQ(f.planner->MonthStart(11), EncodeDate(2025, 9, 1));
    EXPECT_EQ(f.planner->CornerText(), "2024-2025");
    // The year stands on the first row and again on January, where it changes. February in row 4
    // goes without it.
    EXPECT_EQ(f.planner->MonthLabel(0), SPMonthLabel(10) + " 2024");
    EXPECT_EQ(f.planner->MonthLabel(3), SPMonthLabel(1) + " 2025");
    EXPECT_EQ(f.planner->MonthLabel(4), SPMonthLabel(2));
    // Row 3 is January 2025. Four columns after its first day is the 5th, whichever weekday the
    // columns begin with.
    const int col = f.planner->FirstColumnOfRow(3) + 4;
    TDateTime start = 0, end = 0;
    f.planner->GetCellTimes(col, 3, start, end);
    EXPECT_EQ(start, EncodeDate(2025, 1, 5));
    ASSERT_EQ(f.source.Requests().size(), 1u);
    EXPECT_EQ(f.source.Requests()[0].StartTime, EncodeDate(2024, 10, 1));
    // The end is the first day after the twelve months, so the request covers September 2025 in
    // full.
    EXPECT_EQ(f.source.Requests()[0].EndTime, EncodeDate(2025, 10, 1));
}

TEST(YearPlanner, ABarOverAMonthEndHasNoFrameWhereItGoesOn) {
    TYearFixture f(900, 500);
    f.planner->SetYear(2024);
    // The end is midnight at the start of 3 February, so the bar covers 30 and 31 January and 1
    // and 2 February, two days in each row.
    TSPPlanItem* item = f.source.AddItem("", "trip", EncodeDate(2024, 1, 30), EncodeDate(2024, 2, 3), true);
    bool before = false, after = false;
    // Each month row has a rectangle of its own for the same item. The two flags tell whether the
    // item goes on before or after that row.
    const QRect jan = f.planner->GetItemRect(item, 0, 0, before, after);
    EXPECT_FALSE(before);
    EXPECT_TRUE(after);
    EXPECT_EQ(jan.left(), f.planner->Columns(f.planner->FirstColumnOfRow(0) + 29).Left);
    // The bar goes on in February, so its right end in January is body and can't be dragged as an
    // edge. The true start on the 30th still gives the left edge.
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(jan.right() - 1, jan.center().y())), ipBody);
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(jan.left() + 1, jan.center().y())), ipLeftEdge);
    const QRect feb = f.planner->GetItemRect(item, 0, 1, before, after);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    EXPECT_EQ(f.planner->ItemHitPart(item, QPoint(feb.right() - 1, feb.center().y())), ipRightEdge);
    EXPECT_EQ(f.planner->ItemAt(feb.center().x(), feb.center().y()), item);
    // The item doesn't reach March, and such a row gives an empty rectangle.
    EXPECT_TRUE(f.planner->GetItemRect(item, 0, 2, before, after).isEmpty());
}

TEST(YearPlanner, RefusedValuesKeepTheYear) {
    TYearFixture f;
    f.planner->SetYear(2024);
    // The values lie just outside the accepted ranges on both sides. The flag picks the setter:
    // SetYear when true, otherwise SetFirstMonth.
    struct TCase {
        bool year;
        int value;
        const char* error;
    } cases[] = {{true, 0, "Invalid year value"}, {true, 10000, "Invalid year value"},
                 {false, 0, "Invalid month value"}, {false, 13, "Invalid month value"}};
    for (const TCase& c : cases) {
        try {
            c.year ? f.planner->SetYear(c.value) : f.planner->SetFirstMonth(c.value);
            ADD_FAILURE() << c.error;
        } catch (const ESPPlannerError& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // Both values are checked after every case, so a refused month can't disturb the year, nor
        // a refused year the month.
        EXPECT_EQ(f.planner->Year(), 2024);
        EXPECT_EQ(f.planner->FirstMonth(), 1);
    }
}

TEST(YearPlanner, ATypedItemIsAllDayAndSaved) {
    TYearFixture f(900, 500);
    f.planner->SetYear(2024);
    // Gives the source the factory for items that are created by typing.
    f.source.ItemClass = [] { return new TSPPlanItem; };
    TSPPlanItem* typed = nullptr;
    QObject::connect(f.planner.get(), &TSPBasePlanner::ItemInserted, [&](TSPPlanItem* i) { typed = i; });
    // The click selects the cell and the key then starts an item in it. With weeks from Monday,
    // column 3 of row 1 is Thursday 1 February.
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, f.Cell(3, 1));
    QTest::keyClicks(f.planner.get(), "x");
    ASSERT_NE(typed, nullptr);
    EXPECT_TRUE(typed->AllDay());
    EXPECT_EQ(typed->StartTime(), EncodeDate(2024, 2, 1));
    // The all-day flag must not be left among the item's changes after the insertion.
    EXPECT_EQ(typed->GetChanges() & chAllDay, 0);
}

// Holidays of the tests: a first text on 1 January, second texts naming
// seasons.
class TSeasons : public TSPDateTextSource {
public:
    // Dates that match nothing leave the strings as they came in. December changes from Autumn to
    // Winter on the 21st, which gives one month two different second texts.
    void GetDateTexts(TDateTime date, std::string& first, std::string& second, std::string&) override {
        const TSPDate d = SPDateOf(date);
        if (d.Month == 1 && d.Day == 1) first = "New Year";
        if (d.Month == 1 || d.Month == 2) second = "Winter";
        if (d.Month == 12) second = d.Day < 21 ? "Autumn" : "Winter";
    }
};

TEST(YearPlanner, DateTextsLabelMonthsAndDays) {
    TYearFixture f(900, 600);
    f.planner->SetYear(2024);
    TSPPlanItem* item = f.source.AddItem("", "x", EncodeDate(2024, 1, 2), EncodeDate(2024, 1, 3), true);
    bool before = false, after = false;
    // Taken before any date texts are attached, as the measure for how far the bar moves down
    // later.
    const int plainTop = f.planner->GetItemRect(item, 0, 0, before, after).top();
    {
        // The block ends the life of the date texts while the planner still lives. The planner
        // must drop its pointer then, or the next label would read a destroyed object.
        TSeasons seasons;
        f.planner->SetDateTextSource(&seasons);
        // The month label collects the second texts of its days without repeating them: January's
        // 31 days give one Winter, December gives Autumn-Winter in date order. April has none and
        // keeps the bare name.
        EXPECT_EQ(f.planner->MonthLabel(0), SPMonthLabel(1) + "\r\nWinter");
        EXPECT_EQ(f.planner->MonthLabel(3), SPMonthLabel(4));
        EXPECT_EQ(f.planner->MonthLabel(11), SPMonthLabel(12) + "\r\nAutumn-Winter");
        EXPECT_EQ(f.planner->DayText(f.planner->FirstColumnOfRow(0), 0), "New Year");
        // 2 January has a second text but no first one. The day text comes from the first alone,
        // so it stays empty.
        EXPECT_EQ(f.planner->DayText(f.planner->FirstColumnOfRow(0) + 1, 0), "");
        // The bars make room for the day texts.
        EXPECT_EQ(f.planner->GetItemRect(item, 0, 0, before, after).top(), plainTop + f.planner->DayNumberHeight());
    }
    // Freed date texts are forgotten.
    EXPECT_EQ(f.planner->DateTextSource(), nullptr);
    EXPECT_EQ(f.planner->MonthLabel(0), SPMonthLabel(1));
}

TEST(YearPlanner, CellsTheHostDrawsGetNoDayNumber) {
    TYearFixture f(900, 600);
    f.planner->SetYear(2024);
    int cells = 0;
    // The callback blackens every cell but claims January's alone as drawn. The planner must leave
    // those as they are and paint over the black in the other rows.
    f.planner->OnDrawCell = [&](QPainter& p, TSPDrawCellArgs& a) {
        ++cells;
        p.fillRect(a.CellRect, Qt::black);
        a.Drawn = a.Row == 0;  // January only
    };
    QImage image(f.planner->size(), QImage::Format_RGB32);
    f.planner->render(&image);
    // The callback runs once for every cell of the grid, including those outside a month: 12 * 37
    // = 444.
    EXPECT_EQ(cells, 12 * 37);
    // Counts the nearly black pixels of a cell. The two pixels left out at each side keep the grid
    // lines from being counted.
    auto dark = [&](int col, int row) {
        const TSPPlannerColumn& c = f.planner->Columns(col);
        const int top = f.planner->CellsRect.top() + f.planner->RowTops(row);
        int n = 0;
        for (int y = top + 2; y < top + f.planner->RowHeights(row) - 2; ++y)
            for (int x = c.Left + 2; x < c.Right - 2; ++x) n += qGray(image.pixel(x, y)) < 60;
        return n;
    };
    const int col = f.planner->FirstColumnOfRow(1) + 3;
    EXPECT_GT(dark(3, 0), 30);     // the host's black, nothing over it
    EXPECT_LT(dark(col, 1), 30);   // drawn over by the planner: only the number
}

}  // namespace
}  // namespace kx
