// The documents import as the command-line import drives it: a folder tree
// imported into the real KxSrv4, checked afterwards with isql-fb.
#include <gtest/gtest.h>

#include <sstream>

#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx {
namespace {

class DocumentsImportCommand : public ::testing::Test {
protected:
    // The order matters: the database is created and filled and both entries are listed before the
    // server starts, and only then is the target looked up. A failed start ends the setup, and the
    // test body is then not run.
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        // The document class needs the path and both date properties assigned to it, as the import
        // fills all three. The Target object is itself of class 100, so later counts of that class
        // start at one. CLERK belongs to the group CLERKS, through which his rights are taken away
        // later.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 100, 'Document', 0);\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, -1, 'Folder', 0);\n"
                 "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (200, 'Path', 0);\n"
                 "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-16, 'Created', 0);\n"
                 "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Imported', 0);\n"
                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 100, 200);\n"
                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 100, -16);\n"
                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 100, -3);\n"
                 "SELECT OBJECT_ID FROM MAKE_NEW_OBJECT(1, NULL, 1, 100, 'Target', NULL);\n"
                 "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks');\n"
                 "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
                 "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME);\n"
                 "COMMIT;\n");
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        // The clerk, a user who is no administrator, logs in through an entry of his own.
        test::ListServerDatabase(server, "clerk", database, test::kListedPassword, "CLERK");
        ASSERT_TRUE(server.Start()) << server.Error();
        // The procedure assigned the object's number, so it has to be read back to be passed to
        // the import.
        target = Value("select object_id from objects where name='Target'");
    }

    // Runs the command-line tool against the server and returns its output and exit code. The
    // trace option matters, because Sent reads the commands from the lines it prints. The target
    // is given as solution 1 and the object's number.
    test::ProcessResult Import(const std::string& folder, const std::string& classKey, bool asClerk = false) {
        return test::RunProcess({KX_KXIMPORT, "documents", "--port", std::to_string(server.Port()), "--alias",
                                 asClerk ? "clerk" : "main", "--user", asClerk ? "CLERK" : "SYSDBA", "--password",
                                 test::kListedPassword, "--lang",
                                 std::string(KX_SOURCE_DIR) + "/data/lang/", "--trace", "--class", classKey,
                                 "--property", "200", "--target", "1," + target, folder});
    }
    // Returns the first column of the first row as text, and an empty string when there is no row.
    // Queries should therefore select a single column. It reads the database directly, so it sees
    // what was really committed and not what the tool claims.
    std::string Value(const std::string& select) {
        auto rows = test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Query(select + ";");
        return rows.empty() ? std::string() : rows[0].begin()->second;
    }
    // Collects the names of the commands in the order they were sent. For "> writeObjects x" the
    // next space is at 14, so 12 characters are taken from position 2. A line with nothing after
    // the name is taken to its end.
    std::vector<std::string> Sent(const std::string& output) {
        std::vector<std::string> commands;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("> ", 0) == 0) commands.push_back(line.substr(2, line.find(' ', 2) - 2));
        return commands;
    }

    test::TServerProcess server;
    std::string database, target;
    test::TempDir tree;
};

TEST_F(DocumentsImportCommand, AFolderTreeBecomesFolderAndFileObjectsWithPathAndDates) {
    // The names try what could break on the way: a quote for SQL, the end mark of a CDATA section
    // for XML and a dollar sign. The hidden file and the one without an extension are there to be
    // left out, so four of the six are imported.
    for (const char* file : {"it's.txt", "a]]>b.txt", "$RID.txt", ".hidden.txt", "noext", "sub/deep/in.doc"})
        test::WriteFile(tree / file, "x");
    // A folder without files must not become an object.
    std::filesystem::create_directories(tree / "empty");
    const test::ProcessResult run = Import(tree.str(), "1,100");
    ASSERT_EQ(run.exitCode, 0) << run.output << server.ReadLog();
    const std::vector<std::string> sent = Sent(run.output);
    // The six writes are the four files and the folders sub and deep, all inside one transaction.
    EXPECT_EQ(sent, (std::vector<std::string>{"startTransaction", "writeObjects", "writeObjects", "writeObjects",
                                              "writeObjects", "writeObjects", "writeObjects", "commitTransaction"}))
        << run.output;
    EXPECT_NE(run.output.find("Files: 4, created: 4, errors: 0"), std::string::npos) << run.output;
    EXPECT_EQ(Value("select count(*) from objects where class_id=-1"), "2");  // sub and sub/deep
    const std::string root = tree.str() + "/";
    // The quote is doubled because the name is placed inside an SQL literal; the stored name has
    // just one.
    for (const std::string name : {"it''s", "a]]>b", "$RID"}) {
        const std::string where = " from object_props p join objects o on o.object_id=p.object_id where o.name='" +
                                  name + "' and p.property_id=";
        // The path must begin with the imported folder, so it is stored in full and not relative
        // to it.
        EXPECT_EQ(Value("select p.data" + where + "200").rfind(root, 0), 0u) << name;
        // The time of the file is not known in advance, so only the length is checked: 19
        // characters, as in 2024-06-01 10:00:00.
        EXPECT_EQ(Value("select p.data" + where + "-16").size(), 19u) << name;
        EXPECT_FALSE(Value("select p.data" + where + "-3").empty()) << name;
    }
    EXPECT_EQ(Value("select p.data from object_props p join objects o on o.object_id=p.object_id "
                    "where o.name='in' and p.property_id=200"),
              root + "sub/deep/in.doc");
}

