// The objects sheet and the available columns over the real KxSrv4: the
// sheet's rows and columns, bound macro values, read rights, the errors of
// a run, a template's statement that may not write and the older
// generation's refusal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>

#include "common/xml/xml_document.h"
#include "inline_template.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "well_formed.h"

namespace kx::test {
namespace {

// Joins the object ids in document order, for example "5,7", and gives an empty string when the
// sheet has no rows. One comparison therefore checks the number of rows, their order and their
// ids.
std::string RowIds(const std::string& document) {
    std::string ids;
    const XmlDocument doc = XmlDocument::LoadMemory(document);
    for (const XmlNode& r : doc.select("/DATASET/R/OBJECT_ID"))
        ids += (ids.empty() ? "" : ",") + r.text();
    return ids;
}

using SheetCommands = RecordsServer;

// The filter takes names that start with the value of $WHO, which each command supplies among its
// parameters. Its one column shows property -1, the value the test sets to 555.
const char* kByName =
    "<FILTER name=\"By name\"><CONDITION><OBJECT_NAME><OPERATOR key=\"STARTING\"/><INPUT>$WHO</INPUT>"
    "</OBJECT_NAME></CONDITION><COLUMNS><PROPERTY key=\"-1\">Phone</PROPERTY></COLUMNS></FILTER>";

TEST_P(SheetCommands, SheetRowsRightsAndErrors) {
    const std::string smith = NewObject("Smith"), brien = NewObject("O'Brien"), other = NewObject("Other");
    // The refusals are checked with objects already in place, so they come from the generation and
    // not from an empty database.
    if (!v4) {
        EXPECT_EQ(AskWithData(admin, "2 getObjectsSheet", "SOL_ID=0", kByName), "2 commandFail NOT_SUPPORTED");
        EXPECT_EQ(Ask(admin, "3 search SOL_ID=1,text=ab,scope=name"), "3 commandFail NOT_SUPPORTED");
        return;
    }
    // An update changes only a row that is already there, so a new object must come with a value
    // for property -1. The 555 read from the sheet below depends on it.
    Sql("update OBJECT_PROPS set DATA='555' where PROPERTY_ID=-1 and OBJECT_ID=" + smith);
    // The input names a macro: the value travels as a bound value.
    const std::string tpl = std::regex_replace(kByName, std::regex("<INPUT>"), "<INPUT stored-as=\"4\">");
    // The apostrophe would end a quoted SQL literal if the name were pasted into the statement.
    // Getting exactly this object back shows that the name arrived as data.
    std::string header = AskWithData(admin, "2 getObjectsSheet", "SOL_ID=1,\"$WHO=O'Brien\"", tpl);
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ objectsSheet \"template_name=By name\"")))
        << header;
    std::string doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc)) << doc;
    EXPECT_EQ(RowIds(doc), brien) << doc;

    header = AskWithData(admin, "3 getObjectsSheet", "SOL_ID=1,\"$WHO=S\"", tpl);
    doc = FramePayload(admin, header);
    // Of the three names only Smith starts with S, so a single id is expected. O'Brien and Other
    // are there to be left out.
    EXPECT_EQ(RowIds(doc), smith);
    EXPECT_EQ(XmlDocument::LoadMemory(doc).select("/DATASET/R/PROPERTY/R/DATA")[0].text(), "555");
    EXPECT_EQ(Value("select count(*) from OBJECTS where NAME starting with 'S'"), "1") << "the same select";

    // BOB may not read Smith: the row leaves his sheet.
    Restrict(smith, "select");
    // Template and value are those of command 3, and only the asking user differs. An empty id
    // list therefore comes from the withdrawn right and not from the filter.
    header = AskWithData(clerk, "4 getObjectsSheet", "SOL_ID=1,\"$WHO=S\"", tpl);
    EXPECT_EQ(RowIds(FramePayload(clerk, header)), "");

    EXPECT_EQ(AskWithData(admin, "5 getObjectsSheet", "\"$WHO=S\"", tpl), "5 commandFail FILTER: NULL SOL_ID");
    const std::string broken = AskWithData(admin, "6 getObjectsSheet", "SOL_ID=1",
                                           "<FILTER><SQL><![CDATA[selec x]]></SQL></FILTER>");
    // The reply holds a backslash and the letter n, not a real line break, so it stays one line
    // for the client. The database's own message follows, hence only the beginning is compared.
    EXPECT_EQ(broken.rfind("6 commandFail \\nFILTER PREPARE: ", 0), 0u) << broken;

    // A failing filter with SQL=1 still answers, with the error in the document.
    header = AskWithData(admin, "7 getObjectsSheet", "SOL_ID=1,SQL=1",
                         "<FILTER><CONDITION><NO_SUCH/></CONDITION></FILTER>");
    doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc));
    // The error text must name the unknown element, so that the client can tell which condition
    // failed.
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
    // The header still announces a normal sheet, because the failure shows only while rows are
    // produced. It cannot be turned into a commandFail any more and has to follow as a separate
    // line.
    const std::string header = AskWithData(admin, "2 getObjectsSheet", "SOL_ID=1", tpl);
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ objectsSheet \"template_name=p\""))) << header;
    const std::string doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc)) << doc;
    // The warning stands behind the document on the same connection, so it can be read only after
    // FramePayload has consumed the payload. It carries the number of the command it belongs to.
    EXPECT_EQ(admin.ReadLine().value_or("<nothing>"),
              "2 commandWarning FILTER DATA: NOTE, the sub-kind parent is not supported for this column.\\n");
}

