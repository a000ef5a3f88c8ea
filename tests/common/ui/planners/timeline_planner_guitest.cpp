// The timeline on the offscreen platform: columns of a span from a snapped
// start, the window of three screens it asks for, the header's groups and
// labels, bars in lanes, scrolling and its mirrored bar right to left.
#include <gtest/gtest.h>

#include <QScrollBar>

#include "common/ui/planners/sp_errors.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "planner_times.h"
#include "view_fixture.h"

namespace kx {
namespace {

using test::At;
using TTimelineFixture = test::TViewFixture<TSPTimelinePlanner>;

// Midnight of the day the tests start from. A date-time counts days, so Day() + 1 is the next
// midnight and Day() + At(10) is ten o'clock on this day.
TDateTime Day() { return EncodeDate(2024, 3, 11); }

TEST(TimelinePlanner, AColCountBelowOneIsRefused) {
    TTimelineFixture f;
    // Zero is the nearest refused count and -3 stands for the negative ones. The line after the
    // setter is reached when nothing was thrown, so it reports the value that slipped through.
    for (int value : {0, -3}) {
        try {
            f.planner->SetColCount(value);
            ADD_FAILURE() << value;
        } catch (const ESPPlannerError& e) {
            EXPECT_STREQ(e.what(), "ColCount must be a positive integer");
        }
        // 48 is the count of a fresh planner. It has to survive both refusals, so the setter must
        // check the value before it stores or lays out anything.
        EXPECT_EQ(f.planner->ColCount(), 48);
        EXPECT_EQ(f.planner->ColumnCount(), 48);
    }
    f.planner->SetColCount(24);
    EXPECT_EQ(f.planner->ColumnCount(), 24);
    // The bar's range follows the count: its maximum is two screens and its page one screen, so 24
    // columns give 48 and 24.
    EXPECT_EQ(f.planner->HorizontalBar()->maximum(), 48);
    EXPECT_EQ(f.planner->HorizontalBar()->pageStep(), 24);
}

TEST(TimelinePlanner, TheStartSnapsToTheColumnSpan) {
    // One start, 10:37, under four spans. Minute columns keep it and day columns go back to
    // midnight. Half-hour columns are expected to show 10:00 and not 10:30, so there the start
    // falls on a full hour, which is two columns.
    struct TCase {
        TSPColumnTimeSpan span;
        TDateTime shown;
    } cases[] = {
        {ct30Minutes, Day() + At(10)},
        {ctHour, Day() + At(10)},
        {ct1Minute, Day() + At(10, 37)},
        {ctDay, Day()},
    };
    for (const TCase& c : cases) {
        TTimelineFixture f;
        f.planner->SetColTimeSpan(c.span);
        f.planner->SetStartTime(Day() + At(10, 37));
        // Times are fractions of a day and don't compare exactly after arithmetic. A tolerance of
        // 1e-9 days is less than a tenth of a millisecond.
        EXPECT_NEAR(f.planner->StartTime(), c.shown, 1e-9) << c.span;
        TDateTime start = 0, end = 0;
        // Column 1 has to begin one span after the snapped start, not after the 10:37 that was
        // passed in, so the cells and the start can't drift apart.
        f.planner->GetCellTimes(1, 0, start, end);
        EXPECT_NEAR(start, c.shown + f.planner->ColumnSpan(), 1e-9);
    }
}

TEST(TimelinePlanner, AsksForThreeScreensRoundedUpToMidnight) {
    // The window runs from one screen before the start to two after it, widened to whole days. Ten
    // hour columns from 10:00 have their origin at 0:00 and end 30 hours later, at 6:00 on the
    // next day, so the request ends at Day() + 2. Seven day columns already end at midnight, and
    // no further day is added.
    struct TCase {
        TSPColumnTimeSpan span;
        int cols;
        TDateTime start, askFrom, askTo;
    } cases[] = {
        // One screen is a day: the origin a screen before the start.
        {ct30Minutes, 48, Day() + At(10), Day() - 1, Day() + 3},
        {ctHour, 10, Day() + At(10), Day(), Day() + 2},
        {ctDay, 7, Day(), Day() - 7, Day() + 14},
    };
    for (const TCase& c : cases) {
        // A bare planner instead of the fixture: the source is attached after the span, count and
        // start are set, so these setters leave no requests of their own and exactly one is
        // expected.
        TSPTimelinePlanner planner;
        planner.SetColTimeSpan(c.span);
        planner.SetColCount(c.cols);
        planner.SetStartTime(c.start);
        TSPCustomSource source;
        planner.SetSource(&source);
        EXPECT_NEAR(planner.ScrollOrigin(), c.start - planner.Screen(), 1e-9);
        ASSERT_EQ(source.Requests().size(), 1u) << c.span;
        EXPECT_NEAR(source.Requests()[0].StartTime, c.askFrom, 1e-9);
        EXPECT_NEAR(source.Requests()[0].EndTime, c.askTo, 1e-9);
    }
}

TEST(TimelinePlanner, HeaderGroupsEndAtMidnightOrAtTheMonthsEnd) {
    TTimelineFixture f;
    f.planner->SetColTimeSpan(ct1Minute);
    // From 23:50 ten minute columns are left before midnight, columns 0 to 9. The other 38 of the
    // 48 belong to the next day.
    f.planner->SetStartTime(Day() + At(23, 50));
    auto groups = f.planner->HeaderGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Count, 10);
    EXPECT_EQ(groups[1].FirstCol, 10);
    EXPECT_EQ(groups[1].Count, 38);
    // With day columns the groups are months instead of days. The three counts must again add up
    // to the 48 columns: 12 + 30 + 6.
    f.planner->SetColTimeSpan(ctDay);
    f.planner->SetStartTime(EncodeDate(2024, 3, 20));
    groups = f.planner->HeaderGroups();
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].Count, 12);  // 20 to 31 March
    EXPECT_EQ(groups[1].Count, 30);  // April
    EXPECT_EQ(groups[2].Count, 6);
    // Columns 0 to 11 hold 20 to 31 March, so column 12 is 1 April and its label is the day of the
    // month in two digits.
    EXPECT_EQ(f.planner->ColumnLabel(12, false), "01");
}

