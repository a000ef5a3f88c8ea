// The written form of solution documents: escapes, attribute order, CDATA,
// blob files and their names, the log of a write, and documents that read
// back to the same values.
#include "schemer/solution_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "schemer/command_nodes.h"
#include "schemer/solution_blob_names.h"
#include "schemer/solution_query.h"
#include "server/db/ib_sql.h"
#include "solution_test_doc.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

namespace fs = std::filesystem;
using test::TTestDocument;

// Shared by several tests. Names with a leading underscore describe the table, the rest are
// columns with their kind. The tests below show the kinds at work: an empty QT stays an empty
// text, an empty N is null, CB goes into a CDATA section and EB names a blob file. _pk stands
// before _id here on purpose of no test value alone: the written form puts _id first whatever the
// order given.
const TAttributes kItems = {{"_table", "ITEMS"},       {"_pk", "ITEM_ID"},        {"_id", "ITEM_ID"},
                            {"_caption", "Položky"},   {"_item_name", "ITEM"},    {"_item_caption", "Položka %NAME%"},
                            {"ITEM_ID", "N"},          {"NAME", "QT"},            {"PRICE", "N"},
                            {"NOTE", "CB"},            {"DATA", "EB"}};

// The explicit length keeps NUL bytes; a string made from the bare literal would end at the first
// one.
std::string Bytes(const char* text, size_t n) { return std::string(text, n); }

// Writes the document into the package and reads it into a fresh root.
void ReadBack(TTestDocument& written, TTestDocument& read, const fs::path& file) {
    // The temporary stream is closed at the end of this statement, so the whole file is on disk
    // before LoadDocument opens it. Binary mode keeps the CR LF pairs as written.
    std::ofstream(file, std::ios::binary) << written.Write();
    // A fatal assertion returns from the enclosing function, which must therefore be void; it ends
    // ReadBack, not the test that called it.
    ASSERT_TRUE(read.root.LoadDocument(file.string())) << ::testing::PrintToString(read.log.entries);
}

TEST(SolutionWriter, EscapesTheReservedCharactersAsTwoDigitReferences) {
    // Pairs of a raw value and its written form. The literal with \x01 is split in two because a
    // hex escape takes every hex digit that follows: "\x01b" would be the single byte 0x1B. Its
    // five bytes are a, 01, b, 00, c, and only the letters remain.
    const std::pair<std::string, std::string> cases[] = {
        {"\"", "&#x22;"},
        {"#", "&#x23;"},
        {"&", "&#x26;"},
        {"/", "&#x2F;"},
        {";", "&#x3B;"},
        {"<", "&#x3C;"},
        {"=", "&#x3D;"},
        {">", "&#x3E;"},
        {"a\tb\r\nc", "a&#x09;b&#x0D;&#x0A;c"},  // readers would make blanks of them
        {"Žluťoučký kůň 'x' %A% [b] \\c", "Žluťoučký kůň 'x' %A% [b] \\c"},
        {Bytes("a\x01" "b\0c", 5), "abc"},  // XML cannot carry them
        {"", ""},
    };
    for (const auto& [value, written] : cases) EXPECT_EQ(EscapeWrittenValue(value), written) << value;
}

// A column without a value gets no attribute (PRICE), while an empty QT is written as NAME="". A
// record with no CB text closes itself with "/>"; one with NOTE gets an end tag and a CDATA
// section, in which the NUL of "x\0y" becomes a blank.
TEST(SolutionWriter, WritesTagsAttributesAndCdataInTheirOrder) {
    kx::test::TempDir dir;
    TTestDocument doc(dir.path() / "pkg");
    TDataNodes& items = doc.AddTable("ITEMS", kItems);
    doc.AddRecord(items, {{"ITEM_ID", "-1"}, {"NAME", "a=b"}});
    doc.AddRecord(items, {{"ITEM_ID", "-2"}, {"NAME", ""}, {"NOTE", Bytes("x\0y", 3)}});
    // Saving the table node instead of the root gives that element alone, so the whole text can be
    // compared.
    std::ostringstream out;
    items.SaveToStream(out);
    EXPECT_EQ(out.str(),
              "<ITEMS _table=\"ITEMS\" _id=\"ITEM_ID\" _pk=\"ITEM_ID\" _caption=\"Položky\" _item_name=\"ITEM\" "
              "_item_caption=\"Položka %NAME%\" ITEM_ID=\"N\" NAME=\"QT\" PRICE=\"N\" NOTE=\"CB\" DATA=\"EB\" >\r\n"
              "<ITEM ITEM_ID=\"-1\" NAME=\"a&#x3D;b\" />\r\n"
              "<ITEM ITEM_ID=\"-2\" NAME=\"\" >\r\n<![CDATA[x y]]>\r\n</ITEM>\r\n"
              "</ITEMS>\r\n");
    const std::string all = doc.Write();
    // rfind with position 0 can match only at the very start, so this is a "begins with" test. The
    // version set through SetVersion comes before the table's own attributes.
    EXPECT_EQ(all.rfind("<SOLUTIONS _version=\"4.0.0.3\" _table=\"SOLUTIONS\" _id=\"SOL_ID\" _pk=\"SOL_ID\" "
                        "_caption=\"Řešení\" _item_name=\"SOL\" _item_caption=\"Řešení %TXT_DB%\" SOL_ID=\"N\" "
                        "TXT_DB=\"QT\" ICON=\"EB\" >\r\n",
                        0),
              0u)
        << all;
}

