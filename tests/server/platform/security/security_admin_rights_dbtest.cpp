// Record rights of 3.x databases: the rights document of a record with its
// inherited rows, the rows the rights dialog writes, and the copy of one
// object's rows to others.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/xml/xml_document.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Objects 900 > 901 > 902 (child) of class 901, whose theme is 901; objects
// 903 and 904 stand alone. Group 901 has rows on the grandparent, the parent
// and the child itself; group 902 a default row and a row on theme 901.
const char kSeed[] = R"(
insert into themes (rpl_guid_db, rpl_guid_id, name) values (1, 901, 'Sklad');
insert into themes (rpl_guid_db, rpl_guid_id, name) values (1, 902, 'Jine');
insert into classes (rpl_guid_db, rpl_guid_id, name) values (1, 901, 'Karta');
insert into class_themes (rpl_guid_db, rpl_guid_id, classes_db, classes_id, themes_db, themes_id) values (1, 901, 1, 901, 1, 901);
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id) values (1, 900, 'Deda', 1, 901);
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id, parent_objects_db, parent_objects_id) values (1, 901, 'Rodic', 1, 901, 1, 900);
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id, parent_objects_db, parent_objects_id) values (1, 902, 'Dite', 1, 901, 1, 901);
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id) values (1, 903, 'Jinde', 1, 901);
insert into objects (rpl_guid_db, rpl_guid_id, name, classes_db, classes_id) values (1, 904, 'Jeste', 1, 901);
insert into security_groups (rpl_guid_db, rpl_guid_id, name) values (1, 901, 'Sklad');
insert into security_groups (rpl_guid_db, rpl_guid_id, name) values (1, 902, 'Obchod');
insert into security_objects (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, objects_db, objects_id, r_update, r_delete) values (1, 900, 1, 901, 1, 900, 1, 0);
insert into security_objects (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, objects_db, objects_id, r_update, r_delete) values (1, 901, 1, 901, 1, 901, 0, 0);
insert into security_objects (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, objects_db, objects_id, r_move) values (1, 902, 1, 901, 1, 902, 0);
insert into security_objects (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, r_insert) values (1, 903, 1, 902, 0);
insert into security_objects (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, objects_db, objects_id, r_rels) values (1, 904, 1, 902, 1, 903, 0);
insert into security_themes (rpl_guid_db, rpl_guid_id, security_groups_db, security_groups_id, themes_db, themes_id, r_delete) values (1, 901, 1, 902, 1, 901, 0);
commit;
)";

// Returns "-" for a missing element, so that a column absent from the row differs from one present
// with empty text.
std::string Field(const XmlNode& row, const char* name) {
    const XmlNode node = row.child(name);
    return node ? node.text() : std::string("-");
}

