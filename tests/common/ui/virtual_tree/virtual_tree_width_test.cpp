// How wide the cells of a tree are: without columns the one column spans
// the tree's width as it changes, so long names show whole; columns keep the
// widths they were given.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

TEST(VirtualTreeWidth, WithoutColumnsTheCellsSpanTheTree) {
    const struct {
        int columns;
        int widths[2];
    } cases[] = {{0, {260, 420}}, {2, {260, 420}}};
    for (const auto& c : cases) {
        TVirtualStringTree tree;
        for (int i = 0; i < c.columns; ++i) tree.AddColumn("C" + std::to_string(i), 70);
        PVirtualNode node = tree.AddChild(nullptr, "Zpráva č. 1.htm");
        tree.show();
        for (int width : c.widths) {
            SCOPED_TRACE(std::to_string(c.columns) + " columns, " + std::to_string(width) + " px");
            tree.resize(width, 200);
            QApplication::processEvents();
            const int last = std::max(c.columns - 1, -1);
            if (c.columns == 0) {
                EXPECT_EQ(tree.CellRect(node, last).right(), tree.viewport()->width() - 1);
            } else {
                EXPECT_EQ(tree.ColumnWidth(0), 70);
                EXPECT_EQ(tree.ColumnWidth(last), 70);
            }
        }
    }
}

}  // namespace
}  // namespace kx
