// Grids written as TREE_GRID documents: what a browser and xmllint read,
// the raw entity of empty cells, icon files, stylesheet types and the
// choice of rows and columns.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QPixmap>
#include <QProcess>

#include <filesystem>

#include "client/ui/reports/tree_grid_export.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Exports one small tree, a parent with a child and three columns of which the middle one is
// hidden, under varying options. The run helper writes the document into memory and checks the
// success flag; Parse reads it back for XPath queries, while exact markup is checked on the raw
// text because a parser would resolve entities. Icon files go to the temporary directory, so tests
// can compare the links in the cells with the files present.
class TreeGridExport : public ::testing::Test {
protected:
    TreeGridExport() {
        tree_.AddColumn("Name", 100);
        tree_.AddColumn("Hidden", 100);
        tree_.AddColumn("Note", 100);
        tree_.setColumnHidden(1, true);
        parent_ = tree_.AddChild(nullptr, "parent");
        // The parent's empty note yields the cell with the entity, and the child's note further
        // down holds a character that must be escaped.
        tree_.SetText(parent_, 2, "");
        child_ = tree_.AddChild(parent_, "child");
        tree_.SetText(child_, 2, "a < b");
        QPixmap red(16, 16);
        red.fill(Qt::red);
        icons_ = {QIcon(red), QIcon(red)};
    }

    // A test that expects failure passes false, and the returned text can then be ignored.
    std::string run(TTreeGridExport options, bool expectOk = true) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        EXPECT_EQ(ExportTreeGridToXML(&tree_, &buffer, options), expectOk);
        return buffer.data().toStdString();
    }

    static XmlDocument Parse(const std::string& xml) { return XmlDocument::LoadMemory(xml); }

    TVirtualStringTree tree_;
    PVirtualNode parent_ = nullptr;
    PVirtualNode child_ = nullptr;
    std::vector<QIcon> icons_;
    test::TempDir dir_;
};

TEST_F(TreeGridExport, XmllintAcceptsItAndEmptyCellsHoldTheEntity) {
    std::string xml = run({.StyleSheet = "TreeGrid.xsl", .Title = "Přehled"});
    test::WriteFile(dir_ / "grid.xml", xml);
    QProcess lint;
    lint.start("xmllint", {"--noout", QString::fromStdString((dir_ / "grid.xml").string())});
    // The wait has no time limit. It returns false if xmllint cannot be started, so the test fails
    // on a machine without that program.
    ASSERT_TRUE(lint.waitForFinished(-1));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();
    EXPECT_NE(xml.find("encoding=\"windows-1250\""), std::string::npos);
    EXPECT_NE(xml.find("<C>&#160;</C>"), std::string::npos) << xml;
    // If the entity passed through normal text escaping, its ampersand would be escaped again and
    // a browser would show the code as text.
    EXPECT_EQ(xml.find("&amp;#160;"), std::string::npos);
    XmlDocument doc = Parse(xml);
    EXPECT_EQ(doc.root().attr("title"), "Přehled");
    EXPECT_EQ(doc.root().attr("range"), "all");
    // The hidden column is in neither the header nor the rows.
    EXPECT_EQ(doc.evalString("count(/TREE_GRID/HEADER/COLUMN)"), "2");
    EXPECT_EQ(doc.evalString("string(/TREE_GRID/HEADER/COLUMN[2])"), "Note");
    // The path stops at the top-level node, so the count covers the parent's two visible cells and
    // not those of the child.
    EXPECT_EQ(doc.evalString("count(/TREE_GRID/DATA/NODE/C)"), "2");
    EXPECT_EQ(doc.evalString("string(/TREE_GRID/DATA/NODE/NODE/C[2])"), "a < b");
}

TEST_F(TreeGridExport, StyleSheetTypeByExtension) {
    struct Case {
        // The upper-case extension must still select the XSL type, and the name is written with
        // its case unchanged.
        std::string sheet, pi;
    } cases[] = {{"report.XSL", "<?xml-stylesheet href=\"report.XSL\" type=\"text/xsl\"?>"},
                 {"style.css", "<?xml-stylesheet href=\"style.css\" type=\"text/css\"?>"}};
    for (const Case& c : cases) EXPECT_NE(run({.StyleSheet = c.sheet}).find(c.pi), std::string::npos) << c.sheet;
    // With no stylesheet set, the processing instruction is left out altogether.
    EXPECT_EQ(run({}).find("xml-stylesheet"), std::string::npos);
}