TEST_F(DocumentsImportCommand, AFailingEntryRollsTheRunBack) {
    // The file lies in a sub-folder so that a folder object is written first and there is
    // something to undo when the file fails.
    test::WriteFile(tree / "sub" / "one.txt", "x");
    const test::ProcessResult run = Import(tree.str(), "1,999");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // The last command has to be the rollback; an exit code of 1 alone would not show that the
    // transaction was closed.
    EXPECT_EQ(Sent(run.output).back(), "rollbackTransaction") << run.output;
    EXPECT_NE(run.output.find("Unknown class 1/999"), std::string::npos) << run.output;
    // The folder created before the failing file went with the rollback.
    EXPECT_EQ(Value("select count(*) from objects where class_id=-1"), "0");
    // The one object left is the target from the setup.
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "1");
}

// The clerk's import writes with his rights; where his group may not create
// documents of the class, the run rolls back and nothing is written.
TEST_F(DocumentsImportCommand, AClerkImportsWithHisRightsAndWithoutThemWritesNothing) {
    test::WriteFile(tree / "sub" / "one.txt", "x");
    test::WriteFile(tree / "two.txt", "x");
    // The last argument switches both the alias and the user, so the clerk logs in through his own
    // entry.
    const test::ProcessResult run = Import(tree.str(), "1,100", true);
    ASSERT_EQ(run.exitCode, 0) << run.output << server.ReadLog();
    EXPECT_NE(run.output.find("Files: 2, created: 2, errors: 0"), std::string::npos) << run.output;
    EXPECT_EQ(Value("select p.data from object_props p join objects o on o.object_id=p.object_id "
                    "where o.name='one' and p.property_id=200"),
              tree.str() + "/sub/one.txt");
    // The right is taken from the group, not from the user, so the refusal also shows that group
    // rights apply to members. The server keeps running, and the commit is what makes the row
    // visible to its connections.
    test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
        .Run("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES ('CLERKS', 1, 100, 0);\n"
             "COMMIT;\n");
    // The tree still holds the first two files, so the second run meets them again along with this
    // one.
    test::WriteFile(tree / "three.txt", "x");
    const test::ProcessResult refused = Import(tree.str(), "1,100", true);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_EQ(Sent(refused.output).back(), "rollbackTransaction") << refused.output;
    EXPECT_NE(refused.output.find("Access denied"), std::string::npos) << refused.output;
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "3");  // the target and the first two
    // Still the one folder of the first run; the refused run leaves no other behind.
    EXPECT_EQ(Value("select count(*) from objects where class_id=-1"), "1");
}

// The same on a database of the older generation: keys of two numbers, the
// folder class 2,1 and the date properties 2,16 and 2,3.
class DocumentsImportCommandOlder : public DocumentsImportCommand {
protected:
    // This replaces the base setup completely. There is no clerk and no target object here, so
    // target stays empty and the Import helper does not fit this fixture.
    void SetUp() override {
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V3;
        database = test::CreateSchemaDatabase(server.Root(), options);
        // Keys are pairs here: the document class and the path property are in database 1, the
        // folder class and the dates in database 2. The class is tied to properties of both.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (1, 100, 'Document');\n"
                 "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (2, 1, 'Folder');\n"
                 "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (1, 200, 'Path', 0);\n"
                 "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (2, 16, 'Created', 0);\n"
                 "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (2, 3, 'Imported', 0);\n"
                 "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 1, 200);\n"
                 "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 2, 16);\n"
                 "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 2, 3);\n"
                 "COMMIT;\n");
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
    }
};

TEST_F(DocumentsImportCommandOlder, FoldersAndFilesAreCreatedWithTheOlderKeys) {
    test::WriteFile(tree / "it's.txt", "x");
    test::WriteFile(tree / "sub" / "in.doc", "x");
    // The command is written out because the property is also given as a pair, 1,200 instead of
    // 200, and the target is empty. There is no trace option, so the test relies on the summary
    // line and the database.
    const test::ProcessResult run =
        test::RunProcess({KX_KXIMPORT, "documents", "--port", std::to_string(server.Port()), "--alias", "main", "--user",
                          "SYSDBA", "--password", test::kListedPassword, "--lang",
                          std::string(KX_SOURCE_DIR) + "/data/lang/", "--class", "1,100", "--property", "1,200",
                          "--target", "", tree.str()});
    ASSERT_EQ(run.exitCode, 0) << run.output << server.ReadLog();
    EXPECT_NE(run.output.find("Files: 2, created: 2, errors: 0"), std::string::npos) << run.output;
    EXPECT_EQ(Value("select count(*) from objects where classes_db=2 and classes_id=1"), "1");
    // The text stops right after properties_db=, so each query below adds the database number and
    // then the property's own number.
    const std::string prop = " from object_props p join objects o on o.rpl_guid_db=p.objects_db and "
                             "o.rpl_guid_id=p.objects_id where o.name='in' and p.properties_db=";
    EXPECT_EQ(Value("select p.data" + prop + "1 and p.properties_id=200"), tree.str() + "/sub/in.doc");
    EXPECT_EQ(Value("select p.data" + prop + "2 and p.properties_id=16").size(), 19u);
    EXPECT_FALSE(Value("select p.data" + prop + "2 and p.properties_id=3").empty());
    // The file of the sub-folder lies under the folder's object.
    EXPECT_EQ(Value("select f.name from objects o join objects f on f.rpl_guid_db=o.parent_objects_db and "
                    "f.rpl_guid_id=o.parent_objects_id where o.name='in'"),
              "sub");
}

}  // namespace
}  // namespace kx