TEST(SolutionWriter, DocumentReadsBackToTheSameValues) {
    kx::test::TempDir dir;
    TTestDocument doc(dir.path() / "pkg");
    // This record is added to the root itself, beside the ITEMS table that follows, which is why
    // the root read back has two children.
    doc.AddRecord(doc.root, {{"SOL_ID", "12"}, {"TXT_DB", "Sklad; \"hlavní\""}});
    TDataNodes& items = doc.AddTable("ITEMS", kItems);
    // The rows gather what is hard to carry: all the reserved characters, a CDATA text holding
    // "]]>", a NUL and a line feed, a text of blanks only, control characters in an attribute, and
    // a blob column set as a plain path without bytes.
    const std::vector<std::vector<std::pair<std::string, std::string>>> rows = {
        {{"ITEM_ID", "-1"}, {"NAME", "\"#&/;<=>"}, {"PRICE", "-3.25"}},
        {{"ITEM_ID", "-2"}, {"NAME", ""}, {"NOTE", Bytes("a\0b ]]> c\nŘádek", 18)}},  // empty QT, no PRICE
        {{"ITEM_ID", "-3"}, {"NAME", "tab\tline\r\nend"}, {"NOTE", "   "}, {"DATA", "Soubory\\d.bin"}},
    };
    for (const auto& row : rows) doc.AddRecord(items, row);

    TTestDocument read(dir.path() / "pkg");
    ReadBack(doc, read, dir.path() / "SOL_12.xml");
    // The count covers the records of ITEMS only; the SOL record in the root is not among the
    // three.
    EXPECT_TRUE(doc.log.Has("MSG: Bylo uloženo 3 záznamů.")) << ::testing::PrintToString(doc.log.entries);

    ASSERT_EQ(read.root.Count(), 2u);
    // Children keep the order in which they were added, so the SOL record is child 0 and the table
    // comes after it.
    EXPECT_EQ(static_cast<TDataNode&>(read.root.Child(0)).Value("TXT_DB"), "Sklad; \"hlavní\"");
    TDataNodes* again = read.root.FindTable("ITEMS");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Count(), rows.size());
    // Records are paired by position, so a change of their order fails here too.
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& original = static_cast<TDataNode&>(items.Child(i));
        const auto& back = static_cast<TDataNode&>(again->Child(i));
        for (const auto& f : items.Fields()) {
            // The value is an optional, so the comparison also tells a null column from an empty
            // text. It is a copy: the replacement below leaves the original record as it was.
            auto expected = original.Value(f.name);
            // The one expected difference: a NUL inside CDATA comes back as a blank.
            if (f.name == "NOTE" && expected) std::replace(expected->begin(), expected->end(), '\0', ' ');
            EXPECT_EQ(back.Value(f.name), expected) << i << " " << f.name;
        }
    }
    // An empty N is null, an empty QT the empty text.
    const auto& second = static_cast<TDataNode&>(again->Child(1));
    EXPECT_FALSE(second.Value("PRICE").has_value());
    EXPECT_EQ(second.Value("NAME"), "");
}

