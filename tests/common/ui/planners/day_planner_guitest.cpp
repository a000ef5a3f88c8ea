// The day and week view: shown days, working time in slots, columns by
// resource or date, items placed into the day columns, and the texts of the
// corner, the header and the ruler.
#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>

#include <vector>

#include "common/ui/controls/colour_drawing.h"

#include "common/ui/planners/sp_errors.h"
#include "day_fixture.h"

namespace kx {
namespace {

using test::At;
using test::Monday;

// Slots count from midnight; the start is rounded down to a slot and the end up. At 30 minutes
// 17:15 is slot 34.5, so the day ends at 35, and 35 - 16 gives 19 slots. At one hour 8:30 falls to
// slot 8, and 17 - 8 gives 9. A working day without length still keeps one slot.
TEST(DayPlanner, WorkingTimeInSlots) {
    struct TCase {
        TDateTime start, end;
        TSPTimeScale scale;
        int first, count;
    } cases[] = {
        {At(8), At(17), ts30Minutes, 16, 18},
        {At(8), At(17, 15), ts30Minutes, 16, 19},
        {At(8, 30), At(17), ts1Hour, 8, 9},
        {At(8), At(8), ts15Minutes, 32, 1},
    };
    for (const TCase& c : cases) {
        test::TDayFixture f;
        f.planner->SetTimeScale(c.scale);
        // The start goes first because the end is checked against the start in force. Every start
        // here lies before the preset end of 17:00.
        f.planner->SetActiveDayStart(c.start);
        f.planner->SetActiveDayEnd(c.end);
        EXPECT_EQ(f.planner->FirstActiveSlot(), c.first);
        EXPECT_EQ(f.planner->ActiveSlotCount(), c.count);
        // Hiding the rest of the day leaves one row for each working slot.
        f.planner->SetShowActiveTimeOnly(true);
        EXPECT_EQ(f.planner->RowCount(), c.count);
    }
}

TEST(DayPlanner, AnEndBeforeTheStartIsRefused) {
    test::TDayFixture f;
    try {
        f.planner->SetActiveDayEnd(At(7));
        FAIL();
    } catch (const ESPPlannerError& e) {
        EXPECT_STREQ(e.what(), "ActiveDayEnd cannot be smaller than ActiveDayStart");
    }
    // The refused call must leave the old end in place.
    EXPECT_EQ(f.planner->ActiveDayEnd(), At(17));
}

// Date() gives back the first shown day, which in the week modes can differ from the date that was
// set. The week start decides where a Sunday belongs: at the end of one week or at the beginning
// of the next.
TEST(DayPlanner, ShownDaysFollowTheViewMode) {
    struct TCase {
        TDateTime date;
        TSPDayViewMode mode;
        TSPWeekStart weekStart;
        TDateTime first;
        int days;
    } cases[] = {
        {Monday() + 6, vmWeek, wsMonday, Monday(), 7},       // a Sunday: the six days before
        {Monday() + 6, vmWeek, wsSunday, Monday() + 6, 7},   // that Sunday
        {Monday() + 2, vmWorkWeek, wsMonday, Monday(), 5},   // a Wednesday
        {Monday() + 2, vmOneDay, wsMonday, Monday() + 2, 1},
    };
    for (const TCase& c : cases) {
        test::TDayFixture f;
        f.planner->SetWeekStart(c.weekStart);
        f.planner->SetViewMode(c.mode);
        f.planner->SetDate(c.date);
        EXPECT_EQ(f.planner->Date(), c.first);
        EXPECT_EQ(f.planner->ColumnCount(), c.days);
    }
}

// Grouped by resource, the days run inside each resource: with 5 days, column 6 is resource 6 / 5
// = 1, thus R2, and day 6 % 5 = 1. Grouped by date, the resources run inside each day: with 3
// resources, column 4 is day 4 / 3 = 1 and resource 4 % 3 = 1. Without grouping the resources add
// no columns and a cell has none.
TEST(DayPlanner, ColumnsByResourceOrByDate) {
    struct TCase {
        TSPGroupBy groupBy;
        int resources, days, columns, column;
        const char* resource;
        int day;
    } cases[] = {
        {grResource, 2, 5, 10, 6, "R2", 1},
        {grDate, 3, 2, 6, 4, "R2", 1},
        {grNone, 2, 3, 3, 2, nullptr, 2},
    };
    for (const TCase& c : cases) {
        test::TDayFixture f(900);
        for (int i = 1; i <= c.resources; ++i) f.planner->Resources().Add("R" + std::to_string(i));
        f.planner->SetGroupBy(c.groupBy);
        f.planner->SetDayCount(c.days);
        ASSERT_EQ(f.planner->ColumnCount(), c.columns);
        const TSPPlannerResource* r = f.planner->GetCellResource(c.column, 0);
        if (c.resource)
            EXPECT_EQ(r ? r->Name() : "", c.resource);
        else
            EXPECT_EQ(r, nullptr);
        TDateTime s = 0, e = 0;
        // Row 18 of half-hour rows starts at 9:00, the same in every column.
        f.planner->GetCellTimes(c.column, 18, s, e);
        EXPECT_DOUBLE_EQ(s, Monday() + c.day + At(9));
        EXPECT_DOUBLE_EQ(e, Monday() + c.day + At(9, 30));
    }
}

// Slots are counted from the midnight of the column and are not cut at its edges. For the first
// day 23:00 is slot 46 and the end at 01:00 makes 49 the last, past row 47. Seen from the second
// day the same item runs from -2 to 1.
TEST(DayPlanner, ItemsFallIntoEveryDayTheyTouch) {
    test::TDayFixture f;
    f.planner->SetDayCount(2);
    TSPPlanItem* night = f.source.AddItem("", "night", Monday() + At(23), Monday() + 1 + At(1));
    TSPPlanItem* day = f.source.AddItem("", "day", Monday() + 1 + At(9), Monday() + 1 + At(10));
    const TSPDisplayItem* first = f.planner->ColumnItems(0).Find(night);
    const TSPDisplayItem* second = f.planner->ColumnItems(1).Find(night);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->FirstSlot, 46);
    EXPECT_EQ(first->LastSlot, 49);  // runs past the column's last row
    EXPECT_EQ(second->FirstSlot, -2);
    EXPECT_EQ(second->LastSlot, 1);
    EXPECT_EQ(f.planner->ColumnItems(0).Find(day), nullptr);
    bool before = false, after = false;
    // In the second column the item comes in from the day before but ends within the day, so only
    // the first flag is set.
    EXPECT_FALSE(f.planner->GetItemRect(night, 1, 0, before, after).isEmpty());
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
}

// With the other hours hidden, slots count from the first working row. By the whole day 16:30
// would be slot 33, yet here it must be the last row, as work ends at 17:00.
TEST(DayPlanner, WorkingTimeOnlyShowsTheLastWorkingRow) {
    test::TDayFixture f;
    f.planner->SetShowActiveTimeOnly(true);
    TSPPlanItem* late = f.source.AddItem("", "late", Monday() + At(16, 30), Monday() + At(17));
    const TSPDisplayItem* d = f.planner->ColumnItems(0).Find(late);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FirstSlot, f.planner->RowCount() - 1);
    EXPECT_EQ(d->LastSlot, f.planner->RowCount() - 1);
}

