// The objects sheet and the available columns over the real KxSrv4: the
// sheet's rows and columns, bound macro values, read rights, the errors of
// a run and the older generation's refusal.
#include <gtest/gtest.h>

#include <regex>

#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "well_formed.h"

namespace kx::test {
namespace {

std::string RowIds(const std::string& document) {
    std::string ids;
    const XmlDocument doc = XmlDocument::LoadMemory(document);
    for (const XmlNode& r : doc.select("/DATASET/R/OBJECT_ID"))
        ids += (ids.empty() ? "" : ",") + r.text();
    return ids;
}

using SheetCommands = RecordsServer;

const char* kByName =
    "<FILTER name=\"By name\"><CONDITION><OBJECT_NAME><OPERATOR key=\"STARTING\"/><INPUT>$WHO</INPUT>"
    "</OBJECT_NAME></CONDITION><COLUMNS><PROPERTY key=\"-1\">Phone</PROPERTY></COLUMNS></FILTER>";

TEST_P(SheetCommands, SheetRowsRightsAndErrors) {
    const std::string smith = NewObject("Smith"), brien = NewObject("O'Brien"), other = NewObject("Other");
    if (!v4) {
        EXPECT_EQ(AskWithData(admin, "2 getObjectsSheet", "SOL_ID=0", kByName), "2 commandFail NOT_SUPPORTED");
        EXPECT_EQ(Ask(admin, "3 search SOL_ID=1,text=ab,scope=name"), "3 commandFail NOT_SUPPORTED");
        return;
    }
    Sql("update OBJECT_PROPS set DATA='555' where PROPERTY_ID=-1 and OBJECT_ID=" + smith);
    // The input names a macro: the value travels as a bound value.
    const std::string tpl = std::regex_replace(kByName, std::regex("<INPUT>"), "<INPUT stored-as=\"4\">");
    std::string header = AskWithData(admin, "2 getObjectsSheet", "SOL_ID=1,\"$WHO=O'Brien\"", tpl);
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ objectsSheet \"template_name=By name\"")))
        << header;
    std::string doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc)) << doc;
    EXPECT_EQ(RowIds(doc), brien) << doc;

    header = AskWithData(admin, "3 getObjectsSheet", "SOL_ID=1,\"$WHO=S\"", tpl);
    doc = FramePayload(admin, header);
    EXPECT_EQ(RowIds(doc), smith);
    EXPECT_EQ(XmlDocument::LoadMemory(doc).select("/DATASET/R/PROPERTY/R/DATA")[0].text(), "555");
    EXPECT_EQ(Value("select count(*) from OBJECTS where NAME starting with 'S'"), "1") << "the same select";

    // BOB may not read Smith: the row leaves his sheet.
    Restrict(smith, "select");
    header = AskWithData(clerk, "4 getObjectsSheet", "SOL_ID=1,\"$WHO=S\"", tpl);
    EXPECT_EQ(RowIds(FramePayload(clerk, header)), "");

    EXPECT_EQ(AskWithData(admin, "5 getObjectsSheet", "\"$WHO=S\"", tpl), "5 commandFail FILTER: NULL SOL_ID");
    const std::string broken = AskWithData(admin, "6 getObjectsSheet", "SOL_ID=1",
                                           "<FILTER><SQL><![CDATA[selec x]]></SQL></FILTER>");
    EXPECT_EQ(broken.rfind("6 commandFail \\nFILTER PREPARE: ", 0), 0u) << broken;

    // A failing filter with SQL=1 still answers, with the error in the document.
    header = AskWithData(admin, "7 getObjectsSheet", "SOL_ID=1,SQL=1",
                         "<FILTER><CONDITION><NO_SUCH/></CONDITION></FILTER>");
    doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc));
    EXPECT_NE(XmlDocument::LoadMemory(doc).select("/DATASET/ERROR_MESSAGE")[0].text().find("NO_SUCH"),
              std::string::npos);
    (void)other;
}

TEST_P(SheetCommands, ARowErrorIsAnsweredAfterTheRows) {
    if (!v4) return;
    NewObject("First");
    // The parent's note is not offered by the sheet: the row that needs it
    // ends the sheet, and the client hears why.
    const std::string tpl = "<FILTER name=\"p\"><COLUMNS><NOTE sub_kind=\"parent\">Parent note</NOTE></COLUMNS></FILTER>";
    const std::string header = AskWithData(admin, "2 getObjectsSheet", "SOL_ID=1", tpl);
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ objectsSheet \"template_name=p\""))) << header;
    const std::string doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc)) << doc;
    EXPECT_EQ(admin.ReadLine().value_or("<nothing>"),
              "2 commandWarning FILTER DATA: NOTE, the sub-kind parent is not supported for this column.\\n");
}

TEST_P(SheetCommands, AvailableColumns) {
    const std::string header = Ask(admin, "2 getFilterAvailableColumns SOL_ID=" + Sol());
    if (!v4) {
        EXPECT_EQ(header, "2 filterAvailableColumnsFailed NOT_SUPPORTED");
        return;
    }
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ filterAvailableColumns"))) << header;
    const std::string doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc));
    EXPECT_EQ(XmlDocument::LoadMemory(doc).select("/DATASET/R/NAME")[0].text(), "Phone");
}

INSTANTIATE_TEST_SUITE_P(Generations, SheetCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx::test
