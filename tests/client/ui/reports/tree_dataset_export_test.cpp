// Object lists of a tree as DATASET documents: the walk over the tree and
// the rows of each window kind, and the selection window's text export.
#include <gtest/gtest.h>

#include <QItemSelectionModel>

#include "client/core/exports/xml_export.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Builds a small tree, a with one child and then b, whose nodes point to object records held in
// the fixture. WalkExportNodes decides which nodes take part and in what order; the export
// functions take the same options and turn the nodes into rows of a DATASET document, which can
// then be written as text with a chosen set of columns. The tests follow that path from the bare
// walk, through the XML rows, to the final text file.
class DatasetExportTree : public ::testing::Test {
protected:
    DatasetExportTree() {
        for (int i = 0; i < 3; ++i) {
            objects_[i].Name = "obj" + std::to_string(i);
            objects_[i].ClassName = "Class";
            // The first note contains the sequence that ends a CDATA section, which would break
            // the document if written unescaped. The other notes are empty, to test the null mark.
            objects_[i].Note = i == 0 ? "a ]]> note" : "";
            objects_[i].Key = {1, 10 + i};
            objects_[i].ClassKey = {1, 5};
            objects_[i].StateFlag = 0;
        }
        a_ = tree_.AddChild(nullptr, "a");
        // Data is an integer slot, so the address is cast; the record must stay in place while the
        // tree is being exported.
        a_->Data = reinterpret_cast<intptr_t>(&objects_[0]);
        child_ = tree_.AddChild(a_, "child");
        child_->Data = reinterpret_cast<intptr_t>(&objects_[1]);
        b_ = tree_.AddChild(nullptr, "b");
        b_->Data = reinterpret_cast<intptr_t>(&objects_[2]);
    }

    // Collects one column over all rows, in document order.
    static std::vector<std::string> Names(const XmlDocument& doc, const std::string& column) {
        std::vector<std::string> names;
        for (const XmlNode& cell : doc.select("/DATASET/R/" + column)) names.push_back(cell.text());
        return names;
    }

    TVirtualStringTree tree_;
    TObjectData objects_[3];
    PVirtualNode a_ = nullptr, child_ = nullptr, b_ = nullptr;
};

TEST_F(DatasetExportTree, WalkBySiblingsTreeOrderSelectionAndVisibility) {
    using V = std::vector<PVirtualNode>;
    // Without options the walk visits the top-level siblings only; TreeOrder is what makes it
    // descend to child.
    EXPECT_EQ(WalkExportNodes(&tree_, {}), (V{a_, b_}));
    EXPECT_EQ(WalkExportNodes(&tree_, {.TreeOrder = true}), (V{a_, child_, b_}));
    // The parent node limits the walk to what lies beneath it and is not itself returned.
    EXPECT_EQ(WalkExportNodes(&tree_, {.ParentNode = a_, .TreeOrder = true}), (V{child_}));
    // Hiding a also removes its child from the result, although the child was never hidden itself.
    tree_.SetVisible(a_, false);
    EXPECT_EQ(WalkExportNodes(&tree_, {.TreeOrder = true, .VisibleOnly = true}), (V{b_}));
    tree_.SetVisible(a_, true);
    tree_.setSelectionMode(QAbstractItemView::MultiSelection);
    // The second top-level row, b, is selected before child, yet the walk returns child first: the
    // result follows the tree, not the order of selection. It also reaches the child without
    // TreeOrder.
    tree_.selectionModel()->select(tree_.model()->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    tree_.selectionModel()->select(tree_.model()->index(0, 0, tree_.model()->index(0, 0)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(WalkExportNodes(&tree_, {.SelectedOnly = true}), (V{child_, b_}));
}

TEST_F(DatasetExportTree, FilterListRowsAndCaptions) {
    XmlDocument doc = ExportFilterListToDatasetXML(&tree_, {.TreeOrder = true}, "Seznam", false, false);
    XmlNode root = doc.root();
    EXPECT_EQ(root.attr("alias"), "Seznam");
    EXPECT_EQ(root.attr("version"), "3.0");
    EXPECT_EQ(root.attr("datetime_format"), "yyyy-mm-dd hh:nn:ss");
    // The format above gives ten characters for the date, one space and eight for the time, 19 in
    // all.
    EXPECT_EQ(root.attr("created").size(), 19u);
    std::vector<std::string> columns;
    // The first row is enough to check the column order.
    for (const XmlNode& cell : root.child("R").children()) columns.push_back(cell.name());
    EXPECT_EQ(columns, (std::vector<std::string>{"CLASS_NAME", "NAME", "NOTE", "RPL_GUID_DB", "RPL_GUID_ID",
                                                 "PARENT_OBJECTS_DB", "PARENT_OBJECTS_ID", "CLASSES_DB",
                                                 "CLASSES_ID", "ICONS_ID", "LEVEL_INDEX", "STATE_FLAG",
                                                 "SYSTEM_FLAG"}));
    EXPECT_EQ(Names(doc, "NAME"), (std::vector<std::string>{"obj0", "obj1", "obj2"}));
    EXPECT_EQ(doc.select("/DATASET/R[1]/NOTE").front().text(), "a ]]> note");
    // An empty note is marked as null, so a reader can tell it from a note with text.
    EXPECT_EQ(doc.select("/DATASET/R[2]/NOTE").front().attr("isNull"), "1");

    // Here the captions form a first row of their own, ahead of the objects, and the short form
    // keeps three columns. The default walk leaves out obj1, the child.
    XmlDocument captions = ExportFilterListToDatasetXML(&tree_, {}, "", true, true);
    // An empty alias leaves the attribute out instead of writing it empty.
    EXPECT_FALSE(captions.root().hasAttr("alias"));
    EXPECT_EQ(Names(captions, "FULL_NAME"), (std::vector<std::string>{"Název", "obj0", "obj2"}));
    EXPECT_EQ(captions.evalString("count(/DATASET/R[1]/*)"), "3");
}

TEST_F(DatasetExportTree, SelectionWindowColumnsAsText) {
    test::TempDir dir;
    XmlDocument doc = ExportTreeToDatasetXML(&tree_, {}, "", false, false);
    // The column list has a comma at both ends as well as between the names. Only the listed
    // columns are written, with text quoted and numbers bare; the record part for obj2 is 10 + 2 =
    // 12.
    ExportDatasetToText(doc, dir / "out.csv", ",NAME,RPL_GUID_ID,CLASSES_DB,CLASSES_ID,ICONS_ID,");
    EXPECT_EQ(test::ReadFile(dir / "out.csv"),
              "DATASET\r\nNAME;RPL_GUID_ID;CLASSES_DB;CLASSES_ID;ICONS_ID\r\n\"obj0\";10;1;5;0\r\n"
              "\"obj2\";12;1;5;0\r\n");
}

}  // namespace
}  // namespace kx
