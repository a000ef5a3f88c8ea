// The accounts of the embedded engine through the real KxSrv4: they are kept
// with the server's data, so they outlive the engine's temporary root (a
// reboot empties its folder) and every program of that data sees them; an
// earlier version's accounts are taken over; and the root is never made in a
// folder that another user owns or can write.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <glob.h>
#include <sstream>
#include <string>
#include <vector>

#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Ask;
using test::FramePayload;
using test::TLineClient;
using test::TServerProcess;

const std::string kAccount = "KXKEPT" + std::to_string(getpid());

std::vector<fs::path> Glob(const fs::path& pattern) {
    glob_t found{};
    std::vector<fs::path> paths;
    if (glob(pattern.c_str(), 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc; ++i) paths.emplace_back(found.gl_pathv[i]);
    globfree(&found);
    return paths;
}

class EngineAccounts : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
    }

    // A new folder of the test with these permissions.
    fs::path Folder(const std::string& name, fs::perms perms = fs::perms::owner_all) {
        const fs::path folder = server.Root() / name;
        fs::create_directories(folder);
        fs::permissions(folder, perms);
        return folder;
    }

    // Starts the server with this environment; a client logged in as SYSDBA.
    // Where the server keeps its accounts, and how it makes them, is what
    // these tests are about: unless seeded, no security database is put in
    // its common folder before it starts.
    void StartAndLogin(const std::vector<std::string>& env, TLineClient& client, bool seeded = false) {
        test::TServerStart start;
        start.Env = env;
        start.NewAccounts = !seeded;
        ASSERT_TRUE(server.Start(start)) << server.Error();
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        ASSERT_EQ(Ask(client, "login password=" + test::kListedPassword + ",database=main,username=SYSDBA"), "loggedIn")
            << server.ReadLog();
    }

    // The one value that the server's engine selects.
    static std::string Selected(TLineClient& client, const std::string& sql) {
        const std::string header = Ask(client, "7 sqlSelectAsTXT " + sql);
        std::istringstream lines(FramePayload(client, header));
        std::string row;
        for (int line = 0; line < 3; ++line)
            if (!std::getline(lines, row)) return "<no row: " + header + ">";
        const auto first = row.find_first_not_of(" \t\r");
        return first == std::string::npos ? row : row.substr(first, row.find_last_not_of(" \t\r") - first + 1);
    }

    // How many accounts of that name the server's engine knows.
    static std::string AccountsNamed(TLineClient& client, const std::string& name) {
        return Selected(client, "select count(*) from sec$users where sec$user_name = '" + name + "'");
    }

    static void MakeAccount(TLineClient& client, const std::string& name) {
        const std::string reply = Ask(client, "1 sqlExec create user " + name + " password 'Kept1'");
        ASSERT_EQ(reply.find("commandFail"), std::string::npos) << reply;
        ASSERT_EQ(reply.substr(0, 2), "1 ") << reply;
    }

    TServerProcess server;
    std::string database;
};

TEST_F(EngineAccounts, AnAccountOutlivesTheEngineRootAndEveryProgramOfTheDataSeesIt) {
    const fs::path first = Folder("run1");
    {
        TLineClient client;
        StartAndLogin({"XDG_RUNTIME_DIR=" + first.string()}, client);
        MakeAccount(client, kAccount);
        EXPECT_EQ(AccountsNamed(client, kAccount), "1");
    }
    ASSERT_EQ(server.Stop(), 0);
    fs::remove_all(first);  // as a reboot empties the runtime folder

    const fs::path second = Folder("run2");
    TLineClient client;
    StartAndLogin({"XDG_RUNTIME_DIR=" + second.string()}, client);
    EXPECT_EQ(AccountsNamed(client, kAccount), "1");
    // isql-fb with the engine settings of the server's new root, beside it.
    const auto roots = Glob(second / "kx-firebird-*" / "kx-ready");
    ASSERT_EQ(roots.size(), 1u);
    const test::ProcessResult isql = test::RunProcess(
        {"sh", "-c", "echo \"set list on; select sec\\$user_name from sec\\$users where sec\\$user_name = '" +
                         kAccount + "';\" | isql-fb -q -user SYSDBA " + database},
        {"FIREBIRD=" + roots[0].parent_path().string(), "LC_ALL=C.UTF-8"});
    EXPECT_NE(isql.output.find(kAccount), std::string::npos) << isql.output;
    EXPECT_EQ(Ask(client, "9 sqlExec drop user " + kAccount).find("commandFail"), std::string::npos);
}

