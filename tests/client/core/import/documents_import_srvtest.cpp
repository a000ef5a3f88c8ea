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
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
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
                 "COMMIT;\n");
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        ASSERT_TRUE(server.Start()) << server.Error();
        target = Value("select object_id from objects where name='Target'");
    }

    test::ProcessResult Import(const std::string& folder, const std::string& classKey) {
        return test::RunProcess({KX_KXIMPORT, "documents", "--port", std::to_string(server.Port()), "--alias", "main",
                                 "--user", "SYSDBA", "--password", test::kListedPassword, "--lang",
                                 std::string(KX_SOURCE_DIR) + "/data/lang/", "--trace", "--class", classKey,
                                 "--property", "200", "--target", "1," + target, folder});
    }
    std::string Value(const std::string& select) {
        auto rows = test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Query(select + ";");
        return rows.empty() ? std::string() : rows[0].begin()->second;
    }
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
    for (const char* file : {"it's.txt", "a]]>b.txt", "$RID.txt", ".hidden.txt", "noext", "sub/deep/in.doc"})
        test::WriteFile(tree / file, "x");
    std::filesystem::create_directories(tree / "empty");
    const test::ProcessResult run = Import(tree.str(), "1,100");
    ASSERT_EQ(run.exitCode, 0) << run.output << server.ReadLog();
    const std::vector<std::string> sent = Sent(run.output);
    EXPECT_EQ(sent, (std::vector<std::string>{"startTransaction", "executeDbsScript", "executeDbsScript",
                                              "executeDbsScript", "executeDbsScript", "executeDbsScript",
                                              "executeDbsScript", "commitTransaction"}))
        << run.output;
    EXPECT_NE(run.output.find("Files: 4, created: 4, errors: 0"), std::string::npos) << run.output;
    EXPECT_EQ(Value("select count(*) from objects where class_id=-1"), "2");  // sub and sub/deep
    const std::string root = tree.str() + "/";
    for (const std::string name : {"it''s", "a]]>b", "$RID"}) {
        const std::string where = " from object_props p join objects o on o.object_id=p.object_id where o.name='" +
                                  name + "' and p.property_id=";
        EXPECT_EQ(Value("select p.data" + where + "200").rfind(root, 0), 0u) << name;
        EXPECT_EQ(Value("select p.data" + where + "-16").size(), 19u) << name;
        EXPECT_FALSE(Value("select p.data" + where + "-3").empty()) << name;
    }
    EXPECT_EQ(Value("select p.data from object_props p join objects o on o.object_id=p.object_id "
                    "where o.name='in' and p.property_id=200"),
              root + "sub/deep/in.doc");
}

TEST_F(DocumentsImportCommand, AFailingEntryRollsTheRunBack) {
    test::WriteFile(tree / "sub" / "one.txt", "x");
    const test::ProcessResult run = Import(tree.str(), "1,999");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_EQ(Sent(run.output).back(), "rollbackTransaction") << run.output;
    EXPECT_NE(run.output.find("Unknown class 1/999"), std::string::npos) << run.output;
    // The folder created before the failing file went with the rollback.
    EXPECT_EQ(Value("select count(*) from objects where class_id=-1"), "0");
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "1");
}

}  // namespace
}  // namespace kx
