// Editing items in an offscreen day planner as a user does: resizing an
// edge, in-place editing after a click, creating by typing, dropping items
// dragged from a planner; failed saves stay inside the planner.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QSignalSpy>

#include <stdexcept>

#include "common/ui/planners/sp_inplace_edit.h"
#include "day_fixture.h"
#include "planner_drops.h"

namespace kx {
namespace {

using test::At;
using test::Monday;

// The bottom edge of the item in its last row.
QPoint BottomEdge(test::TDayFixture& f, TSPPlanItem* item, int row) {
    // GetItemRect needs two flags to fill in, but only the rectangle is used here. Column 0 is
    // fixed, so this helper reaches items of the first column only.
    bool before = false, after = false;
    const QRect r = f.planner->GetItemRect(item, 0, row, before, after);
    // QRect::bottom() is the last pixel row inside the rectangle, so one less still lies on the
    // item, close enough to its edge for a press there to start a resize.
    return QPoint(r.center().x(), r.bottom() - 1);
}

// The middle of the item in a cell.
QPoint Middle(test::TDayFixture& f, TSPPlanItem* item, int col, int row) {
    bool before = false, after = false;
    return f.planner->GetItemRect(item, col, row, before, after).center();
}

// The end keeps its offset within the cell: the press in the 9:30 row and the release in the 10:30
// row lie two half-hour rows apart, so 9:40 becomes 10:40, not 10:30 or 11:00.
TEST(PlannerEditing, ResizingTheEndMovesItByWholeCells) {
    test::TDayFixture f;
    int saves = 0;
    f.source.OnItemSave = [&](TSPCustomSource&, TSPPlanItem*) { ++saves; };
    TSPPlanItem* item = f.source.AddItem("", "a", Monday() + At(9, 10), Monday() + At(9, 40));
    QTest::mousePress(f.planner.get(), Qt::LeftButton, {}, BottomEdge(f, item, f.Row(9, 30)));
    // The mouse passes through the 10:00 row first, so the single save counted below shows that
    // saving waits for the release instead of following each move.
    QTest::mouseMove(f.planner.get(), f.Cell(0, f.Row(10)));
    QTest::mouseMove(f.planner.get(), f.Cell(0, f.Row(10, 30)));
    QTest::mouseRelease(f.planner.get(), Qt::LeftButton, {}, f.Cell(0, f.Row(10, 30)));
    EXPECT_DOUBLE_EQ(item->StartTime(), Monday() + At(9, 10));
    // The new end is computed from fractions of a day and may differ in the last bits; 1e-9 of a
    // day is less than 0.1 ms.
    EXPECT_NEAR(item->EndTime(), Monday() + At(10, 40), 1e-9);
    EXPECT_EQ(saves, 1);
    EXPECT_FALSE(item->Modified());
}

TEST(PlannerEditing, EscapeDuringAResizeRestores) {
    test::TDayFixture f;
    int saves = 0;
    f.source.OnItemSave = [&](TSPCustomSource&, TSPPlanItem*) { ++saves; };
    TSPPlanItem* item = f.source.AddItem("", "a", Monday() + At(9, 10), Monday() + At(9, 40));
    QTest::mousePress(f.planner.get(), Qt::LeftButton, {}, BottomEdge(f, item, f.Row(9, 30)));
    QTest::mouseMove(f.planner.get(), f.Cell(0, f.Row(11)));
    // The item itself changes while the button is still down, so Escape has a real change to take
    // back.
    EXPECT_GT(item->EndTime(), Monday() + At(10));
    QTest::keyClick(f.planner.get(), Qt::Key_Escape);
    // The button is still held after Escape, so the release arrives all the same; it must neither
    // resize again nor save.
    QTest::mouseRelease(f.planner.get(), Qt::LeftButton, {}, f.Cell(0, f.Row(11)));
    EXPECT_DOUBLE_EQ(item->EndTime(), Monday() + At(9, 40));
    EXPECT_EQ(saves, 0);
}

TEST(PlannerEditing, AFailedSaveAfterAResizeRestoresAndTellsTheHost) {
    test::TDayFixture f;
    // Qt does not support exceptions that leave an event handler, so the planner has to catch this
    // one while it handles the release and pass its text on through the signal.
    f.source.OnItemSave = [](TSPCustomSource&, TSPPlanItem*) { throw std::runtime_error("locked by another user"); };
    QSignalSpy failed(f.planner.get(), &TSPBasePlanner::ItemSaveFailed);
    TSPPlanItem* item = f.source.AddItem("", "a", Monday() + At(9, 10), Monday() + At(9, 40));
    QTest::mousePress(f.planner.get(), Qt::LeftButton, {}, BottomEdge(f, item, f.Row(9, 30)));
    QTest::mouseMove(f.planner.get(), f.Cell(0, f.Row(11)));
    QTest::mouseRelease(f.planner.get(), Qt::LeftButton, {}, f.Cell(0, f.Row(11)));
    EXPECT_DOUBLE_EQ(item->EndTime(), Monday() + At(9, 40));
    // Ends the test if no signal came, since the next line reads the first recorded one.
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), "locked by another user");
}