// Python's email package reads the page: the parts' types and the HTML.
std::string ReadMht(const std::string& mht) {
    TempDir dir;
    const std::filesystem::path file = dir / "page.mht";
    {
        // Binary mode keeps the line ends of the page as the server sent them. The inner block
        // closes the stream, so the whole page is on disk before Python opens it.
        std::ofstream out(file, std::ios::binary);
        out << mht;
    }
    // The first line printed is the type of the page itself, which is why callers look for
    // multipart/related at position 0. The HTML parts follow with their transfer encoding undone,
    // so callers can search for plain text.
    const std::string script =
        "import email,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "print(m.get_content_type())\n"
        "for p in m.walk():\n"
        "  if p.get_content_type()=='text/html': print(p.get_payload(decode=True).decode('utf-8','replace'))\n";
    return RunProcess({"python3", "-c", script, file.string()}).output;
}

TEST_P(SheetCommands, InlineSheetIsAnMhtPage) {
    if (!v4) return;
    NewObject("Alpha");
    NewObject("Beta");
    Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-4, 'Weight', 2)");
    // The select gives a weight to each object that exists at this moment, so it must come after
    // the two NewObject calls. Alpha gets 1.5 and anything else 2.5.
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) select OBJECT_ID, -4, "
        "iif(NAME='Alpha', '1.5', '2.5') from OBJECTS");
    // $1 refers to the first column, the weight, and the summary adds it up over the rows: 1.5 +
    // 2.5 gives the 4 expected in the page.
    const std::string tpl =
        "<FILTER name=\"Weights\"><COLUMNS><PROPERTY key=\"-4\">Weight</PROPERTY>"
        "<SUMMARY expr=\"$1\" op=\"sum\">Total</SUMMARY></COLUMNS></FILTER>";
    StoreInlineTemplate(admin, server.Root(), "Weights", tpl);
    // The result of the condition is the last field of the header: with two rows $COUNT>0 holds
    // and the header ends in 1.
    const std::string header =
        Ask(admin, "3 inlineObjectsSheet location=Weights,extension=flt,SOL_ID=1,anchor=a,\"condition=$COUNT>0\"");
    ASSERT_TRUE(std::regex_match(header, std::regex("3 stream \\d+ inlineObjectsSheet  1"))) << header;
    const std::string page = ReadMht(FramePayload(admin, header));
    EXPECT_EQ(page.rfind("multipart/related\n", 0), 0u) << page;
    EXPECT_NE(page.find("Alpha"), std::string::npos) << page;
    EXPECT_NE(page.find("Beta"), std::string::npos);
    EXPECT_NE(page.find("Total: 4"), std::string::npos);

    // The sum is exactly 4, so the strict comparison fails and the flag is 0. The page is still
    // sent in that case.
    const std::string no =
        Ask(admin, "4 inlineObjectsSheet location=Weights,extension=flt,SOL_ID=1,\"condition=$SUMMARY1>4\"");
    EXPECT_TRUE(std::regex_match(no, std::regex("4 stream \\d+ inlineObjectsSheet  0"))) << no;
    // The content does not matter here, but the payload must be read off or the next Ask would
    // meet it in place of its reply.
    FramePayload(admin, no);
    const std::string plain = Ask(admin, "5 inlineObjectsSheet location=Weights,extension=flt,SOL_ID=1");
    // The whole header has to match, so this also proves that no flag is added when the command
    // has no condition.
    EXPECT_TRUE(std::regex_match(plain, std::regex("5 stream \\d+ inlineObjectsSheet"))) << plain;
    FramePayload(admin, plain);
    const std::string missing = Ask(admin, "6 inlineObjectsSheet location=Nothing,extension=flt,SOL_ID=1");
    EXPECT_EQ(missing.rfind("6 commandFail ", 0), 0u) << missing;
}