// The copy of the security database that a test server starts with is one
// the engine takes accounts into, and it stays the server's own.
TEST_F(EngineAccounts, ASeededSecurityDatabaseTakesAccounts) {
    TLineClient client;
    StartAndLogin({}, client, true);
    const fs::path kept = server.CommonDir() / "Firebird" / "security3.fdb";
    ASSERT_TRUE(fs::exists(kept));
    // The server makes its own under a lock of that name.
    EXPECT_FALSE(fs::exists(kept.string() + ".lock")) << "the server found the copy ready";
    const auto before = fs::last_write_time(kept);
    MakeAccount(client, kAccount);
    EXPECT_EQ(AccountsNamed(client, kAccount), "1");
    EXPECT_EQ(Ask(client, "9 sqlExec drop user " + kAccount).find("commandFail"), std::string::npos);
    EXPECT_NE(fs::last_write_time(kept), before) << "the server writes its accounts into the copy";
}

// A security database that an earlier version kept in its root in the
// runtime folder: its accounts are the server's once none are kept yet.
TEST_F(EngineAccounts, TheAccountsOfAnEarlierVersionsRootAreTakenOver) {
    const fs::path made = Folder("made");
    {
        TLineClient client;
        StartAndLogin({"XDG_RUNTIME_DIR=" + made.string(), "KX_COMMON_DIR=" + Folder("OtherCommon").string()},
                      client);
        MakeAccount(client, kAccount);
    }
    ASSERT_EQ(server.Stop(), 0);
    const auto kept = Glob(server.Root() / "OtherCommon" / "Firebird" / "security3.fdb");
    ASSERT_EQ(kept.size(), 1u);
    const fs::path run = Folder("run");
    const fs::path earlier = run / ("kx-firebird-" + std::to_string(geteuid()) + "-0123456789abcdef");
    fs::create_directories(earlier);
    fs::copy_file(kept[0], earlier / "security3.fdb");

    TLineClient client;
    StartAndLogin({"XDG_RUNTIME_DIR=" + run.string()}, client);
    EXPECT_EQ(AccountsNamed(client, kAccount), "1");
}

// The temporary folder is shared (sticky and writable by all, as /tmp);
// another user, or anyone, may have made the folder under the name the
// server would take there first. The server still starts and works, and
// leaves that folder alone.
TEST_F(EngineAccounts, AFolderMadeFirstByAnotherUserInTheSharedTemporaryFolderIsNotUsed) {
    const fs::perms shared = fs::perms::all | fs::perms::sticky_bit;
    // Where the server makes its root in a shared temporary folder of its own.
    const fs::path learn = Folder("learn", shared);
    {
        TLineClient client;
        StartAndLogin({"XDG_RUNTIME_DIR=", "TMPDIR=" + learn.string()}, client);
    }
    ASSERT_EQ(server.Stop(), 0);
    std::vector<std::string> names;
    for (const fs::path& made : Glob(learn / "kx-firebird-*")) names.push_back(made.filename().string());
    ASSERT_FALSE(names.empty());

    struct Case {
        std::string what;
        uid_t owner;
        fs::perms perms;
    };
    std::vector<Case> cases{{"ours, writable by all", geteuid(), fs::perms::all}};
    if (geteuid() == 0) cases.push_back({"another user's", 65534, fs::perms::owner_all | fs::perms::group_read |
                                                                       fs::perms::group_exec | fs::perms::others_read |
                                                                       fs::perms::others_exec});
    else
        std::cout << "[ NOTE ] another user's folder is not tried: only root can give a folder away\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path tmp = Folder("shared-" + std::to_string(c.owner) + "-" + std::to_string(int(c.perms)), shared);
        for (const std::string& name : names) {
            const fs::path taken = Folder(tmp.filename().string() + "/" + name, c.perms);
            ASSERT_EQ(chown(taken.c_str(), c.owner, c.owner), 0);
        }
        {
            TLineClient client;
            StartAndLogin({"XDG_RUNTIME_DIR=", "TMPDIR=" + tmp.string()}, client);
            EXPECT_EQ(Selected(client, "select count(*) from rdb$database"), "1");
        }
        ASSERT_EQ(server.Stop(), 0);
        for (const std::string& name : names) EXPECT_TRUE(fs::is_empty(tmp / name)) << name;
    }
}

}  // namespace
}  // namespace kx