TEST(SolutionWriter, LogsCustomerIdsAndRecordsThatCannotBeWritten) {
    kx::test::TempDir dir;
    TTestDocument doc(dir.path() / "pkg");
    TAttributes attributes = kItems;
    // With _sk the blob file takes its name from NAME instead of ITEM_ID, which lets the third
    // record ask for a path outside the package.
    attributes.push_back({"_sk", "NAME"});
    TDataNodes& items = doc.AddTable("ITEMS", attributes);
    doc.AddRecord(items, {{"ITEM_ID", "-1"}, {"NAME", "a"}});
    doc.AddRecord(items, {{"ITEM_ID", "7"}, {"NAME", "b"}});
    // Its blob file would be named after a key leading out of the package.
    doc.AddRecord(items, {{"ITEM_ID", "-9"}, {"NAME", "../../../../x"}}).SetBlob("DATA", "bytes");
    // A record that fails does not stop the write: its exception is logged, it is counted as an
    // error and the others still go out. The ID 7 brings only a warning, so the sum is 2 saved and
    // 1 failed, reported as ERROR.
    const std::string text = doc.Write();
    EXPECT_TRUE(doc.log.Has("WARNING: Položka b má zákaznické ID (ID>0)."));
    EXPECT_TRUE(doc.log.Has("EXCEPTION: Vyjímka při uložení Položka ../../../../x"));
    EXPECT_TRUE(doc.log.Has("ERROR: Bylo uloženo 2 záznamů, 1 chyb."));
    EXPECT_FALSE(doc.log.Has("WARNING: Položka a má zákaznické ID (ID>0)."));
    EXPECT_EQ(text.find("-9"), std::string::npos) << "nothing of the failed record is written";
    EXPECT_FALSE(fs::exists(dir.path() / "x"));

    TTestDocument read(dir.path() / "pkg");
    // The document is written a second time here and must still be well formed after the failed
    // record was dropped.
    ReadBack(doc, read, dir.path() / "SOL_1.xml");
    EXPECT_EQ(read.root.FindTable("ITEMS")->Count(), 2u);
}

// The general name is the column in lower case, an underscore, the key and an extension: .txt for
// NOTE and DESCRIPTION, otherwise .bin. The icons of SOL and ICON records have names of their own,
// while other columns of those records follow the general rule, as other_-4.bin shows.
TEST(SolutionWriter, NamesBlobFilesByClassAndKey) {
    kx::test::TempDir dir;
    TTestDocument doc(dir.path() / "pkg");
    TDataNode& sol = doc.AddRecord(doc.root, {{"SOL_ID", "12"}, {"TXT_DB", "SKLAD"}});
    TDataNodes& icons = doc.AddTable("ICONS", {{"_table", "ICONS"}, {"_pk", "ICON_ID"}, {"_id", "ICON_ID"},
                                               {"_item_name", "ICON"}, {"ICON_ID", "N"}, {"NAME", "QT"},
                                               {"ICON_SMALL", "EB"}, {"ICON_LARGE", "EB"}, {"OTHER", "EB"}});
    TDataNode& icon = doc.AddRecord(icons, {{"ICON_ID", "-4"}, {"NAME", "box"}});
    // _sk wins over _id and _pk: CODE is K1 and A_ID is -1, so PIC gives pic_K1.bin.
    TDataNodes& bySk = doc.AddTable("A", {{"_table", "A"}, {"_pk", "A_ID"}, {"_id", "A_ID"}, {"_sk", "CODE"},
                                          {"_item_name", "AI"}, {"A_ID", "N"}, {"CODE", "QT"}, {"NOTE", "EB"},
                                          {"DESCRIPTION", "EB"}, {"PIC", "EB"}});
    TDataNode& a = doc.AddRecord(bySk, {{"A_ID", "-1"}, {"CODE", "K1"}});
    // With neither _sk nor _id, the values of all _pk columns are joined by underscores: X=1 and
    // Y=2 give 1_2. The blank after the comma in "X, Y" is not part of a column name.
    TDataNodes& byPk = doc.AddTable("B", {{"_table", "B"}, {"_pk", "X, Y"}, {"_item_name", "BI"}, {"X", "N"},
                                          {"Y", "N"}, {"Blob_Data", "EB"}});
    TDataNode& b = doc.AddRecord(byPk, {{"X", "1"}, {"Y", "2"}});
    // _id is preferred to a _pk of several columns, so S=1 does not appear in pic_-7.bin.
    TDataNodes& byId = doc.AddTable("C", {{"_table", "C"}, {"_pk", "S, C_ID"}, {"_id", "C_ID"}, {"_item_name", "CI"},
                                          {"S", "N"}, {"C_ID", "N"}, {"PIC", "EB"}});
    TDataNode& c = doc.AddRecord(byId, {{"S", "1"}, {"C_ID", "-7"}});

    const std::tuple<const TDataNode*, const char*, const char*> cases[] = {
        {&sol, "ICON", "SKLAD_12.ico"},
        {&sol, "TXT_DB", "txt_db_12.bin"},
        {&icon, "ICON_SMALL", "small_box.ico"},
        {&icon, "ICON_LARGE", "large_box.ico"},
        {&icon, "OTHER", "other_-4.bin"},
        {&a, "NOTE", "note_K1.txt"},
        {&a, "DESCRIPTION", "description_K1.txt"},
        {&a, "PIC", "pic_K1.bin"},
        {&b, "Blob_Data", "blob_data_1_2.bin"},
        {&c, "PIC", "pic_-7.bin"},
    };
    for (const auto& [record, column, name] : cases) EXPECT_EQ(record->BlobFileName(column), name) << column;
}