TEST_P(SheetCommands, AnInlineRowErrorIsAnsweredAfterThePage) {
    if (!v4) return;
    NewObject("First");
    StoreInlineTemplate(admin, server.Root(), "ParentNote",
                        "<FILTER name=\"p\"><COLUMNS><NOTE sub_kind=\"parent\">Parent note</NOTE></COLUMNS></FILTER>");
    const std::string header =
        Ask(admin, "3 inlineObjectsSheet location=ParentNote,extension=flt,SOL_ID=1,\"condition=$COUNT=0\"");
    // Either flag is accepted: the test is about the page and the warning after it, not about how
    // rows are counted when one of them fails.
    ASSERT_TRUE(std::regex_match(header, std::regex("3 stream \\d+ inlineObjectsSheet  [01]"))) << header;
    const std::string page = ReadMht(FramePayload(admin, header));
    EXPECT_EQ(page.rfind("multipart/related\n", 0), 0u) << page;
    // As with the plain sheet, the warning comes after the payload, so this line must stay behind
    // the FramePayload call.
    EXPECT_EQ(admin.ReadLine().value_or("<nothing>"),
              "3 commandWarning FILTER DATA: NOTE, the sub-kind parent is not supported for this column.\\n");
}

// The SQL of a filter template is the client's text: it runs in a
// transaction that only reads, so a write fails with the database's refusal
// and nothing changes, in the objects sheet and in the inline sheet alike.
TEST_P(SheetCommands, ATemplatesStatementWritesNothing) {
    if (!v4) return;
    const std::string id = NewObject("Keep");
    const std::string count = Value("select count(*) from OBJECTS");
    // The third statement begins with select but calls a procedure that makes a copy, so a check
    // of the first word alone would let it through. The read-only transaction has to stop it.
    const std::string writes[] = {
        "delete from OBJECTS where OBJECT_ID = " + id,
        "update OBJECTS set NAME = 'Gone' where OBJECT_ID = " + id,
        "select OBJECT_ID from MAKE_COPY_OBJECT(1, " + id + ", null, null, null, 0, 0, 0, 0)",
    };
    // Each statement uses two command numbers, n for the sheet and n + 1 for the inline sheet: 10
    // and 11, 12 and 13, 14 and 15. The step of 2 also gives each stored template a location of
    // its own, such as Write10 and Write12.
    int n = 10;
    for (const std::string& sql : writes) {
        SCOPED_TRACE(sql);
        const std::string tpl = "<FILTER name=\"w\"><SQL><![CDATA[" + sql + "]]></SQL></FILTER>";
        const std::string sheet = AskWithData(admin, std::to_string(n) + " getObjectsSheet", "SOL_ID=1", tpl);
        EXPECT_EQ(sheet.rfind(std::to_string(n) + " commandFail ", 0), 0u) << sheet;
        EXPECT_NE(sheet.find("read-only transaction"), std::string::npos) << sheet;
        const std::string location = "Write" + std::to_string(n);
        StoreInlineTemplate(admin, server.Root(), location, tpl);
        const std::string page =
            Ask(admin, std::to_string(n + 1) + " inlineObjectsSheet location=" + location + ",extension=flt,SOL_ID=1");
        EXPECT_EQ(page.rfind(std::to_string(n + 1) + " commandFail ", 0), 0u) << page;
        EXPECT_NE(page.find("read-only transaction"), std::string::npos) << page;
        // The name would reveal the update, and the count would reveal the delete or the copy.
        // Both are checked after each statement, so a failure points to the one that caused it.
        EXPECT_EQ(Value("select NAME from OBJECTS where OBJECT_ID = " + id), "Keep");
        EXPECT_EQ(Value("select count(*) from OBJECTS"), count);
        n += 2;
    }
}

TEST_P(SheetCommands, AvailableColumns) {
    const std::string header = Ask(admin, "2 getFilterAvailableColumns SOL_ID=" + Sol());
    if (!v4) {
        // This command reports failure with a word of its own instead of commandFail, so a client
        // has to know both forms.
        EXPECT_EQ(header, "2 filterAvailableColumnsFailed NOT_SUPPORTED");
        return;
    }
    ASSERT_TRUE(std::regex_match(header, std::regex("2 stream \\d+ filterAvailableColumns"))) << header;
    const std::string doc = FramePayload(admin, header);
    EXPECT_TRUE(WellFormed(doc));
    // Only the first row is looked at, so the test also fixes that Phone leads the list.
    EXPECT_EQ(XmlDocument::LoadMemory(doc).select("/DATASET/R/NAME")[0].text(), "Phone");
}

INSTANTIATE_TEST_SUITE_P(Generations, SheetCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         [](const auto& info) { return info.param == SchemaGeneration::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx::test