TEST(DayPlanner, AsksForTheShownDays) {
    test::TDayFixture f;
    std::vector<std::pair<TDateTime, TDateTime>> asked;
    // Set after the fixture has already shown Monday, so that first request is not recorded and
    // only the rest of the week appears.
    f.source.OnRequestItems = [&](TSPCustomSource&, TDateTime s, TDateTime e) { asked.emplace_back(s, e); };
    f.planner->SetViewMode(vmWeek);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), std::make_pair(Monday() + 1, Monday() + 7));  // Monday itself was asked before
}

TEST(DayPlanner, AnItemOfAnotherResourceIsNotShown) {
    test::TDayFixture f;
    // No grouping is set here; with a single day the two resources take one column each, Eva 0 and
    // Jan 1.
    f.planner->Resources().Add("Eva");
    f.planner->Resources().Add("Jan");
    TSPPlanItem* eva = f.source.AddItem("eva", "a", Monday() + At(9), Monday() + At(10));
    TSPPlanItem* jan = f.source.AddItem("Jan", "b", Monday() + At(9), Monday() + At(10));
    EXPECT_EQ(f.planner->ColumnItems(0).Find(eva), nullptr);  // names match exactly
    EXPECT_NE(f.planner->ColumnItems(1).Find(jan), nullptr);
}