TEST(PlannerEditing, AClickEditsInPlaceOnlyAfterTheDoubleClickTime) {
    test::TDayFixture f;
    TSPPlanItem* item = f.source.AddItem("", "a", Monday() + At(9), Monday() + At(10));
    const QPoint body = f.Cell(0, f.Row(9)) + QPoint(10, 0);
    // A single click may still turn out to be the first half of a double click, so the editor has
    // to wait until that time has run out.
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, body);
    EXPECT_FALSE(f.planner->IsEditing());  // not yet
    // Runs the event loop until the editor opens; 5000 ms is the upper limit, not a fixed delay.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.planner->IsEditing(); }, 5000));
    EXPECT_EQ(f.planner->InplaceEditor()->toPlainText(), "a");
    // Closes the editor so that the second half starts from the same state as the first.
    f.planner->CancelInplaceEdit();

    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, body);
    // The double click has to drop the edit that the click before it left pending.
    QTest::mouseDClick(f.planner.get(), Qt::LeftButton, {}, body);
    // Waits past the double-click time plus a margin; a pending edit that was not dropped would
    // have opened the editor by then.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_FALSE(f.planner->IsEditing());
    (void)item;
}

// The range runs to the end of the last selected cell: rows 9:00 and 10:00 give an item from 9:00
// to 10:30. The item is in the source as soon as the key is typed, and that key becomes the
// editor's first text.
TEST(PlannerEditing, TypingOverARangeCreatesAnItemAndEscapeRemovesIt) {
    test::TDayFixture f;
    QSignalSpy inserted(f.planner.get(), &TSPBasePlanner::ItemInserted);
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, f.Cell(0, f.Row(9)));
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, Qt::ShiftModifier, f.Cell(0, f.Row(10)));
    QTest::keyClick(f.planner.get(), Qt::Key_M);
    ASSERT_EQ(f.source.Count(), 1);
    TSPPlanItem* item = f.source.Items(0);
    EXPECT_DOUBLE_EQ(item->StartTime(), Monday() + At(9));
    EXPECT_DOUBLE_EQ(item->EndTime(), Monday() + At(10, 30));
    ASSERT_TRUE(f.planner->IsEditing());
    EXPECT_EQ(f.planner->InplaceEditor()->toPlainText(), "m");
    EXPECT_EQ(inserted.count(), 1);
    // The key goes to the editor, which has the text now. Cancelling a newly typed item removes
    // it, as it has no earlier state to return to.
    QTest::keyClick(f.planner->InplaceEditor(), Qt::Key_Escape);
    EXPECT_EQ(f.source.Count(), 0);
    EXPECT_FALSE(f.planner->IsEditing());
}