TEST(TimelinePlanner, TwelveHourLabels) {
    TTimelineFixture f;
    f.planner->SetClockFormat(cf12Hour);
    f.planner->SetStartTime(Day() + At(9));
    // Columns are half hours from 9:00, so column 6 is noon, column 8 is 13:00 and column 30 is 15
    // hours on, at midnight. Noon and midnight carry am or pm by themselves; column 0 carries it
    // because the loop passes true for it.
    struct TCase {
        int col;
        const char* label;
    } cases[] = {{0, "09:00 am"}, {2, "10:00"}, {6, "12:00 pm"}, {8, "01:00"}, {30, "12:00 am"}};
    for (const TCase& c : cases) EXPECT_EQ(f.planner->ColumnLabel(c.col, c.col == 0).toStdString(), c.label);
    f.planner->SetClockFormat(cf24Hour);
    EXPECT_EQ(f.planner->ColumnLabel(8, false).toStdString(), "13:00");
    // Labels of 30-minute columns stand over two columns at least.
    EXPECT_EQ(f.planner->LabelStep(10, 40), 2);
    // A label of 50 needs two and a half columns of 20. The expected step is 4 and not 3, which
    // keeps the labels of half-hour columns on full hours.
    EXPECT_EQ(f.planner->LabelStep(50, 20), 4);
}