// A week inside one month names the month once. The week of 2 July 2025 runs from 30 June to 6
// July, so both ends carry their own month number.
TEST(DayPlanner, TheCornerNamesTheShownDays) {
    // The month names follow the default locale, which is shared by the whole process; it is fixed
    // to C for the comparison and put back at the end.
    QLocale::setDefault(QLocale::c());
    struct TCase {
        TDateTime date;
        TSPDayViewMode mode;
        const char* text;
    } cases[] = {
        {Monday(), vmOneDay, "11.\r\nMarch\r\n2024"},
        {Monday(), vmWeek, "11. - 17.\r\nMarch\r\n2024"},
        {EncodeDate(2025, 7, 2), vmWeek, "30.6.\r\n- 6.7.\r\n2025"},
    };
    for (const TCase& c : cases) {
        test::TDayFixture f;
        f.planner->SetViewMode(c.mode);
        f.planner->SetDate(c.date);
        EXPECT_EQ(f.planner->CornerText().toStdString(), c.text);
    }
    QLocale::setDefault(QLocale::system());
}

// The label gives up detail step by step as the width falls: first the long weekday, then the long
// month, later the year and at last everything but the day. The texts stay shorter than the width
// given, for example 20 characters at 31 and 2 at 7.
TEST(DayPlanner, DateLabelsFollowTheirWidth) {
    QLocale::setDefault(QLocale::c());
    struct TCase {
        int n;
        const char* text;
    } cases[] = {{31, "Monday 11 March 2024"}, {25, "Mon 11 March 2024"}, {21, "Mon 11 Mar 2024"},
                 {19, "Mon 11.03.2024"},       {17, "Mon 11 March"},      {10, "Mon 11"},
                 {7, "11"}};
    for (const TCase& c : cases) EXPECT_EQ(TSPDayPlanner::DateLabel(Monday(), c.n).toStdString(), c.text) << c.n;
    QLocale::setDefault(QLocale::system());
}

// A group ends after the last day of a resource or the last resource of a day: 2 resources by 3
// days and 3 resources by 2 days both give six columns split after column 2. With no resources or
// no grouping there is nothing to separate.
TEST(DayPlanner, GroupsEndInASeparator) {
    struct TCase {
        TSPGroupBy groupBy;
        int resources, days;
        std::vector<int> ends;
    } cases[] = {
        {grResource, 2, 3, {2}},
        {grDate, 3, 2, {2}},
        {grResource, 0, 3, {}},
        {grNone, 2, 3, {}},
    };
    for (const TCase& c : cases) {
        test::TDayFixture f(700, 400);
        f.planner->SetGroupBy(c.groupBy);
        f.planner->SetDayCount(c.days);
        for (int i = 0; i < c.resources; ++i) f.planner->Resources().Add("R" + std::to_string(i));
        std::vector<int> ends;
        // Stops before the last column, since a separator is looked for only between two columns.
        for (int col = 0; col + 1 < f.planner->ColumnCount(); ++col)
            if (f.planner->EndsGroup(col)) ends.push_back(col);
        EXPECT_EQ(ends, c.ends) << c.groupBy << " " << c.resources;
        // Cases without a separator must leave here, because the lines below read the first entry
        // of the list.
        if (c.ends.empty()) continue;
        QImage image(f.planner->size(), QImage::Format_RGB32);
        f.planner->render(&image);
        // The separator covers the last two pixels of the column, Right - 2 and Right - 1.
        const int x = f.planner->Columns(c.ends[0]).Right - 2;
        EXPECT_EQ(image.pixel(x, f.planner->CellsRect.center().y()), ToQColor(f.planner->SeparatorColor).rgb());
        EXPECT_EQ(image.pixel(x + 1, f.planner->CellsRect.center().y()), ToQColor(f.planner->SeparatorColor).rgb());
    }
}

// With half-hour rows the label holds only the minutes, except that midnight and noon, rows 0 and
// 24, show am and pm in place of 00.
TEST(DayPlanner, TwelveHourRuler) {
    test::TDayFixture f;
    f.planner->SetClockFormat(cf12Hour);
    f.planner->SetTopRow(0);
    struct TCase {
        int row;
        const char* text;
    } cases[] = {{0, "am"}, {1, "30"}, {2, "00"}, {3, "30"}, {24, "pm"}, {25, "30"}};
    for (const TCase& c : cases) EXPECT_EQ(f.planner->RulerText(c.row).toStdString(), c.text) << c.row;
    // One row now stands for an hour, so the text includes the hour itself: row 13 is 1:00 on the
    // twelve-hour clock and 13:00 on the other.
    f.planner->SetTimeScale(ts1Hour);
    f.planner->SetTopRow(0);
    EXPECT_EQ(f.planner->RulerText(0).toStdString(), "12 am");
    EXPECT_EQ(f.planner->RulerText(13).toStdString(), "1:00");
    f.planner->SetClockFormat(cf24Hour);
    EXPECT_EQ(f.planner->RulerText(13).toStdString(), "13:00");
}

}  // namespace
}  // namespace kx