// Runs every test as SYSDBA on a fresh 3.x database filled with kSeed. Since each test gets its
// own copy, one test's writes never change the rows another one expects.
class SecurityAdminRights : public ::testing::Test {
protected:
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = SchemaGeneration::V3;
        path = CreateSchemaDatabase(dir.path(), options);
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, path);
        // The seed ends with a commit, so its rows are there for the session that logs in next.
        isql->Run(kSeed);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
    }
    size_t Count(const std::string& select) { return isql->Query(select + ";").size(); }
    // Reads one value: the first entry of the first row, or "none" if nothing matched. Pass a
    // select with a single column, joining several with || where needed, so that it is clear which
    // value comes back.
    std::string Value(const std::string& select) {
        const auto rows = isql->Query(select + ";");
        return rows.empty() ? std::string("none") : rows.front().begin()->second;
    }
    // The rights document of a record; each RIGHTS row as
    // "group/inherited/record/R_SELECT..R_RELS" ("-" for a missing column).
    std::vector<std::string> Rights(const TRPL_KEY& key, const std::string& table, std::string* doc = nullptr) {
        std::ostringstream out;
        // EXPECT and not ASSERT, because the fatal form returns without a value and does not
        // compile in a function that returns one.
        EXPECT_TRUE(p.GetSecurityForRecord(out, key, error, table)) << error;
        // Copied before parsing, for tests that check the raw text as well.
        if (doc) *doc = out.str();
        std::vector<std::string> rows;
        XmlDocument document = XmlDocument::LoadMemory(out.str());
        for (const XmlNode& row : document.root().child("RIGHTS").children("R")) {
            // Tells the kinds of rows apart. A row tied to an object shows its OBJECTS_ID, a row
            // that comes from a theme shows its THEMES_ID, and a row with neither, such as a
            // default or the parents' maximum, shows "-".
            const std::string record = row.child("OBJECTS_ID") ? Field(row, "OBJECTS_ID") : Field(row, "THEMES_ID");
            std::string text =
                Field(row, "SECURITY_GROUPS_ID") + "/" + Field(row, "INHERITED") + "/" + record + "/";
            // The order fixes the digits of the text: 111101 means everything but R_MOVE. Theme
            // rows have no R_MOVE and R_RELS, so theirs end in "--", as in 1110--.
            for (const char* right : {"R_SELECT", "R_INSERT", "R_UPDATE", "R_DELETE", "R_MOVE", "R_RELS"})
                text += Field(row, right);
            rows.push_back(text);
        }
        return rows;
    }

    TempDir dir;
    std::string path, error;
    TPlatform p;
    std::unique_ptr<FbTestDb> isql;
};

TEST_F(SecurityAdminRights, RecordDocumentShowsOwnAndInheritedRows) {
    // Unset rights in the seed count as 1. Object 902 has its own row with r_move 0, hence 111101.
    // Its parents 900 and 901 have r_update 1 and 0 and r_delete 0 and 0; the maximum per right
    // gives 111011. The default row of group 902 has r_insert 0, hence 101111, and its row on
    // theme 901 has r_delete 0, hence 1110--.
    struct Case {
        const char* what;
        // The key alone does not name a record: {1, 901} is a theme, a class or a property
        // depending on the table beside it.
        TRPL_KEY key;
        const char* table;
        std::vector<std::string> rows;
    } cases[] = {
        // Own row; the parents' maximum per group; the default row; the class's theme.
        {"child object", {1, 902}, "objects", {"901/-/902/111101", "901/1/-/111011", "902/1/-/101111", "902/1/901/1110--"}},
        {"object without parents", {1, 903}, "objects", {"902/-/903/111110", "902/1/-/101111", "902/1/901/1110--"}},
        {"theme", {1, 901}, "themes", {"902/-/901/1110--"}},
        {"class through its themes", {1, 901}, "classes", {"902/-/901/1110--"}},
        {"property without themes", {1, 901}, "properties", {}},
    };
    // Compares whole vectors, so the order of the rows counts as well as their content. For a
    // property without themes the call must succeed with no rows, since Rights() also expects
    // success.
    for (const auto& c : cases) EXPECT_EQ(Rights(c.key, c.table), c.rows) << c.what;
}

