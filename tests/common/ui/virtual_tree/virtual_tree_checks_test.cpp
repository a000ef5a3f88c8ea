// Check boxes of the string tree: only the nodes the owner names carry one,
// and the owner hears of the user's changes, not of its own.
#include <gtest/gtest.h>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {
namespace {

TEST(VirtualTreeChecks, OnlyChosenNodesHaveACheckBoxAndUserChangesAreReported) {
    TVirtualStringTree tree;
    tree.CheckSupport = true;
    PVirtualNode folder = tree.AddChild(nullptr, "folder");
    PVirtualNode item = tree.AddChild(folder, "item");
    tree.OnHasCheckBox = [item](PVirtualNode n) { return n == item; };
    std::vector<PVirtualNode> heard;
    tree.OnChecked = [&](TVirtualStringTree*, PVirtualNode n) { heard.push_back(n); };
    QAbstractItemModel* model = tree.model();
    const QModelIndex folderIndex = model->index(0, 0), itemIndex = model->index(0, 0, folderIndex);
    EXPECT_FALSE(model->flags(folderIndex) & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(model->data(folderIndex, Qt::CheckStateRole).isValid());
    EXPECT_TRUE(model->flags(itemIndex) & Qt::ItemIsUserCheckable);

    tree.SetCheckState(item, csCheckedNormal);  // the owner's own change
    EXPECT_TRUE(heard.empty());
    ASSERT_TRUE(model->setData(itemIndex, Qt::Unchecked, Qt::CheckStateRole));
    EXPECT_EQ(heard, std::vector<PVirtualNode>{item});
    EXPECT_EQ(tree.CheckState(item), csUncheckedNormal);
}

TEST(VirtualTreeChecks, ADisabledNodeTakesNoClicksUntilEnabledAgain) {
    TVirtualStringTree tree;
    tree.CheckSupport = true;
    PVirtualNode parent = tree.AddChild(nullptr, "parent");
    PVirtualNode child = tree.AddChild(parent, "child");
    QAbstractItemModel* model = tree.model();
    const QModelIndex childIndex = model->index(0, 0, model->index(0, 0));
    EXPECT_TRUE(model->flags(childIndex) & Qt::ItemIsEnabled);
    tree.SetDisabled(child, true);
    EXPECT_TRUE(tree.IsDisabled(child));
    EXPECT_FALSE(model->flags(childIndex) & Qt::ItemIsEnabled);
    EXPECT_TRUE(model->flags(childIndex) & Qt::ItemIsUserCheckable);  // its box stays, greyed
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEnabled);  // the parent is not touched
    tree.SetDisabled(child, false);
    EXPECT_TRUE(model->flags(childIndex) & Qt::ItemIsEnabled);
}

}  // namespace
}  // namespace kx