// Unlike a failed resize, which goes back to the saved times, a failed first save leaves nothing
// to restore, so the item leaves the source. The host is still told once.
TEST(PlannerEditing, ATypedItemWhoseSaveFailsIsFreed) {
    test::TDayFixture f;
    f.source.OnItemSave = [](TSPCustomSource&, TSPPlanItem*) { throw std::runtime_error("no rights"); };
    QSignalSpy failed(f.planner.get(), &TSPBasePlanner::ItemSaveFailed);
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, f.Cell(0, f.Row(9)));
    QTest::keyClick(f.planner.get(), Qt::Key_M);
    ASSERT_TRUE(f.planner->IsEditing());
    QTest::keyClick(f.planner->InplaceEditor(), Qt::Key_Return);
    EXPECT_EQ(f.source.Count(), 0);
    EXPECT_EQ(failed.count(), 1);
}

// Sends the drag data over the target's cell and drops it there.
using test::DropAt;

TEST(PlannerEditing, DroppingMovesTimedItemsExactlyAndAllDayItemsByDays) {
    test::TDayFixture f(700);
    f.planner->SetDayCount(3);
    TSPPlanItem* a = f.source.AddItem("", "a", Monday() + At(9), Monday() + At(10));
    TSPPlanItem* b = f.source.AddItem("", "b", Monday() + At(9, 30), Monday() + At(11));
    TSPPlanItem* all = f.source.AddItem("", "all", Monday(), Monday() + 1, true);
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, {}, Middle(f, a, 0, f.Row(9)));
    // Row -1 addresses the all-day area above the timed rows.
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, Qt::ControlModifier, Middle(f, all, 0, -1));
    // a and b overlap from 9:30 to 10:00, so b is clicked in the 10:30 row, which it has to
    // itself.
    QTest::mouseClick(f.planner.get(), Qt::LeftButton, Qt::ControlModifier, Middle(f, b, 0, f.Row(10, 30)));
    ASSERT_EQ(f.planner->SelectedCount(), 3);
    // The drag starts from a's cell; a right press keeps the selection.
    QTest::mousePress(f.planner.get(), Qt::RightButton, {}, Middle(f, a, 0, f.Row(9)));
    ASSERT_EQ(f.planner->SelectedCount(), 3);
    // DropAt deletes the mime data, so it must not be used after the drop.
    QMimeData* mime = f.planner->PrepareDrag();
    EXPECT_DOUBLE_EQ(f.planner->DragStartTime(), Monday() + At(9));
    // From Monday 9:00 to Tuesday 11:00 is one day and two hours. The timed items move by all of
    // it, b from 9:30 to 11:30, while the all-day item takes the whole day only and stays at
    // midnight.
    DropAt(f.planner.get(), mime, f.Cell(1, f.Row(11)));
    EXPECT_NEAR(a->StartTime(), Monday() + 1 + At(11), 1e-9);
    EXPECT_NEAR(b->StartTime(), Monday() + 1 + At(11, 30), 1e-9);
    EXPECT_NEAR(all->StartTime(), Monday() + 1, 1e-9);
    EXPECT_NEAR(all->EndTime(), Monday() + 2, 1e-9);
    // An unmodified item shows that the drop has also saved it.
    EXPECT_FALSE(a->Modified());
}

// Each fixture has its own source, so the item cannot simply be moved: the original stays at 9:00
// and a new item with its text appears at 13:00.
TEST(PlannerEditing, DroppingOnAPlannerOfAnotherSourceCopies) {
    test::TDayFixture from, to;
    TSPPlanItem* a = from.source.AddItem("", "a", Monday() + At(9), Monday() + At(10));
    // The press alone selects the item and sets the cell from which the drag counts.
    QTest::mousePress(from.planner.get(), Qt::LeftButton, {}, from.Cell(0, from.Row(9)) + QPoint(10, 0));
    ASSERT_EQ(from.planner->SelectedCount(), 1);
    DropAt(to.planner.get(), from.planner->PrepareDrag(), to.Cell(0, to.Row(13)));
    EXPECT_DOUBLE_EQ(a->StartTime(), Monday() + At(9));
    ASSERT_EQ(to.source.Count(), 1);
    EXPECT_EQ(to.source.Items(0)->Text(), "a");
    EXPECT_NEAR(to.source.Items(0)->StartTime(), Monday() + At(13), 1e-9);
}

}  // namespace
}  // namespace kx