TEST(SolutionWriter, TemplateFilesGoToTheFolderOfTheirKind) {
    // Each case is an extension, the SPECIAL text and the expected folder. A special text can
    // override the extension: qry alone goes to Reports, but with OTHER to Others. flt stays in
    // Filters even with HOME_X. HOMEX_1 and HOME_1 differ by one letter yet lead to HomePages and
    // InfoPages.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"flt", "", "Filters\\"},           {"flt", "HOME_X", "Filters\\"},   {"ifm", "", "Forms\\"},
        {"qry", "", "Reports\\"},           {"rpt", "", "Reports\\"},         {"gph", "", "Reports\\"},
        {"rpt", "A_PREVIEW_1", "Previews\\"}, {"qry", "HOMEX_1", "HomePages\\"}, {"hpb", "HOMEX_1", "HomePages\\"},
        {"gph", "HOME_1", "InfoPages\\"},   {"tms", "", "TimeSheets\\"},      {"qry", "_VIEW_A", "Views\\"},
        {"hpb", "", "Others\\"},            {"qry", "OTHER", "Others\\"},     {"txt", "", "Others\\"},
    };
    for (const auto& [extension, special, folder] : cases)
        EXPECT_EQ(TemplateFolder(extension, special), folder) << extension << " " << special;
}

TEST(SolutionWriter, BlobBytesBecomeFilesOfThePackage) {
    kx::test::TempDir dir;
    TTestDocument doc(dir.path() / "pkg");
    // The item name T becomes the folder below the package, and the folder chosen by EXTENSION and
    // SPECIAL lies inside it.
    TDataNodes& templates = doc.AddTable(
        "TEMPLATES", {{"_table", "TEMPLATES"}, {"_pk", "SOL_ID,TEMPLATE_ID"}, {"_id", "TEMPLATE_ID"},
                      {"_item_name", "T"}, {"_caption", "Šablony"}, {"SOL_ID", "N"}, {"TEMPLATE_ID", "N"},
                      {"NAME", "QT"}, {"EXTENSION", "QT"}, {"SPECIAL", "QT"}, {"TEMPLATE", "EB"}});
    // Seven bytes that no text form would carry unchanged: a leading NUL, a control character,
    // markup characters and 0xFF, which is never valid in UTF-8.
    const std::string bytes = Bytes("\0\x01<x>&\xFF", 7);
    doc.AddRecord(templates, {{"SOL_ID", "12"}, {"TEMPLATE_ID", "-20"}, {"NAME", "prehled"}, {"EXTENSION", "flt"}})
        .SetBlob("TEMPLATE", bytes);
    doc.AddRecord(templates, {{"SOL_ID", "12"}, {"TEMPLATE_ID", "-21"}, {"NAME", "domov"}, {"EXTENSION", "qry"},
                              {"SPECIAL", "HOME_A"}});  // no blob: no attribute, no file
    TTestDocument read(dir.path() / "pkg");
    // The blob files are produced by the Write call inside ReadBack, so the checks on the disk
    // must come after it.
    ReadBack(doc, read, dir.path() / "SOL_12.xml");
    EXPECT_EQ(kx::test::ReadFile(dir.path() / "pkg" / "T" / "Filters" / "prehled.flt"), bytes);
    EXPECT_FALSE(fs::exists(dir.path() / "pkg" / "T" / "InfoPages"));
    const TDataNodes* again = read.root.FindTable("TEMPLATES");
    ASSERT_NE(again, nullptr);
    // The document holds the path relative to the T folder, with a backslash, although on disk
    // Filters is a real directory.
    EXPECT_EQ(static_cast<TDataNode&>(again->Child(0)).Value("TEMPLATE"), "Filters\\prehled.flt");
    EXPECT_FALSE(static_cast<TDataNode&>(again->Child(1)).Value("TEMPLATE").has_value());
}

TEST(SolutionWriter, CommandElementsAreNotMadeFromAQuery) {
    kx::test::TempDir dir;
    TTestDocument doc(dir.path() / "pkg");
    // The query gets neither a database nor a statement; the assertion is expected from the kind
    // of the element alone.
    TIBSQL query;
    TSCO_Nodes sco(&doc.root, "SCO");
    TDBS_Nodes dbs(&doc.root, "DBS");
    EXPECT_THROW(InitFromQuery(sco, query), EAssertionFailed);
    EXPECT_THROW(InitFromQuery(dbs, query), EAssertionFailed);
}

}  // namespace
}  // namespace kx::schemer
