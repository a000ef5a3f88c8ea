// A grid that computes its cells' texts: the display text comes from the
// cell-data event, also after an edit stored a text; without one the stored text shows.
#include <gtest/gtest.h>

#include <QApplication>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

TEST(VirtualTreeCellData, DisplayTextOfNodesWithoutTexts) {
    TVirtualStringTree tree;
    tree.AddColumn("A", 80);
    tree.AddColumn("B", 80);
    PVirtualNode computed = tree.AddChild(nullptr);
    PVirtualNode stored = tree.AddChild(nullptr, "alfa");
    tree.OnGetCellData = [](PVirtualNode node, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole || column == 1) return {};
        return QString("%1/%2").arg(node->Index).arg(column);
    };
    QAbstractItemModel* model = tree.model();
    EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), "0/0");
    EXPECT_EQ(model->index(0, 1).data().toString().toStdString(), "");
    tree.SetText(computed, 0, "edited");
    EXPECT_EQ(model->index(0, 0).data().toString().toStdString(), "0/0");
    EXPECT_EQ(model->index(1, 0).data().toString().toStdString(), "1/0");
    EXPECT_EQ(model->index(1, 1).data().toString().toStdString(), "");
    tree.SetText(stored, 1, "beta");
    EXPECT_EQ(model->index(1, 1).data().toString().toStdString(), "beta");
    (void)computed;
    (void)stored;
}

}  // namespace
}  // namespace kx
