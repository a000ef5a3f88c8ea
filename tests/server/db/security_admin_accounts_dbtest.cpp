// Accounts of the embedded engine through the provider's user management: the
// engine keeps them in our own security database, names reach the statements
// only as checked identifiers, and a refused call creates nothing.
#include <gtest/gtest.h>

#include "support/firebird_accounts_lock.h"
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "server/db/ib_database.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Accounts are shared by every database of the engine: names of this run only.
std::string RunUser(const std::string& stem) {
    return stem + std::to_string(getpid());
}

class SecurityAdminAccounts : public ::testing::Test, protected test::TFirebirdAccountsLock {
protected:
    void SetUp() override {
        database.Params = db.Params();
        database.Open();
    }

    int Accounts(const std::string& upperName) {
        return static_cast<int>(
            db.Query("select sec$user_name from sec$users where sec$user_name = '" + upperName + "';")
                .size());
    }

    TempDir dir;
    FbTestDb db{dir};
    TIBDatabase database;
};

TEST_F(SecurityAdminAccounts, AddModifyDeleteKeepOneAccount) {
    const std::string user = RunUser("KXSECA");
    ASSERT_TRUE(database.AddUser(user, "Heslo1", "", "", "")) << database.GetLastError();
    EXPECT_EQ(Accounts(user), 1);
    ASSERT_TRUE(database.ModifyUser(user, "Heslo2", "", "", "")) << database.GetLastError();
    EXPECT_EQ(Accounts(user), 1);
    ASSERT_TRUE(database.DeleteUser(user, "", "", "", "")) << database.GetLastError();
    EXPECT_EQ(Accounts(user), 0);
}

TEST_F(SecurityAdminAccounts, RefusedCallsCreateNothing) {
    const std::string user = RunUser("KXSECB");
    struct Case {
        const char* what;
        std::string name, password;
    } cases[] = {
        {"empty password", user, ""},
        {"quote in the name", user + "\"", "x1"},
        {"control character in the name", user + "\t", "x1"},
        {"name over 31 characters", user + std::string(32, 'A'), "x1"},
        {"line break smuggling a name", user, "x1\r\nusername=" + user + "X"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(database.AddUser(c.name, c.password, "", "", "")) << c.what;
        const std::string error = database.GetLastError();
        if (!c.password.empty()) {
            EXPECT_EQ(error.find(c.password), std::string::npos) << c.what;
        }
        EXPECT_EQ(db.Query("select sec$user_name from sec$users where sec$user_name starting with '" +
                           user + "';")
                      .size(),
                  0u)
            << c.what;
    }
}

// A database of the setup program: isql-fb in our Firebird set-up makes and
// lists an account (the embedded engine has a security database).
TEST(SecurityAdminEmbeddedEngine, IsqlCreatesAndListsAccount) {
    TempDir dir;
    const std::string path = CreateSchemaDatabase(dir.path());
    FbTestDb db(FbTestDb::ExistingFile{}, path);
    TIBDatabase database;  // the provider creates the security database on first use
    database.Params = db.Params();
    database.Open();
    const std::string user = RunUser("KXSECC");
    db.Run("create user " + user + " password 'Pw1';\ncommit;\n");
    EXPECT_EQ(db.Query("select sec$user_name from sec$users where sec$user_name = '" + user + "';")
                  .size(),
              1u);
    db.Run("drop user " + user + ";\ncommit;\n");
}

// Run in a child process only: a database of a Firebird root that other
// processes start on at the same moment. Lists the accounts, then makes and
// drops one of its own.
TEST(SecurityAdminEmbeddedEngine, FreshRootChild) {
    if (!getenv("KX_TEST_FRESH_ROOT_CHILD")) GTEST_SKIP() << "run by FreshRootServesProcessesStartingAtOnce";
    TempDir dir;
    FbTestDb db(dir);
    TIBDatabase database;
    database.Params = db.Params();
    database.Open();
    TIBDatabaseInfo info(&database);
    info.GetUserNames();
    const std::string user = RunUser("KXSECF");
    ASSERT_TRUE(database.AddUser(user, "Heslo1", "", "", "")) << database.GetLastError();
    ASSERT_TRUE(database.DeleteUser(user, "", "", "", "")) << database.GetLastError();
}

// Processes that start at once on a new Firebird root share one security
// database, which serves accounts from the first moment: none lists accounts
// of a half-made one or races another on making its tables.
TEST(SecurityAdminEmbeddedEngine, FreshRootServesProcessesStartingAtOnce) {
    TempDir base;  // the new root and its accounts go here
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::vector<std::future<ProcessResult>> children;
    for (int i = 0; i < 4; ++i)
        children.push_back(std::async(std::launch::async, [&] {
            return RunProcess({self, "--gtest_filter=SecurityAdminEmbeddedEngine.FreshRootChild"},
                              {"KX_TEST_FRESH_ROOT_CHILD=1", "TMPDIR=" + base.str(), "XDG_RUNTIME_DIR=",
                               "KX_FIREBIRD_ROOT=", "KX_COMMON_DIR=" + (base / "Common").string()});
        }));
    for (auto& child : children) {
        const ProcessResult result = child.get();
        EXPECT_EQ(result.exitCode, 0) << result.output;
        EXPECT_NE(result.output.find("[       OK ] SecurityAdminEmbeddedEngine.FreshRootChild"), std::string::npos)
            << result.output;
    }
}

}  // namespace
}  // namespace kx::test
