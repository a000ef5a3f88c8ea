// Security groups and memberships of 3.x databases, the administrator check
// in front of every change and the answer of 4.x databases.
#include <gtest/gtest.h>

#include "support/firebird_accounts_lock.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "server/platform/platform.h"
#include "support/dataset_doc.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;

// Builds the two key elements of a record without a surrounding row, so callers wrap the result in
// <R>. The prefix picks the column names: Key({1, 5}, "SECURITY_GROUPS_") gives SECURITY_GROUPS_DB
// with 1 and SECURITY_GROUPS_ID with 5, while the default prefix gives RPL_GUID_DB and
// RPL_GUID_ID.
std::string Key(const TRPL_KEY& k, const std::string& prefix = "RPL_GUID_") {
    const std::string db = prefix == "RPL_GUID_" ? "RPL_GUID_DB" : prefix + "DB";
    const std::string id = prefix == "RPL_GUID_" ? "RPL_GUID_ID" : prefix + "ID";
    return "<" + db + ">" + std::to_string(k.DbID) + "</" + db + "><" + id + ">" + std::to_string(k.ID) + "</" +
           id + ">";
}

// The lock is a base class, so it is constructed before the members and destroyed after them; it
// spans the whole life of the platform session and of isql.
class SecurityAdminDb : public ::testing::Test, protected test::TFirebirdAccountsLock {
protected:
    // Each test calls this itself instead of relying on SetUp, because generation and login user
    // differ from test to test. It must come first: until it has run, isql is null and p has no
    // session.
    void Open(Gen gen, const std::string& user = "SYSDBA") {
        SchemaDbOptions options;
        options.generation = gen;
        path = CreateSchemaDatabase(dir.path(), options);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", path, user, "masterkey", "", "WIN1250", error, version, type)) << error;
        // A reader beside p on the same file, so the tests check the rows in the database and not
        // just what p reports about them.
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, path);
    }
    // Counts the rows a select returns and adds the closing semicolon itself. Pass a select that
    // yields one row per match; a count(*) would give one row whatever it counted.
    size_t Count(const std::string& select) { return isql->Query(select + ";").size(); }

    // Declared first so that it is destroyed last: isql and p are gone before the directory that
    // holds their database file.
    TempDir dir;
    std::string path, error;
    TPlatform p;
    std::unique_ptr<FbTestDb> isql;
};

