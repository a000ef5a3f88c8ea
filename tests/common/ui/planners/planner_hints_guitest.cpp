// Hints of items and the scrolling while items are dragged near a
// planner's edges, on offscreen planners.
#include <gtest/gtest.h>

#include <QHelpEvent>
#include <QLocale>
#include <QToolTip>

#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "day_fixture.h"
#include "view_fixture.h"

namespace kx {
namespace {

using test::At;
using test::Monday;

// The hint depends on the item's span: times alone within one day, dates alone for all-day items,
// both when a timed item crosses midnight. The end is shown as stored, so Monday plus two days
// reads 13 Mar.
TEST(PlannerEditing, HintsTellTheTimesAndTheText) {
    // The short formats of the C locale.
    QLocale::setDefault(QLocale::c());
    // Made after the default locale is set, because a QLocale created earlier keeps the former
    // default.
    test::TDayFixture f;
    struct TCase {
        TDateTime start, end;
        bool allDay;
        std::string hint;
    } cases[] = {
        {Monday() + At(9), Monday() + At(10, 30), false, "09:00:00-10:30:00\nitem"},
        {Monday(), Monday() + 2, true, "11 Mar 2024-13 Mar 2024\nitem"},
        {Monday() + At(22), Monday() + 1 + At(1), false, "11 Mar 2024 22:00:00-12 Mar 2024 01:00:00\nitem"},
    };
    for (const TCase& c : cases) {
        TSPPlanItem* item = f.source.AddItem("", "item", c.start, c.end, c.allDay);
        EXPECT_EQ(f.planner->ItemHint(item).toStdString(), c.hint);
        f.source.DeleteItem(item);
    }
    TSPPlanItem* item = f.source.AddItem("", "item", Monday() + At(9), Monday() + At(10));
    // The handler gets the finished hint by reference and may replace all of it, times included.
    f.planner->OnItemHint = [](const TSPPlanItem* i, QString& hint) { hint = "Own " + QString::fromStdString(i->Text()); };
    EXPECT_EQ(f.planner->ItemHint(item).toStdString(), "Own item");
    // The hint shows over the item and not beside it.
    bool before = false, after = false;
    const QPoint over = f.planner->GetItemRect(item, 0, f.Row(9), before, after).center();
    // Sent directly, so the test need not wait for a hover; the global point is where Qt places
    // the tip.
    QHelpEvent help(QEvent::ToolTip, over, f.planner->mapToGlobal(over));
    QApplication::sendEvent(f.planner.get(), &help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Own item");
    // The tip and the default locale are shared by the whole process, so both are reset for later
    // tests.
    QToolTip::hideText();
    QLocale::setDefault(QLocale::system());
}

TEST(PlannerEditing, DraggingNearAnEdgeScrolls) {
    test::TDayFixture f;
    const QRect cells = f.planner->CellsRect;
    struct TCase {
        QPoint at;
        int rows;
    } cases[] = {
        {QPoint(cells.center().x(), cells.top() + 3), -1},
        {QPoint(cells.center().x(), cells.bottom() - 3), 1},
        {cells.center(), 0},
    };
    for (const TCase& c : cases) {
        // Each case starts again from row 16, which leaves room to scroll both ways and keeps the
        // steps from adding up.
        f.planner->SetTopRow(16);
        f.planner->AutoScrollAt(c.at);
        EXPECT_EQ(f.planner->TopRow(), 16 + c.rows);
    }
    test::TViewFixture<TSPTimelinePlanner> t;
    t.planner->SetColTimeSpan(ctHour);
    t.planner->SetStartTime(Monday() + At(9));
    const QRect line = t.planner->CellsRect;
    // One call scrolls by one column, here an hour: 9:00 becomes 10:00, and the two calls at the
    // left edge then lead back through 9:00 to 8:00.
    t.planner->AutoScrollAt(QPoint(line.right() - 3, line.center().y()));
    EXPECT_NEAR(t.planner->StartTime(), Monday() + At(10), 1e-9);
    t.planner->AutoScrollAt(QPoint(line.left() + 3, line.center().y()));
    t.planner->AutoScrollAt(QPoint(line.left() + 3, line.center().y()));
    EXPECT_NEAR(t.planner->StartTime(), Monday() + At(8), 1e-9);
}

}  // namespace
}  // namespace kx
