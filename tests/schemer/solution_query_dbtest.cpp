// Nodes made from a query on a database made from the system's schema,
// written as a package and read back.
#include "schemer/solution_query.h"

#include <gtest/gtest.h>

#include <fstream>

#include "common/text/program_locale.h"
#include "schema_dbtest_util.h"
#include "schemer/solution_blob_names.h"
#include "server/db/ib_sql.h"
#include "solution_test_doc.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::schemer {
namespace {

namespace fs = std::filesystem;

TEST(SolutionQuery, DeclaresColumnsByTypeAndWritesTheRowsAsAPackage) {
    kx::test::TempDir dir;
    const std::string db = kx::test::CreateSchemaDatabase(dir.path());
    // The blob holds a 0 byte and 0xFF, which a text conversion or a C string would damage on the
    // way to the file.
    test::ExecSql(db,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, TEMPLATE, DESCRIPTION, LAST_UPDATE) "
                  "values (12, -20, 'prehled', 'flt', x'00013C783E26FF', 'Popis; <a=b>', '2024-02-01 10:00:00.5')");
    // This row has a positive id, which brings the warning about customer ids, and leaves both
    // blob columns null.
    test::ExecSql(db,
                  "insert into TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL) "
                  "values (12, 5, 'domov', 'qry', 'HOME_A')");

    // A static local runs the setup once per process, when the test first gets here.
    static const bool utf8 = SetUpProgramLocale();
    (void)utf8;
    TIBDatabase database;
    database.Params = {"DATABASE_NAME=" + db, "USER_NAME=SYSDBA", "PASSWORD=x", "LC_CTYPE=WIN1250"};
    database.Open();
    TIBTransaction transaction(&database);
    transaction.StartTransaction();
    TIBSQL query(&database, &transaction);
    // DESCRIPTION is read twice, the second time as NOTE. The expected types show that the name in
    // the result counts: DESCRIPTION is fstCB, kept as text in the document, while NOTE is fstEB,
    // written to a file.
    query.SetSQL("select SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, LAST_UPDATE, TEMPLATE, DESCRIPTION, "
                 "DESCRIPTION as NOTE from TEMPLATES where SOL_ID = 12 order by TEMPLATE_ID");
    query.ExecQuery();

    test::TTestDocument doc(dir.path() / "pkg");
    TDataNodes& table = doc.AddTable("TEMPLATES", {{"_table", "TEMPLATES"}, {"_pk", "SOL_ID,TEMPLATE_ID"},
                                                   {"_id", "TEMPLATE_ID"}, {"_caption", "Šablony"},
                                                   {"_item_name", "T"}, {"_item_caption", "Šablona %NAME%"}});
    // Must run while the query is open. The nodes keep the values themselves, as the document is
    // written after the query and the database are closed.
    InitFromQuery(table, query);
    query.Close();
    transaction.Commit();
    database.Close();

    const std::vector<std::pair<std::string, TFieldSubType>> expected = {
        {"SOL_ID", fstN},      {"TEMPLATE_ID", fstN}, {"NAME", fstQT},        {"EXTENSION", fstQT}, {"SPECIAL", fstQT},
        {"LAST_UPDATE", fstQT}, {"TEMPLATE", fstEB},  {"DESCRIPTION", fstCB}, {"NOTE", fstEB},
    };
    ASSERT_EQ(table.Fields().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table.Fields()[i].name, expected[i].first);
        EXPECT_EQ(table.Fields()[i].type, expected[i].second) << expected[i].first;
    }
    ASSERT_EQ(table.Count(), 2u);
    const auto& flt = static_cast<TDataNode&>(table.Child(0));
    EXPECT_NE(dynamic_cast<const TTemplateNode*>(&flt), nullptr) << "records of the class of their item name";
    EXPECT_EQ(flt.Value("DESCRIPTION"), "Popis; <a=b>");
    // A null column gives no value at all, which is not the same as an empty text.
    EXPECT_FALSE(flt.Value("SPECIAL").has_value());
    EXPECT_EQ(flt.Value("LAST_UPDATE"), "01.02.2024 10:00:00.500") << "the form documents compare times in";

    const std::string written = doc.Write();
    SCOPED_TRACE(written);
    std::ofstream(dir.path() / "SOL_12.xml", std::ios::binary) << written;
    EXPECT_TRUE(doc.log.Has("WARNING: Šablona domov má zákaznické ID (ID>0)."));
    EXPECT_TRUE(doc.log.Has("MSG: Bylo uloženo 2 záznamů."));
    // The length of 7 is given because the text starts with a 0 byte; without it the expected
    // string would be empty.
    EXPECT_EQ(kx::test::ReadFile(dir.path() / "pkg" / "T" / "Filters" / "prehled.flt"),
              std::string("\0\x01<x>&\xFF", 7));
    // The folder T is the table's item name, and the file is named after the column and the id
    // -20.
    ASSERT_TRUE(fs::exists(dir.path() / "pkg" / "T" / "note_-20.txt"));
    EXPECT_EQ(kx::test::ReadFile(dir.path() / "pkg" / "T" / "note_-20.txt"), "Popis; <a=b>");

    // A second document object, so the values below can come from the written files alone.
    test::TTestDocument read(dir.path() / "pkg");
    ASSERT_TRUE(read.root.LoadDocument((dir.path() / "SOL_12.xml").string()));
    const TDataNodes* again = read.root.FindTable("TEMPLATES");
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Count(), 2u);
    const auto& first = static_cast<TDataNode&>(again->Child(0));
    // After loading, a column kept in a file holds the file's name relative to T, not its content,
    // while DESCRIPTION still holds its text.
    EXPECT_EQ(first.Value("TEMPLATE"), "Filters\\prehled.flt");
    EXPECT_EQ(first.Value("NOTE"), "note_-20.txt");
    EXPECT_EQ(first.Value("DESCRIPTION"), "Popis; <a=b>");
    EXPECT_EQ(first.Value("TEMPLATE_ID"), "-20");
    EXPECT_EQ(first.Value("LAST_UPDATE"), flt.Value("LAST_UPDATE"));
    const auto& second = static_cast<TDataNode&>(again->Child(1));
    EXPECT_EQ(second.Value("SPECIAL"), "HOME_A");
    EXPECT_FALSE(second.Value("TEMPLATE").has_value());
    EXPECT_FALSE(second.Value("DESCRIPTION").has_value());
}

}  // namespace
}  // namespace kx::schemer