TEST_F(SecurityAdminDb, GroupsAndMembershipsWriteAndDeleteRows) {
    Open(Gen::V3);
    TRPL_KEY group;
    // Fills group with the key of the new row; every later step on this group depends on it.
    ASSERT_TRUE(p.InsertSecurityGroup(DataSetDoc("<R><NAME>Sklad</NAME><NOTE>pozn</NOTE></R>"), group, error)) << error;
    EXPECT_EQ(Count("select NAME from SECURITY_GROUPS where NAME = 'Sklad'"), 1u);

    // The name goes in as novak and is stored as NOVAK, which is why the checks and the later
    // calls use capitals.
    ASSERT_TRUE(p.AddUsersToGroup(group, DataSetDoc("<R><USER_NAME>novak</USER_NAME></R>"), error)) << error;
    EXPECT_EQ(Count("select USER_NAME from SECURITY_MEMBERS where USER_NAME = 'NOVAK'"), 1u);
    // The same membership row handled from the user's side: here the document lists groups, so its
    // key columns carry the SECURITY_GROUPS_ prefix.
    ASSERT_TRUE(p.RemoveGroupsFromUser("NOVAK", DataSetDoc("<R>" + Key(group, "SECURITY_GROUPS_") + "</R>"), error))
        << error;
    EXPECT_EQ(Count("select USER_NAME from SECURITY_MEMBERS where USER_NAME = 'NOVAK'"), 0u);
    // Puts the membership back so that removing the group below has a member row to take along.
    ASSERT_TRUE(p.AddGroupsToUser("NOVAK", DataSetDoc("<R>" + Key(group, "SECURITY_GROUPS_") + "</R>"), error))
        << error;
    EXPECT_EQ(Count("select USER_NAME from SECURITY_MEMBERS where USER_NAME = 'NOVAK'"), 1u);

    // A key 1000 above the new group's, to stand for a group that is not there. The update must
    // report that instead of succeeding with no row changed.
    TRPL_KEY unknown{group.DbID, group.ID + 1000}, updated;
    EXPECT_FALSE(p.UpdateSecurityGroup(DataSetDoc("<R>" + Key(unknown) + "<NAME>X</NAME></R>"), updated, error));
    EXPECT_EQ(error, "No matching record found.");

    // The options are kept as a row of SELECTIONS whose name is built from the group key: {1, 5}
    // becomes _EXTRAOPTIONS_1_5.
    ASSERT_TRUE(p.SetExtraOptions({1, 5}, "opts", error)) << error;
    EXPECT_EQ(Count("select NAME from SELECTIONS where NAME = '_EXTRAOPTIONS_1_5'"), 1u);

    std::ostringstream removed;
    int count = 0;
    ASSERT_TRUE(p.RemoveSecurityGroups(DataSetDoc("<R>" + Key(group) + "</R>"), removed, count, error)) << error;
    EXPECT_EQ(count, 1);
    // The reply names the removed group by its key, with the column type as an attribute.
    EXPECT_NE(removed.str().find("<RPL_GUID_ID type=\"integer\">" + std::to_string(group.ID)), std::string::npos)
        << removed.str();
    EXPECT_EQ(Count("select NAME from SECURITY_GROUPS where NAME = 'Sklad'"), 0u);
    // The group was removed while NOVAK was still a member, so zero rows here means that
    // memberships go with their group.
    EXPECT_EQ(Count("select USER_NAME from SECURITY_MEMBERS where USER_NAME = 'NOVAK'"), 0u);
}

