// The veto on moving the focus: the keyboard, a click, a double click,
// dragging over rows and the incremental search all ask first, a refusal leaves the focus,
// the selection and the focus signals as they were, and the program's own
// moves are not asked about.
#include <gtest/gtest.h>

#include <QApplication>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QTest>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

struct Ask {
    PVirtualNode from, to;
    int fromColumn, toColumn;
};

class VirtualTreeFocus : public ::testing::Test {
protected:
    void SetUp() override {
        tree.AddColumn("A", 80);
        tree.AddColumn("B", 80);
        for (const char* text : {"alfa", "beta", "gama"}) rows.push_back(tree.AddChild(nullptr, text));
        tree.AddChild(rows[1], "beta0");
        tree.resize(300, 200);
        tree.show();
        tree.SetFocusedNode(rows[0]);
        tree.SetSelected(rows[0], true);
        tree.OnFocusChanging = [this](TVirtualStringTree*, PVirtualNode from, PVirtualNode to, int fc, int tc,
                                      bool& allowed) {
            asks.push_back({from, to, fc, tc});
            allowed = allow;
        };
        QObject::connect(tree.selectionModel(), &QItemSelectionModel::currentChanged, [this] { ++moves; });
    }
    QPoint CellCentre(PVirtualNode node, int column) const { return tree.CellRect(node, column).center(); }

    TVirtualStringTree tree;
    std::vector<PVirtualNode> rows;
    std::vector<Ask> asks;
    bool allow = false;
    int moves = 0;
};

TEST_F(VirtualTreeFocus, KeyboardAndMouseMovesAskAndARefusalKeepsTheFocus) {
    struct Move {
        const char* what;
        std::function<void()> run;
        PVirtualNode to;
        int toColumn;
    };
    const std::vector<Move> table = {
        {"arrow down", [&] { QTest::keyClick(&tree, Qt::Key_Down); }, rows[1], 0},
        {"arrow right to the next column",
         [&] {
             tree.setSelectionBehavior(QAbstractItemView::SelectItems);
             QTest::keyClick(&tree, Qt::Key_Right);
             tree.setSelectionBehavior(QAbstractItemView::SelectRows);
         },
         rows[0], 1},
        {"click", [&] { QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 1)); }, rows[2], 1},
        {"search", [&] { QTest::keyClicks(&tree, "g"); }, rows[2], 0},
    };
    for (const Move& m : table) {
        SCOPED_TRACE(m.what);
        asks.clear();
        moves = 0;
        m.run();
        ASSERT_FALSE(asks.empty());
        EXPECT_EQ(asks.back().from, rows[0]);
        EXPECT_EQ(asks.back().to, m.to);
        EXPECT_EQ(asks.back().fromColumn, 0);
        EXPECT_EQ(asks.back().toColumn, m.toColumn);
        EXPECT_EQ(tree.FocusedNode(), rows[0]);
        EXPECT_EQ(tree.FocusedColumn(), 0);
        EXPECT_EQ(tree.SelectedNodes(), std::vector<PVirtualNode>{rows[0]});
        EXPECT_EQ(moves, 0);
    }

    // Allowed, the same moves go through.
    allow = true;
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(tree.FocusedNode(), rows[1]);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 0));
    EXPECT_EQ(tree.FocusedNode(), rows[2]);
    EXPECT_EQ(tree.SelectedNodes(), std::vector<PVirtualNode>{rows[2]});
    EXPECT_EQ(moves, 2);
}

TEST_F(VirtualTreeFocus, DraggingOverRowsAsksAndTheProgramsMovesAreNotAsked) {
    // A refused press moves nothing while the button stays down, and asks once.
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[1], 0));
    const QPointF over(CellCentre(rows[2], 0));
    QMouseEvent move(QEvent::MouseMove, over, tree.viewport()->mapToGlobal(over), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(tree.viewport(), &move);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 0));
    EXPECT_EQ(asks.size(), 1u);
    EXPECT_EQ(tree.FocusedNode(), rows[0]);

    // After an allowed press, dragging to another row asks again.
    allow = true;
    QTest::mousePress(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[1], 0));
    ASSERT_EQ(tree.FocusedNode(), rows[1]);
    allow = false;
    asks.clear();
    QApplication::sendEvent(tree.viewport(), &move);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 0));
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].to, rows[2]);
    EXPECT_EQ(tree.FocusedNode(), rows[1]);

    // A double click on a row the focus may not go to edits nothing there.
    int editors = 0;
    tree.OnCreateEditor = [&](TVirtualStringTree*, PVirtualNode, int, std::shared_ptr<IVTEditLink>&) { ++editors; };
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 0));  // the first click
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 0));
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, CellCentre(rows[2], 0));
    EXPECT_EQ(editors, 0);
    EXPECT_EQ(tree.FocusedNode(), rows[1]);

    // The expand button of a row is no move of the focus.
    asks.clear();
    const QRect cell = tree.CellRect(rows[1], 0);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {},
                      QPoint(cell.left() - tree.indentation() / 2, cell.center().y()));
    EXPECT_TRUE(asks.empty());
    EXPECT_TRUE(tree.Expanded(rows[1]));

    tree.SetFocusedNode(rows[2]);
    EXPECT_EQ(tree.FocusedNode(), rows[2]);
    EXPECT_TRUE(asks.empty());
}

}  // namespace
}  // namespace kx