TEST(TimelinePlanner, BarsInLanesAndItemsBeyondTheScreen) {
    TTimelineFixture f(900, 400);
    f.planner->SetStartTime(Day() + At(9));
    f.planner->SetAutoSizeRows(false);
    f.planner->SetRowHeight(80);
    // The first item began the evening before the screen and ends at 10:15. It overlaps the
    // second, which starts at 9:30 in column 1, so the two must share the row in separate lanes.
    TSPPlanItem* early = f.source.AddItem("", "early", Day() - 1 + At(20), Day() + At(10, 15));
    TSPPlanItem* other = f.source.AddItem("", "other", Day() + At(9, 30), Day() + At(11));
    bool before = false, after = false;
    const QRect a = f.planner->GetItemRect(early, 0, 0, before, after);
    EXPECT_TRUE(before);
    EXPECT_FALSE(after);
    // A bar whose start is off the screen is cut at the first column. Its left end is then no edge
    // to drag, so a hit there counts as the body, while the real end at 10:15 still gives the
    // right edge.
    EXPECT_EQ(a.left(), f.planner->Columns(0).Left);
    EXPECT_EQ(f.planner->ItemHitPart(early, QPoint(a.left() + 1, a.center().y())), ipBody);
    EXPECT_EQ(f.planner->ItemHitPart(early, QPoint(a.right() - 1, a.center().y())), ipRightEdge);
    EXPECT_EQ(f.planner->ItemHitPart(early, QPoint(a.center().x(), a.top() + 2)), ipMoveGrip);
    const QRect b = f.planner->GetItemRect(other, 1, 0, before, after);
    // Two lanes share the 80 pixels less margins: (80 - 4 - 4) / 2 = 36. A lane is never lower
    // than a line of text plus 4, so a large font decides instead.
    const int lane = std::max((80 - 2 * 2 - 4) / 2, f.planner->TextHeight() + 4);
    EXPECT_EQ(a.height(), lane + 1);
    // The first bar's last pixel row is a.top() + lane, so starting the second at lane + 2 leaves
    // one free pixel row between them.
    EXPECT_EQ(b.top(), a.top() + lane + 2);
    EXPECT_FALSE(a.intersects(b));
    // A third lane in a low row no longer fits the row.
    f.planner->SetRowHeight(30);
    // This item overlaps both others between 9:30 and 10:00, so it can't reuse a lane and the row
    // needs a third.
    f.source.AddItem("", "third", Day() + At(9, 30), Day() + At(10));
    const TSPDisplayItems& row = f.planner->RowItems(0);
    ASSERT_EQ(row.MaxLaneCount(), 3);
    const QRect c = f.planner->GetItemRect(row.Items(2)->Item(), 1, 0, before, after);
    // Lanes keep their least height instead of shrinking to fit, so the third bar ends below the
    // row's 30 pixels.
    EXPECT_GT(c.bottom(), f.planner->CellsRect.top() + 30);
}

TEST(TimelinePlanner, RowsPerResourceShowOnlyTheirItems) {
    TTimelineFixture f;
    f.planner->SetStartTime(Day() + At(9));
    f.planner->Resources().Add("Anna");
    f.planner->Resources().Add("Bartholomew");
    EXPECT_EQ(f.planner->RowCount(), 2);
    EXPECT_EQ(f.planner->RulerWidth(), 15);
    TSPPlanItem* bert = f.source.AddItem("Bartholomew", "b", Day() + At(10), Day() + At(11));
    // An item whose resource has no row must turn up in neither row, rather than fall back to the
    // first one.
    TSPPlanItem* stranger = f.source.AddItem("Nobody", "n", Day() + At(10), Day() + At(11));
    EXPECT_EQ(f.planner->RowItems(0).Find(bert), nullptr);
    EXPECT_NE(f.planner->RowItems(1).Find(bert), nullptr);
    EXPECT_EQ(f.planner->RowItems(0).Find(stranger), nullptr);
    EXPECT_EQ(f.planner->RowItems(1).Find(stranger), nullptr);
    EXPECT_EQ(f.planner->GetCellResource(3, 1)->Name(), "Bartholomew");
}

