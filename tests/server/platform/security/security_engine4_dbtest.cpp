// The security engine of 4.x databases: the update document applied whole
// or not at all (rows, roles, UI setting and accounts), what an administrator
// alone may change, the security document's scopes and kinds, the groups
// with their members and the copy of object rights.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>

#include "common/text/base64.h"
#include "server/db/ib_database.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// The main session p is SYSDBA; tests change the database through it and check the tables through
// isql. Accounts live outside the database file, so they need their own clean-up in TearDown,
// while everything else goes with the directory.
class SecurityEngine4Db : public ::testing::Test {
protected:
    void SetUp() override {
        // Created with the default options, unlike the other test fixtures, which set the
        // generation; the answers expected here are those of 4.x.
        path = CreateSchemaDatabase(dir.path());
        Login(p, "SYSDBA");
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, path);
    }
    // A solution with two classes whose rights the tests set.
    void SeedClasses() {
        // The solution comes first because both classes name it by SOL_ID. A class is addressed by
        // solution and class together, here (1, 1) and (1, 2).
        isql->Run("insert into SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) values (1, 'One', 'h1');"
                  "insert into CLASSES (SOL_ID, CLASS_ID, NAME) values (1, 1, 'Person');"
                  "insert into CLASSES (SOL_ID, CLASS_ID, NAME) values (1, 2, 'Firm'); commit;");
    }
    // Deletes the account directly on the database object, because deleting a user through
    // UpdateSecurity keeps his account.
    void TearDown() override {
        // Accounts serve every database of the engine: none stays behind.
        p.GetDatabase()->DeleteUser(user, "", "", "", "");
    }
    // Takes the platform as a parameter so that a test can open a second session on the same
    // database under another name.
    void Login(TPlatform& platform, const std::string& name) {
        std::string version, type;
        ASSERT_TRUE(platform.Login("a", path, name, "masterkey", "", "WIN1250", error, version, type)) << error;
    }
    size_t Count(const std::string& select) { return isql->Query(select + ";").size(); }
    size_t Accounts() { return Count("select SEC$USER_NAME from SEC$USERS where SEC$USER_NAME = '" + user + "'"); }
    // The new user of the test: a user with a password, role and UI.
    std::string NewUser(const std::string& role = "POWER") {
        // The state tells what to do with an entry: 2 adds it, 1 changes it and 3 deletes it. A
        // flag_group of 0 makes a user and not a group. The password is sent as Base64 here.
        return "<USERS><USER name=\"" + user + "\" state=\"2\" flag_group=\"0\" object=\"0\" UI=\"2\">"
               "<NAME><![CDATA[New User]]></NAME><ROLE><![CDATA[" + role + "]]></ROLE><PSW>" +
               EncodeBase64("Secret1") + "</PSW></USER></USERS>";
    }
    std::string Doc(const std::string& sections) { return "<SECURITY><PARAM name=\"sol_id\">0</PARAM>" + sections + "</SECURITY>"; }
    // Returns the document, or FAIL with the error text, so a test can check either outcome with
    // one string comparison. The error is cleared first so that an old message cannot show up in
    // the result.
    std::string Security(const std::string& params) {
        std::ostringstream out;
        error.clear();
        if (!p.GetSecurity(params, out, error)) return "FAIL " + error;
        return out.str();
    }

    TempDir dir;
    std::string path, error;
    TPlatform p;
    std::unique_ptr<FbTestDb> isql;
    // Contains the process ID, so parallel runs on one engine do not touch each other's accounts.
    const std::string user = "KXSEN" + std::to_string(getpid());
};

