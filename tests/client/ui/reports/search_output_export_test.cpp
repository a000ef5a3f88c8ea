// The search window's list exported by the file's extension, and its page
// written for the reports window.
#include <gtest/gtest.h>

#include "client/core/exports/dbf_table.h"
#include <QPixmap>

#include "client/ui/reports/list_report.h"
#include "client/ui/reports/search_output_export.h"
#include "common/text/str_utils.h"
#include "client/ui/search/search_window.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Fills a search window with two hits, keyed 1,100 and 1,101, and sends its list out by three
// routes: a data file, a report page for the whole window, and a list report made straight from
// the window's tree with icons chosen by the caller. The output goes to a temporary directory and
// is read back as text or through a parser, so the tests check the files themselves rather than
// return codes alone.
class DatasetExportSearch : public ::testing::Test {
protected:
    DatasetExportSearch() {
        for (int i = 0; i < 2; ++i) {
            TSearchRow row;
            row.Data.Name = "hit" + std::to_string(i);
            row.Data.ClassName = "Class";
            row.Data.Key = {1, 100 + i};
            row.DisplayName = "Class hit" + std::to_string(i);
            window_.AddRow(row);
        }
    }
    TfrmSearch4 window_;
    test::TempDir dir_;
};

TEST_F(DatasetExportSearch, ExtensionChoosesTheFormat) {
    ExportSearchList(window_, dir_ / "list.csv");
    std::string text = test::ReadFile(dir_ / "list.csv");
    // Nine characters cover the seven letters of the dataset line and its two-character line end.
    EXPECT_EQ(text.substr(0, 9), "DATASET\r\n");
    // Text cells are quoted and the two key parts are bare numbers; the second hit has 100 + 1 as
    // its record part.
    EXPECT_NE(text.find("\"Class\";\"hit1\";1;101"), std::string::npos) << text;

    // The upper-case extension shows that the choice of format ignores case.
    ExportSearchList(window_, dir_ / "list.DBF");
    TDbfTable table = ReadDbfFile(dir_ / "list.DBF");
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[1][1], "hit1");

    ExportSearchList(window_, dir_ / "list.xml");
    XmlDocument doc = XmlDocument::LoadFile(dir_ / "list.xml");
    EXPECT_EQ(doc.evalString("count(/DATASET/R)"), "2");
}

TEST_F(DatasetExportSearch, ReportPageIsATreeGridNamedAfterTheWindow) {
    // The title holds a colon and a slash. The parent path check below proves that the slash did
    // not create a further folder level.
    window_.setWindowTitle("Hledání: a/b");
    std::filesystem::path page = WriteSearchReport(window_, dir_ / "Reports");
    EXPECT_EQ(page.parent_path(), dir_ / "Reports");
    EXPECT_EQ(page.filename().string(), ListReportFileName("Hledání: a/b", ""));
    const std::string text = test::ReadFile(page);
    EXPECT_NE(text.find("TreeGrid.xsl"), std::string::npos);
    XmlDocument doc = XmlDocument::LoadFile(page);
    EXPECT_EQ(doc.root().name(), "TREE_GRID");
    EXPECT_EQ(doc.evalString("count(/TREE_GRID/DATA/NODE)"), "2");
    EXPECT_NE(text.find("Images/Search32.ico"), std::string::npos);
    EXPECT_NE(text.find("Images/DBOpened16.ico"), std::string::npos);
}

// The cells name their icons relative to the page, in the folder beside it.
TEST_F(DatasetExportSearch, AListReportsIconsLieInTheFolderItsCellsName) {
    TListReport report;
    report.Title = "Seznam";
    report.Subtitle = "srv";
    report.Folder = (dir_ / "Reports").string();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    const std::vector<QIcon> icons{QIcon(red)};
    // The report holds only a pointer, so the icon list must live until WriteListReport has
    // returned.
    report.Images = &icons;
    // Index 0 for all cells points at the single icon in the list and gives the file name 0.ico.
    report.OnGetImageIndex = [](TVirtualStringTree*, PVirtualNode, int) { return 0; };
    std::string error;
    const std::string file = WriteListReport(window_.vstList, report, error);
    ASSERT_FALSE(file.empty()) << error;
    // The icon folder is named after title and subtitle joined by a dash, then reduced to a valid
    // identifier. The link in the cell and the folder on disk must both use that form, or the page
    // shows no icons.
    const std::string folder = MakeValidIdent("Seznam - srv");
    XmlDocument doc = XmlDocument::LoadFile(file);
    EXPECT_EQ(doc.evalString("string((//C/@image-url)[1])"), folder + "/0.ico");
    EXPECT_TRUE(std::filesystem::exists(dir_ / "Reports" / folder / "0.ico"));
}

}  // namespace
}  // namespace kx