TEST_F(TreeGridExport, IconIndexSavedOnceAndLargeIndexesGetNoFile) {
    TTreeGridExport options;
    options.ImagesFolder = dir_.str();
    options.ImagesURL = "img";
    options.Images = &icons_;
    // The callback gets the tree's own column numbers, so Note is still 2 although it is the
    // second exported column. Both names get icon 1, the parent's note gets none through -1, and
    // the child's note gets 9000.
    options.OnGetImageIndex = [&](TVirtualStringTree*, PVirtualNode node, int column) {
        if (column == 2) return node == child_ ? 9000 : -1;
        return 1;
    };
    XmlDocument doc = Parse(run(options));
    EXPECT_EQ(doc.evalString("count(//C[@image-url='img/1.ico'])"), "2");
    // The cell still links to the large index, but no file is saved for it; the loop below finds
    // 1.ico alone, written once for its two cells.
    EXPECT_EQ(doc.evalString("count(//C[@image-url='img/9000.ico'])"), "1");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
        ++files;
        EXPECT_EQ(entry.path().filename(), "1.ico");
    }
    EXPECT_EQ(files, 1);
}

TEST_F(TreeGridExport, RangeVisibilityAndTextLength) {
    // The limit of 96 counts the kept characters only; the ending of a space and three dots is
    // added after them.
    tree_.SetText(parent_, 0, std::string(100, 'x'));
    PVirtualNode hidden = tree_.AddChild(nullptr, "hidden");
    tree_.SetVisible(hidden, false);
    // This node is not hidden itself but lies under a hidden one, so VisibleOnly must drop it too:
    // of the four nodes, two remain.
    tree_.AddChild(hidden, "under hidden");
    XmlDocument all = Parse(run({.VisibleOnly = true, .MaxTextLength = 96}));
    EXPECT_EQ(all.evalString("count(//NODE)"), "2");
    EXPECT_EQ(all.evalString("string(/TREE_GRID/DATA/NODE/C[1])"), std::string(96, 'x') + " ...");
    // VisibleOnly is not set here, so the hidden top-level node counts beside the parent, which
    // again makes two.
    XmlDocument expanded = Parse(run({.Range = 1}));
    EXPECT_EQ(expanded.root().attr("range"), "expanded");
    EXPECT_EQ(expanded.evalString("count(//NODE)"), "2");  // the top-level nodes only, collapsed
}

TEST_F(TreeGridExport, FixedTreeColumnsComeFirst) {
    // The fixed tree has the same shape as the main one, a parent with one child, because its rows
    // are matched to the main rows level by level.
    TVirtualStringTree fixed;
    fixed.AddColumn("Code", 50);
    PVirtualNode fixedParent = fixed.AddChild(nullptr, "P1");
    fixed.AddChild(fixedParent, "C1");
    XmlDocument doc = Parse(run({.FixedTree = &fixed}));
    EXPECT_EQ(doc.evalString("string(/TREE_GRID/HEADER/COLUMN[1])"), "Code");
    EXPECT_EQ(doc.evalString("string(/TREE_GRID/DATA/NODE/C[1])"), "P1");
    EXPECT_EQ(doc.evalString("string(/TREE_GRID/DATA/NODE/NODE/C[1])"), "C1");
}

TEST_F(TreeGridExport, MissingIconFailsTheExport) {
    TTreeGridExport options;
    options.ImagesFolder = dir_.str();
    options.Images = &icons_;
    // Index 5 lies beyond the two icons in the list, and the export must report failure instead of
    // leaving the cell without its icon.
    options.OnGetImageIndex = [](TVirtualStringTree*, PVirtualNode, int) { return 5; };
    run(options, false);
}

}  // namespace
}  // namespace kx
