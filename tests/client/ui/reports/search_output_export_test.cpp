// The search window's list exported by the file's extension, and its page
// written for the reports window.
#include <gtest/gtest.h>

#include "client/core/exports/dbf_table.h"
#include "client/ui/reports/search_output_export.h"
#include "client/ui/search/search_window.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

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
    EXPECT_EQ(text.substr(0, 9), "DATASET\r\n");
    EXPECT_NE(text.find("\"Class\";\"hit1\";1;101"), std::string::npos) << text;

    ExportSearchList(window_, dir_ / "list.DBF");
    TDbfTable table = ReadDbfFile(dir_ / "list.DBF");
    ASSERT_EQ(table.records.size(), 2u);
    EXPECT_EQ(table.records[1][1], "hit1");

    ExportSearchList(window_, dir_ / "list.xml");
    XmlDocument doc = XmlDocument::LoadFile(dir_ / "list.xml");
    EXPECT_EQ(doc.evalString("count(/DATASET/R)"), "2");
}

TEST_F(DatasetExportSearch, ReportPageIsATreeGrid) {
    std::filesystem::path page = WriteSearchReport(window_, dir_ / "Reports");
    XmlDocument doc = XmlDocument::LoadFile(page);
    EXPECT_EQ(doc.root().name(), "TREE_GRID");
    EXPECT_EQ(doc.evalString("count(/TREE_GRID/DATA/NODE)"), "2");
}

}  // namespace
}  // namespace kx