TEST_F(SecurityAdminDb, GroupsDocumentIsWellFormed) {
    Open(Gen::V3);
    TRPL_KEY group;
    // The note reads a]]>b once the entity is resolved. Written as it is into a CDATA section it
    // would end that section early, so the document carries it as Base64.
    ASSERT_TRUE(p.InsertSecurityGroup(DataSetDoc("<R><NAME>Obchod</NAME><NOTE>a]]&gt;b</NOTE></R>"), group, error)) << error;
    ASSERT_TRUE(p.AddUsersToGroup(group, DataSetDoc("<R><USER_NAME>DVORAK</USER_NAME></R>"), error)) << error;
    ASSERT_TRUE(p.SetExtraOptions(group, "volby", error)) << error;
    std::ostringstream out;
    // 3.x accepts the key of a single group here; Generation4AnswersNotSupported shows that 4.x
    // refuses one.
    ASSERT_TRUE(p.GetSecurityGroups(out, &group, error)) << error;
    const std::filesystem::path file = dir.path() / "groups.xml";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before xmllint opens it.
    std::ofstream(file, std::ios::binary) << out.str();
    // With --noout xmllint only parses, and its exit code is 0 only if the document is
    // well-formed.
    const ProcessResult lint = RunProcess({"xmllint", "--noout", file.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    const std::string doc = out.str();
    EXPECT_NE(doc.find("<![CDATA[YV1dPmI=]]>"), std::string::npos) << doc;  // Base64 of the note
    EXPECT_NE(doc.find("DVORAK"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<![CDATA[volby]]>"), std::string::npos) << doc;
}

// A member of several groups gets the options stored first by name, descending.
TEST_F(SecurityAdminDb, ExtraOptionsStoredAndReadByName) {
    Open(Gen::V3);
    // Inserted by SQL because the test needs the exact IDs 5 and 12, whereas InsertSecurityGroup
    // hands back a key of its own choosing. The commit makes the rows visible to p's connection.
    isql->Run("insert into SECURITY_GROUPS (RPL_GUID_DB, RPL_GUID_ID, NAME) values (1, 5, 'Pet');\n"
              "insert into SECURITY_GROUPS (RPL_GUID_DB, RPL_GUID_ID, NAME) values (1, 12, 'Dvanact');\ncommit;\n");
    const std::string novak = DataSetDoc("<R><USER_NAME>NOVAK</USER_NAME></R>");
    for (const TRPL_KEY group : {TRPL_KEY{1, 5}, TRPL_KEY{1, 12}})
        ASSERT_TRUE(p.AddUsersToGroup(group, novak, error)) << error;
    ASSERT_TRUE(p.SetExtraOptions({1, 12}, "dvanáct", error)) << error;
    // Empty options are accepted too. The counts below show that storing twice for {1, 5} still
    // leaves one row.
    ASSERT_TRUE(p.SetExtraOptions({1, 5}, "", error)) << error;
    ASSERT_TRUE(p.SetExtraOptions({1, 5}, "pět <volby/>", error)) << error;  // the second stores over the first
    EXPECT_EQ(Count("select NAME from SELECTIONS where NAME = '_EXTRAOPTIONS_1_5'"), 1u);
    EXPECT_EQ(Count("select NAME from SELECTIONS where NAME = '_EXTRAOPTIONS_1_12'"), 1u);
    std::ostringstream out;
    EXPECT_TRUE(p.GetUserExtraOptions("NOVAK", out));  // SYSDBA is an administrator
    // Names compare character by character and '5' is greater than '1', so group 5 comes first in
    // descending order. Comparing the IDs as numbers would have picked 12 and returned its text.
    EXPECT_EQ(out.str(), "pět <volby/>");  // "_EXTRAOPTIONS_1_5" sorts after "_EXTRAOPTIONS_1_12"
}

// Every change, as a session that is no administrator or on a 4.x database.
using Change = std::function<bool(TPlatform&, std::string&)>;
// Brings calls with different parameters to one signature, so two tests can run the same list.
// Results other than success and error text are dropped in locals. The names appear in failure
// messages, and the 4.x test also skips an entry by name. AddUser and DeleteUsers stay out because
// they work on 4.x as well.
const std::pair<const char*, Change> kChanges[] = {
    {"InsertSecurityGroup",
     [](TPlatform& p, std::string& e) {
         TRPL_KEY k;
         return p.InsertSecurityGroup(DataSetDoc("<R><NAME>G</NAME></R>"), k, e);
     }},
    {"UpdateSecurityGroup",
     [](TPlatform& p, std::string& e) {
         TRPL_KEY k;
         return p.UpdateSecurityGroup(DataSetDoc("<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID><NAME>G</NAME></R>"), k, e);
     }},
    {"RemoveSecurityGroups",
     [](TPlatform& p, std::string& e) {
         std::ostringstream o;
         int n = 0;
         return p.RemoveSecurityGroups(DataSetDoc("<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID></R>"), o, n, e);
     }},
    {"AddUsersToGroup",
     [](TPlatform& p, std::string& e) { return p.AddUsersToGroup({1, 1}, DataSetDoc("<R><USER_NAME>X</USER_NAME></R>"), e); }},
    {"RemoveUsersFromGroup",
     [](TPlatform& p, std::string& e) {
         return p.RemoveUsersFromGroup({1, 1}, DataSetDoc("<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID></R>"), e);
     }},
    {"AddGroupsToUser",
     [](TPlatform& p, std::string& e) {
         return p.AddGroupsToUser("X", DataSetDoc("<R><SECURITY_GROUPS_DB>1</SECURITY_GROUPS_DB><SECURITY_GROUPS_ID>1</SECURITY_GROUPS_ID></R>"), e);
     }},
    {"RemoveGroupsFromUser",
     [](TPlatform& p, std::string& e) {
         return p.RemoveGroupsFromUser("X", DataSetDoc("<R><SECURITY_GROUPS_DB>1</SECURITY_GROUPS_DB><SECURITY_GROUPS_ID>1</SECURITY_GROUPS_ID></R>"), e);
     }},
    {"SetExtraOptions", [](TPlatform& p, std::string& e) { return p.SetExtraOptions({1, 1}, "o", e); }},
    {"SetSecurityForRecords",
     [](TPlatform& p, std::string& e) {
         return p.SetSecurityForRecords(DataSetDoc("<INSERTED><R><SECURITY_GROUPS_DB>1</SECURITY_GROUPS_DB>"
                                                   "<SECURITY_GROUPS_ID>1</SECURITY_GROUPS_ID></R></INSERTED>"),
                                        "objects", e);
     }},
    {"CopySecurityRecords",
     [](TPlatform& p, std::string& e) {
         return p.CopySecurityRecords(DataSetDoc("<COPY_FROM><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>1</RPL_GUID_ID>"
                                                 "</R></COPY_FROM><COPY_TO/>"),
                                      "objects", e);
     }},
};

TEST_F(SecurityAdminDb, NonAdministratorIsDeniedEveryChange) {
    Open(Gen::V3, "KXPLAIN");
    // Without this the refusals below would prove nothing about the administrator check.
    ASSERT_FALSE(p.IsUserAdmin());
    for (const auto& [name, change] : kChanges) {
        // Cleared so that the text of the previous change cannot satisfy the check for this one.
        error.clear();
        EXPECT_FALSE(change(p, error)) << name;
        EXPECT_EQ(error, "Access denied") << name;
    }
    std::ostringstream out;
    std::string user;
    int n = 0;
    // User changes are not in kChanges, so their refusal is checked here.
    EXPECT_FALSE(p.AddUser(DataSetDoc("<R><USER_NAME>KXPLAIN2</USER_NAME><PASSWORD>4142</PASSWORD></R>"), out, error, user));
    EXPECT_EQ(error, "Access denied");
    EXPECT_FALSE(p.DeleteUsers(DataSetDoc("<R><USER_NAME>SYSDBA</USER_NAME></R>"), out, n, error));
    EXPECT_EQ(error, "Access denied");
    // These counts look for what the refused calls would have left: group G, a stored option, the
    // new user and rights rows.
    EXPECT_EQ(Count("select NAME from SECURITY_GROUPS where NAME = 'G'"), 0u);
    EXPECT_EQ(Count("select NAME from SELECTIONS where NAME starting with '_EXTRAOPTIONS_'"), 0u);
    EXPECT_EQ(Count("select USER_NAME from SECURITY_USERS where USER_NAME = 'KXPLAIN2'"), 0u);
    EXPECT_EQ(Count("select RPL_GUID_ID from SECURITY_OBJECTS"), 0u);
    // Reading the rights of a record is no change: the dialog shows them read-only.
    EXPECT_TRUE(p.GetSecurityForRecord(out, {1, 1}, error, "objects")) << error;
}

TEST_F(SecurityAdminDb, Generation4AnswersNotSupported) {
    Open(Gen::V4);
    // The session is SYSDBA, so the refusal comes from the database generation and not from the
    // administrator check. The name is compared through string_view because comparing the bare
    // char pointers would compare addresses.
    for (const auto& [name, change] : kChanges) {
        // The rights copy of 4.x belongs to the security engine.
        if (std::string_view(name) == "CopySecurityRecords") continue;
        error.clear();
        EXPECT_FALSE(change(p, error)) << name;
        EXPECT_EQ(error, "NOT_SUPPORTED") << name;
    }
    // Groups of 4.x come from the security engine: all of them at once.
    std::ostringstream out;
    // A null group key asks for all groups, the one form 4.x accepts.
    EXPECT_TRUE(p.GetSecurityGroups(out, nullptr, error)) << error;
    EXPECT_NE(out.str().find("<DATASET"), std::string::npos);
    const TRPL_KEY group{1, 1};
    EXPECT_FALSE(p.GetSecurityGroups(out, &group, error));  // 4.x takes no group key
    EXPECT_EQ(error, "Invalid parameter list");
    // On 4.x even reading the rights of a record is refused, while 3.x allows it to a user who is
    // no administrator.
    EXPECT_FALSE(p.GetSecurityForRecord(out, {1, 1}, error, "objects"));
    EXPECT_EQ(error, "NOT_SUPPORTED");
}

}  // namespace
}  // namespace kx::test