TEST_F(SecurityEngine4Db, ANewUserGetsRowRoleSettingAndAccount) {
    // One document has to produce four things: the user row, the role, the UI setting and the
    // account. Each is checked on its own below.
    ASSERT_TRUE(p.UpdateSecurity("scope=none", Doc(NewUser()), error)) << error;
    EXPECT_EQ(Count("select NAME from SECURITY_USERS where USER_NAME = '" + user + "' and NAME = 'New User'"), 1u);
    // In RDB$USER_PRIVILEGES the privilege M stands for membership in a role, and
    // RDB$RELATION_NAME then holds the name of the role.
    EXPECT_EQ(Count("select RDB$USER from RDB$USER_PRIVILEGES where RDB$USER = '" + user +
                    "' and RDB$RELATION_NAME = 'POWER' and RDB$PRIVILEGE = 'M'"), 1u);
    // The UI attribute of the user element ends up as a row of CONF_USER, not as a column of the
    // user.
    EXPECT_EQ(Count("select DATA from CONF_USER where USER_NAME = '" + user +
                    "' and SECTION = 'RIGHTS' and NAME = 'UI' and DATA = '2'"), 1u);
    EXPECT_EQ(Accounts(), 1u);
    // the document shows the user with his role and account; no password in it
    const std::string doc = Security("scope=none,user=" + user);
    // NOTE appears empty although the request did not send one.
    EXPECT_NE(doc.find("<USER name=\"" + user + "\" UI=\"2\"><NAME><![CDATA[New User]]></NAME><NOTE><![CDATA[]]></NOTE>"
                       "<ROLE>POWER</ROLE><EXISTS>"), std::string::npos) << doc;
    // present in the accounts (3: the list held one name only, other than SYSDBA)
    EXPECT_TRUE(doc.find("<EXISTS>1</EXISTS>") != std::string::npos || doc.find("<EXISTS>3</EXISTS>") != std::string::npos)
        << doc;
    EXPECT_EQ(doc.find("Secret1"), std::string::npos);
    // changed to another role; then deleted: roles go by REVOKE, the account stays
    ASSERT_TRUE(p.UpdateSecurity(
        "", Doc("<USERS><USER name=\"" + user + "\" state=\"1\"><ROLE>DESIGN</ROLE></USER></USERS>"), error))
        << error;
    // A designer holds the companion role of his SQL too, and it is not shown as his role.
    EXPECT_EQ(Count("select RDB$RELATION_NAME from RDB$USER_PRIVILEGES where RDB$USER = '" + user +
                    "' and RDB$PRIVILEGE = 'M'"), 2u);
    // With two memberships in total, finding DESIGN and DESIGN_SQL once each proves that the
    // earlier POWER was revoked.
    EXPECT_EQ(Count("select 1 from RDB$USER_PRIVILEGES where RDB$USER = '" + user + "' and RDB$RELATION_NAME = 'DESIGN'"),
              1u);
    EXPECT_EQ(Count("select 1 from RDB$USER_PRIVILEGES where RDB$USER = '" + user +
                    "' and RDB$RELATION_NAME = 'DESIGN_SQL'"), 1u);
    // Only the main role is shown; a reader of the document does not learn of the companion role.
    EXPECT_NE(Security("scope=none,user=" + user).find("<ROLE>DESIGN</ROLE>"), std::string::npos);
    // Back to an advanced user: the companion goes with the role.
    ASSERT_TRUE(p.UpdateSecurity(
        "", Doc("<USERS><USER name=\"" + user + "\" state=\"1\"><ROLE>POWER</ROLE></USER></USERS>"), error))
        << error;
    // A total of 1 shows that both DESIGN and DESIGN_SQL were revoked, not just the role that is
    // shown.
    EXPECT_EQ(Count("select RDB$RELATION_NAME from RDB$USER_PRIVILEGES where RDB$USER = '" + user +
                    "' and RDB$PRIVILEGE = 'M'"), 1u);
    ASSERT_TRUE(p.UpdateSecurity("", Doc("<USERS><USER name=\"" + user + "\" state=\"3\"/></USERS>"), error)) << error;
    // Counts every privilege of the user, not only role memberships, so nothing may remain granted
    // to the name.
    EXPECT_EQ(Count("select 1 from RDB$USER_PRIVILEGES where RDB$USER = '" + user + "'"), 0u);
    EXPECT_EQ(Count("select 1 from SECURITY_USERS where USER_NAME = '" + user + "'"), 0u);
    // The account serves every database of the engine, so dropping the user from this one leaves
    // it in place.
    EXPECT_EQ(Accounts(), 1u);
}