TEST_F(SecurityAdminRights, RecordDocumentListsEveryGroupAndIsWellFormed) {
    std::string doc;
    // The table name is in capitals here and in small letters in the other tests; both are
    // accepted. Only the raw document is used, so the returned rows are dropped.
    Rights({1, 902}, "OBJECTS", &doc);
    const std::filesystem::path file = dir.path() / "rights.xml";
    std::ofstream(file, std::ios::binary) << doc;
    const ProcessResult lint = RunProcess({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    XmlDocument document = XmlDocument::LoadMemory(doc);
    std::vector<std::string> groups;
    // Lists the GROUPS section, which does not depend on the RIGHTS rows: Administrators comes
    // with the database and has no rights row in the seed, yet it is listed.
    for (const XmlNode& row : document.root().child("GROUPS").children("R"))
        groups.push_back(Field(row, "SECURITY_GROUPS_ID") + " " + Field(row, "NAME"));
    // Ordered by name and not by key, which is why 902 Obchod stands before 901 Sklad.
    EXPECT_EQ(groups, (std::vector<std::string>{"1 Administrators", "902 Obchod", "901 Sklad"}));
}

TEST_F(SecurityAdminRights, UnknownTableIsRefused) {
    // A table outside the record tables, an empty name, and a known name with one character too
    // many: the name has to match as a whole.
    for (const char* table : {"users", "", "objects;"}) {
        std::ostringstream out;
        EXPECT_FALSE(p.GetSecurityForRecord(out, {1, 902}, error, table)) << table;
        EXPECT_EQ(error, "Invalid parameter list") << table;
        // Writing refuses the same names with the same text as reading.
        EXPECT_FALSE(p.SetSecurityForRecords("<DATASET/>", table, error)) << table;
        EXPECT_EQ(error, "Invalid parameter list") << table;
    }
}

// The dialog's document: insert a row, then update it, then delete it.
TEST_F(SecurityAdminRights, SetInsertsUpdatesAndDeletesRows) {
    // One case per rights table. The first name goes to the call, the second is the table the rows
    // land in, and the third is the prefix of its key columns, so OBJECTS gives OBJECTS_DB and
    // OBJECTS_ID.
    struct Case {
        const char* table;
        const char* rightsTable;
        const char* record;
        const char* target;  // a record without rows
        // Themes carry four rights instead of six, as SECURITY_THEMES has no R_MOVE and R_RELS.
        std::string rights;
    } cases[] = {
        {"objects", "SECURITY_OBJECTS", "OBJECTS", "904",
         "<R_SELECT>1</R_SELECT><R_INSERT>0</R_INSERT><R_UPDATE>1</R_UPDATE><R_DELETE>0</R_DELETE>"
         "<R_MOVE>0</R_MOVE><R_RELS>1</R_RELS>"},
        {"themes", "SECURITY_THEMES", "THEMES", "902",
         "<R_SELECT>1</R_SELECT><R_INSERT>0</R_INSERT><R_UPDATE>1</R_UPDATE><R_DELETE>0</R_DELETE>"},
    };
    for (const auto& c : cases) {
        const std::string rec(c.record), table(c.rightsTable);
        // Holds the from and where parts shared by the checks below. The target has no rows in the
        // seed, so whatever this finds was written by this test.
        const std::string where = " from " + table + " where " + rec + "_ID = " + c.target;
        const std::string inserted = "<DATASET><INSERTED><R><SECURITY_GROUPS_DB>1</SECURITY_GROUPS_DB>"
                                     "<SECURITY_GROUPS_ID>901</SECURITY_GROUPS_ID>" + c.rights + "<" + rec +
                                     "_DB>1</" + rec + "_DB><" + rec + "_ID>" + c.target +
                                     "</" + rec + "_ID></R></INSERTED></DATASET>";
        ASSERT_TRUE(p.SetSecurityForRecords(inserted, c.table, error)) << c.table << ": " << error;
        // The inserted row was sent without a key of its own, so the key is read back; the update
        // and the delete address the row by it.
        const std::string key = Value("select rpl_guid_id" + where);
        // The two flags are joined into one text: R_INSERT 0 and R_DELETE 0 give 00, and after the
        // update below 11.
        EXPECT_EQ(Value("select r_insert || r_delete" + where), "00") << c.table;

        // An update names the row by key and sends only the rights that change; group and record
        // are not repeated.
        const std::string updated = "<DATASET><UPDATED><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>" + key +
                                    "</RPL_GUID_ID><R_INSERT>1</R_INSERT><R_DELETE>1</R_DELETE></R></UPDATED></DATASET>";
        ASSERT_TRUE(p.SetSecurityForRecords(updated, c.table, error)) << c.table << ": " << error;
        EXPECT_EQ(Value("select r_insert || r_delete" + where), "11") << c.table;

        const std::string deleted = "<DATASET><DELETED><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>" + key +
                                    "</RPL_GUID_ID></R></DELETED></DATASET>";
        ASSERT_TRUE(p.SetSecurityForRecords(deleted, c.table, error)) << c.table << ": " << error;
        EXPECT_EQ(Count("select rpl_guid_id" + where), 0u) << c.table;
    }
}

TEST_F(SecurityAdminRights, FailedSetWritesNothing) {
    struct Case {
        // An empty expected error means that some text must be there, whichever it is. The first
        // case pairs an unknown key with an insert that would be valid alone, so it fails if the
        // sections are not applied as a unit. The third sends a text where a flag of 0 or 1
        // belongs.
        const char* what;
        std::string doc, error;
    } cases[] = {
        {"unknown updated key",
         "<DATASET><UPDATED><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>7777</RPL_GUID_ID><R_MOVE>1</R_MOVE></R></UPDATED>"
         "<INSERTED><R><SECURITY_GROUPS_DB>1</SECURITY_GROUPS_DB><SECURITY_GROUPS_ID>901</SECURITY_GROUPS_ID>"
         "<OBJECTS_DB>1</OBJECTS_DB><OBJECTS_ID>904</OBJECTS_ID></R></INSERTED></DATASET>",
         "No matching record found."},
        {"unknown deleted key",
         "<DATASET><DELETED><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>7777</RPL_GUID_ID></R></DELETED></DATASET>",
         "No matching record found."},
        {"right that is no flag",
         "<DATASET><INSERTED><R><SECURITY_GROUPS_DB>1</SECURITY_GROUPS_DB><SECURITY_GROUPS_ID>901</SECURITY_GROUPS_ID>"
         "<R_SELECT>1 or 1=1</R_SELECT><OBJECTS_DB>1</OBJECTS_DB><OBJECTS_ID>904</OBJECTS_ID></R></INSERTED></DATASET>",
         ""},
        {"not a document", "<DATASET", "Invalid or empty record list"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(p.SetSecurityForRecords(c.doc, "objects", error)) << c.what;
        if (c.error.empty()) {
            EXPECT_FALSE(error.empty()) << c.what;
        } else {
            EXPECT_EQ(error, c.error) << c.what;
        }
        // Object 904 has no rows in the seed, so a single row here would be a leftover of the
        // failed call.
        EXPECT_EQ(Count("select rpl_guid_id from security_objects where objects_id = 904"), 0u) << c.what;
    }
}

TEST_F(SecurityAdminRights, CopyGivesTargetsTheSourceRows) {
    // Object 902 has one row of its own: group 901 with r_move 0. Target 903 starts with a row of
    // group 902, and target 904 with none, so the copy has to replace in one case and only add in
    // the other.
    const std::string doc =
        "<DATASET><COPY_FROM><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>902</RPL_GUID_ID></R></COPY_FROM>"
        "<COPY_TO><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>903</RPL_GUID_ID></R>"
        "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>904</RPL_GUID_ID></R></COPY_TO></DATASET>";
    ASSERT_TRUE(p.CopySecurityRecords(doc, "objects", error)) << error;
    const std::string rows = " from security_objects where objects_id = ";
    for (const char* target : {"903", "904"}) {
        // 903's own row of group 902 gave way to the source's.
        EXPECT_EQ(Count("select rpl_guid_id" + rows + target), 1u) << target;
        // The text 901/01 reads as group 901, R_MOVE 0, R_RELS 1, which is the source's row. The
        // rows that 902 merely inherits are not copied, or the count above would be higher than 1.
        EXPECT_EQ(Value("select security_groups_id || '/' || r_move || r_rels" + rows + target), "901/01") << target;
    }
    // The source keeps its row: this is a copy, not a move.
    EXPECT_EQ(Count("select rpl_guid_id" + rows + "902"), 1u);
}

}  // namespace
}  // namespace kx::test