TEST(TimelinePlanner, ReleasingTheThumbRecentresTheScrollRange) {
    TTimelineFixture f;
    f.planner->SetStartTime(Day() + At(9));
    const int c = f.planner->ColCount();
    // The range is three screens long with the shown one in the middle: the position starts at c,
    // with one screen to scroll on either side.
    EXPECT_EQ(f.planner->HorizontalBar()->maximum(), 2 * c);
    EXPECT_EQ(f.planner->HorizontalBar()->pageStep(), c);
    EXPECT_EQ(f.planner->ScrollBarPosition(), c);
    int views = 0;
    QObject::connect(f.planner.get(), &TSPBasePlanner::ViewChanged, [&] { ++views; });
    // The far end is c columns from the middle. With 48 half-hour columns that is one day, so 9:00
    // becomes 9:00 on the next day.
    f.planner->HScroll(scThumbTrack, 2 * c);
    EXPECT_NEAR(f.planner->StartTime(), Day() + At(9) + 1, 1e-9);
    // Tracking moves the start but sends no ViewChanged. The signal comes once, when the thumb is
    // released, and the position then returns to c while the start stays.
    EXPECT_EQ(views, 0);
    f.planner->HScroll(scEndScroll);
    EXPECT_EQ(views, 1);
    EXPECT_EQ(f.planner->ScrollBarPosition(), c);
    EXPECT_EQ(f.planner->HorizontalBar()->value(), c);
    // A line step is an hour here, two of the half-hour columns. A page step is a whole screen, so
    // the page left that follows takes back the day.
    f.planner->HScroll(scLineRight);
    EXPECT_NEAR(f.planner->StartTime(), Day() + At(10) + 1, 1e-9);
    f.planner->HScroll(scPageLeft);
    EXPECT_NEAR(f.planner->StartTime(), Day() + At(10), 1e-9);
}

TEST(TimelinePlanner, TheBarsOwnActionsScrollThroughTime) {
    for (bool rtl : {false, true}) {
        TTimelineFixture f;
        if (rtl) f.planner->setLayoutDirection(Qt::RightToLeft);
        f.planner->SetStartTime(Day() + At(9));
        QScrollBar* bar = f.planner->HorizontalBar();
        // This goes through the scroll bar itself and not through HScroll, so it also covers the
        // connection between the bar and the planner.
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        // Rightwards is later left to right, earlier right to left.
        EXPECT_NEAR(f.planner->StartTime(), Day() + At(rtl ? 8 : 10), 1e-9) << rtl;
        // QAbstractSlider sets its value from its slider position at the end of triggerAction. The
        // planner's own position has to survive that, or the bar and the view would disagree.
        EXPECT_EQ(bar->value(), f.planner->ScrollBarPosition());
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
        EXPECT_NEAR(f.planner->StartTime(), Day() + At(rtl ? 8 : 10) + (rtl ? 1 : -1), 1e-9);
        EXPECT_EQ(bar->value(), f.planner->ScrollBarPosition());
    }
}

TEST(TimelinePlanner, RightToLeftTheBarMirrorsOneWayAndBack) {
    TTimelineFixture f;
    f.planner->setLayoutDirection(Qt::RightToLeft);
    // Hour columns: every bar position is a start of its own.
    f.planner->SetColTimeSpan(ctHour);
    f.planner->SetStartTime(Day() + At(9));
    const int c = f.planner->ColCount();
    // Later starts lie further left on the mirrored bar.
    for (int q : {0, 1, c / 2, c, 2 * c - 1, 2 * c}) {
        // The rounds build on each other: every release recentres the range but keeps the start
        // reached, so the next position counts from there. A position must read back unchanged,
        // which fails if the mirroring is applied once too often or not at all.
        f.planner->HScroll(scThumbTrack, q);
        EXPECT_EQ(f.planner->ScrollBarPosition(), q) << q;
        EXPECT_NEAR(f.planner->StartOfPosition(q), f.planner->StartTime(), 1e-9);
        EXPECT_EQ(f.planner->HorizontalBar()->value(), q);
        f.planner->HScroll(scEndScroll);
        EXPECT_EQ(f.planner->ScrollBarPosition(), c);
    }
    const TDateTime start = f.planner->StartTime();
    // Right to left, a step to the right is an hour earlier. The position becomes c + 1, as a line
    // step alone doesn't recentre the range.
    f.planner->HScroll(scLineRight);
    EXPECT_NEAR(f.planner->StartTime(), start - At(1), 1e-9);
    EXPECT_EQ(f.planner->ScrollBarPosition(), c + 1);
    f.planner->HScroll(scEndScroll);
    f.planner->HScroll(scThumbTrack, c - 4);
    // Mirrored, a position q lies 2c - q columns after the origin, so c - 4 gives c + 4: four
    // columns later than the middle.
    EXPECT_NEAR(f.planner->StartTime(), f.planner->ScrollOrigin() + (c + 4) * f.planner->ColumnSpan(), 1e-9);
}

}  // namespace
}  // namespace kx