TEST_F(SecurityEngine4Db, ARefusedEntryOrABrokenDocumentLeavesNothing) {
    struct Case {
        std::string document;
        std::string error;
    };
    // The first two documents start with a valid new user and fail at a later entry, so the work
    // done for that user must be undone. The third asks for a new user without a password, and the
    // last two are not complete documents. The \\n in the expected texts is a backslash followed
    // by the letter n, not a line break.
    const Case cases[] = {
        {Doc(NewUser() + "<SECURITY_CLASSES><USER name=\"G\"><CLASS sol=\"0\" id=\"0\" state=\"2\">1111</CLASS>"
                         "</USER></SECURITY_CLASSES>"),
         "PARSE ERROR: CLASS\\n"},
        {Doc(NewUser() + "<SECURITY_OBJECTS><USER name=\"G\"><CLASS id=\"5\" state=\"2\">1111</CLASS></USER>"
                         "</SECURITY_OBJECTS>"),
         "PARSE ERROR: CLASS\\n"},
        {Doc("<USERS><USER name=\"" + std::string("KXNOPW") + std::to_string(getpid()) +
             "\" state=\"2\" flag_group=\"0\"/></USERS>"),
         "has no password\\n"},
        {"<SECURITY><USERS>", "Invalid or empty security document"},
        {"", "Invalid or empty security document"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(p.UpdateSecurity("", c.document, error)) << c.document;
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused update must also end its transaction, or the next call on this session would
        // run inside it.
        EXPECT_FALSE(p.InTransaction());
        // The prefix KX covers both names used in the cases, KXSEN and KXNOPW with the process ID.
        EXPECT_EQ(Count("select 1 from SECURITY_USERS where USER_NAME starting with 'KX'"), 0u) << c.document;
        // (KXSERVER is the server's role, holder of the table rights.)
        EXPECT_EQ(Count("select 1 from RDB$USER_PRIVILEGES where RDB$USER starting with 'KX' "
                        "and RDB$USER <> 'KXSERVER'"),
                  0u)
            << c.document;
        EXPECT_EQ(Count("select 1 from CONF_USER where USER_NAME starting with 'KX'"), 0u) << c.document;
        EXPECT_EQ(Accounts(), 0u) << c.document;
    }
    EXPECT_NE(error.find("Invalid"), std::string::npos);
}

TEST_F(SecurityEngine4Db, OnlyAnAdministratorMayUpdate) {
    // A second session on the same file. The document is the one that succeeds for SYSDBA in the
    // first test, so the only difference is who sends it.
    TPlatform bob;
    Login(bob, "BOB");
    EXPECT_FALSE(bob.UpdateSecurity("", Doc(NewUser()), error));
    EXPECT_EQ(error, "Access denied");
    EXPECT_EQ(Count("select 1 from SECURITY_USERS where USER_NAME = '" + user + "'"), 0u);
    EXPECT_EQ(Accounts(), 0u);
}

TEST_F(SecurityEngine4Db, RightsEntriesStoreTheirDigits) {
    SeedClasses();
    // FLAG_GROUP 1 makes CLERKS a group; the rights below are given to it and not to a single
    // user.
    isql->Run("insert into SECURITY_USERS (USER_NAME, FLAG_GROUP) values ('CLERKS', 1); commit;");
    // Each digit is one right in the order select, update, insert and delete, move. In 1a11 the
    // letter is no 1 and is stored as 0, giving 1, 0, 1, 1. For class 2 the digits 0000 leave no
    // row at all. A solution has a single right, and the text x still stores R_ACCESS 1.
    ASSERT_TRUE(p.UpdateSecurity("", Doc("<SECURITY_CLASSES><USER name=\"CLERKS\">"
                                         "<CLASS sol=\"1\" id=\"1\" state=\"2\">1a11</CLASS>"
                                         "<CLASS sol=\"1\" id=\"2\" state=\"1\">0000</CLASS></USER></SECURITY_CLASSES>"
                                         "<SECURITY_SOLUTIONS><USER name=\"CLERKS\">"
                                         "<SOLUTION sol=\"1\" state=\"2\">x</SOLUTION></USER>"
                                         "</SECURITY_SOLUTIONS>"),
                                 error)) << error;
    EXPECT_EQ(Count("select 1 from SECURITY_CLASSES where USER_NAME = 'CLERKS' and CLASS_ID = 1 and R_SELECT = 1 "
                    "and R_UPDATE = 0 and R_INSDEL = 1 and R_MOVE = 1"), 1u);
    EXPECT_EQ(Count("select 1 from SECURITY_CLASSES where CLASS_ID = 2"), 0u);
    EXPECT_EQ(Count("select 1 from SECURITY_SOLUTIONS where SOL_ID = 1 and R_ACCESS = 1"), 1u);
    // the key scope lists that class's group rights only
    const std::string doc = Security("scope=key,\"class=1,1\"");
    // Read back, 1a11 has become 1011. The rights attribute SUIM names the order of the digits.
    EXPECT_NE(doc.find("<SECURITY_CLASSES sol_id=\"0\" rights=\"SUIM\">\r\n<USER name=\"CLERKS\">\r\n"
                       "<CLASS sol=\"1\" id=\"1\">1011</CLASS>"), std::string::npos) << doc;
    EXPECT_NE(doc.find("<CLASSES sol_id=\"0\">\r\n<CLASS sol=\"1\" id=\"1\""), std::string::npos) << doc;
    // Class 2 exists in the database but lies outside the requested key, so it must not appear.
    EXPECT_EQ(doc.find("id=\"2\""), std::string::npos) << doc;
    EXPECT_EQ(doc.find("SECURITY_SOLUTIONS"), std::string::npos) << doc;
    // Deleting needs only the key and state 3; the entry carries no digits.
    EXPECT_TRUE(p.UpdateSecurity("", Doc("<SECURITY_CLASSES><USER name=\"CLERKS\"><CLASS sol=\"1\" id=\"1\" state=\"3\"/>"
                                         "</USER></SECURITY_CLASSES>"), error)) << error;
    EXPECT_EQ(Count("select 1 from SECURITY_CLASSES where CLASS_ID = 1"), 0u);
}

TEST_F(SecurityEngine4Db, TheDocumentsScopesAndKinds) {
    // The scope is written in capitals here and in small letters elsewhere; both work.
    const std::string none = Security("scope=NONE");
    EXPECT_NE(none.find("<PARAM name=\"sol_id\">0</PARAM>\r\n<USERS>"), std::string::npos) << none;
    EXPECT_NE(none.find("<USER name=\"SYSDBA\" system_flag=\"1\">"), std::string::npos) << none;
    EXPECT_EQ(none.find("CLASSES"), std::string::npos) << none;
    // Parameters are separated by commas, so one whose value contains a comma is put in quotes as
    // a whole.
    const std::string two = Security("scope=all,\"kind=classes,objects\"");
    EXPECT_EQ(two.find("PROPERTIES"), std::string::npos) << two;
    EXPECT_EQ(two.find("TEMPLATES"), std::string::npos) << two;
    // a user filter naming nobody known
    const std::string nobody = Security("scope=none,user=NOBODY_KX");
    // A name that is asked for but unknown is still listed, with EXISTS 0, instead of being left
    // out.
    EXPECT_NE(nobody.find("<USER name=\"NOBODY_KX\"><EXISTS>0</EXISTS></USER>"), std::string::npos) << nobody;
    // Three refusals: an unknown scope, a valid scope with an unknown kind, and the key scope
    // without a key to take the kind from.
    EXPECT_EQ(Security("scope=x"), "FAIL SECURITY: invalid Scope");
    EXPECT_EQ(Security("scope=all,kind=nothing"), "FAIL SECURITY: No valid Kind");
    EXPECT_EQ(Security("scope=key"), "FAIL SECURITY: No valid Kind");
}

// The logged-in SYSDBA is present whether or not the engine keeps an account
// for it (the embedded engine needs none), with the administrator's role, and
// another account beside it is compared by name, not taken for the one-name
// list of a user who may see only himself.
TEST_F(SecurityEngine4Db, TheLoggedInAdministratorIsPresentWithTheAdministratorsRole) {
    const std::string alone = Security("scope=none,user=SYSDBA");
    EXPECT_NE(alone.find("<ROLE>DBADMIN</ROLE><EXISTS>1</EXISTS></USER>"), std::string::npos) << alone;
    ASSERT_TRUE(p.UpdateSecurity("", Doc(NewUser()), error)) << error;
    // ASSERT because the rest of the test only makes sense with a second account beside SYSDBA.
    ASSERT_EQ(Accounts(), 1u);
    // With no user filter both users are listed, and both must be found by name, which is EXISTS
    // 1. A 3 would mean that the account list was taken for one limited to a single name.
    const std::string both = Security("scope=none");
    EXPECT_NE(both.find("<ROLE>DBADMIN</ROLE><EXISTS>1</EXISTS></USER>"), std::string::npos) << both;
    EXPECT_NE(both.find("<ROLE>POWER</ROLE><EXISTS>1</EXISTS></USER>"), std::string::npos) << both;
    EXPECT_EQ(both.find("<EXISTS>3</EXISTS>"), std::string::npos) << both;
}

TEST_F(SecurityEngine4Db, GroupsWithMembersAndTheCopyOfObjectRights) {
    SeedClasses();
    // ANNA belongs to CLERKS through GROUP_NAME. Objects 10 and 11 start with one rights row each,
    // for different names and with different values, so it can be seen afterwards whose row object
    // 11 holds.
    isql->Run("insert into SECURITY_USERS (USER_NAME, FLAG_GROUP) values ('CLERKS', 1);"
              "insert into SECURITY_USERS (USER_NAME, GROUP_NAME) values ('ANNA', 'CLERKS');"
              "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (10, 1, 1, 'A');"
              "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (11, 1, 1, 'B');"
              "insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
              "values ('CLERKS', 10, 1, 0, 0, 1);"
              "insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT, R_UPDATE, R_INSDEL, R_MOVE) "
              "values ('ANNA', 11, 0, 0, 0, 0); commit;");
    std::ostringstream groups;
    ASSERT_TRUE(p.GetSecurityGroups(groups, nullptr, error)) << error;
    const std::string g = groups.str();
    EXPECT_NE(g.find("CLERKS"), std::string::npos) << g;
    EXPECT_NE(g.find("<MEMBERS>"), std::string::npos) << g;
    EXPECT_NE(g.find("ANNA"), std::string::npos) << g;
    // The targets leave out RPL_GUID_DB, so the ID alone is enough for them. Object 10 is both the
    // source and one of the targets.
    const std::string copy = "<DATASET><COPY_FROM><R><RPL_GUID_DB>0</RPL_GUID_DB><RPL_GUID_ID>10</RPL_GUID_ID></R>"
                             "</COPY_FROM><COPY_TO><R><RPL_GUID_ID>11</RPL_GUID_ID></R><R><RPL_GUID_ID>10</RPL_GUID_ID>"
                             "</R></COPY_TO></DATASET>";
    // For themes the call returns true and still sets an error text, so the result alone does not
    // tell that the list was refused.
    EXPECT_TRUE(p.CopySecurityRecords(copy, "themes", error));
    EXPECT_EQ(error, "Invalid or empty record list");
    ASSERT_TRUE(p.CopySecurityRecords(copy, "objects", error)) << error;
    EXPECT_EQ(Count("select 1 from SECURITY_OBJECTS where OBJECT_ID = 11 and USER_NAME = 'CLERKS' and R_MOVE = 1"), 1u);
    // The target's own rows are replaced and not merged, so ANNA's row on object 11 is gone.
    EXPECT_EQ(Count("select 1 from SECURITY_OBJECTS where OBJECT_ID = 11 and USER_NAME = 'ANNA'"), 0u);
    // Copying an object onto itself must keep its row. Clearing the targets before reading the
    // source would have emptied it, and adding without clearing would have left two.
    EXPECT_EQ(Count("select 1 from SECURITY_OBJECTS where OBJECT_ID = 10"), 1u);
}

}  // namespace
}  // namespace kx::test
