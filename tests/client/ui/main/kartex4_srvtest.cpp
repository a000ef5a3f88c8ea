// The client program as a user runs it: offscreen, its own folders, a
// database marked for login at start on the real server; SIGTERM closes it
// as the user would and leaves the user's files behind. A later start with
// a login line hands it to the running client, or, without one, runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "common/files/password_form.h"
#include "support/qt/client_program.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/session_watch.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A database of the server, and its stored credentials in the client's
// connection list.
struct TStoredDatabase {
    std::string Alias;
    bool LoginOnStart;

    std::string FileName() const {
        std::string name = Alias;
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
        return name + ".fdb";
    }
};

// The client program with its own folders under a temporary home, logging in
// at start to database A of a real server.
class Kartex4Program : public ::testing::Test {
protected:
    explicit Kartex4Program(std::vector<TStoredDatabase> databases = {{"A", true}}) : databases_(std::move(databases)) {}

    void SetUp() override {
        std::string stored;
        for (const TStoredDatabase& db : databases_) {
            test::ListDatabase(server,
                               test::FirebirdEntry(db.Alias, test::CreateSchemaDatabase(server.Root(), {}, db.FileName())));
            stored += "<DATABASE alias=\"" + db.Alias + "\" name=\"" + db.Alias +
                      "\" user_name=\"SYSDBA\" password=\"" + ScrambleText("masterkey") + "\" loginonstart=\"" +
                      (db.LoginOnStart ? "1" : "0") + "\"/>";
        }
        ASSERT_TRUE(server.Start()) << server.Error();
        test::WriteFile(user / "Bin/Connections.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"localhost\" port=\"" +
                            std::to_string(server.Port()) + "\">" + stored + "</CONNECTION></CONNECTIONS>");
    }

    // Starts the client and waits until its session is logged in, that is
    // after it has read its options.
    void StartLoggedIn() {
        client_ = &program.Start();
        int sessions = 0;
        test::WaitUntil([&] { return (sessions = Watch().Count()) >= 2; }, 30000);
        ASSERT_EQ(sessions, 2);  // the client's and ours
    }

    // SIGTERM, as the user's session sends it, and the exit code (-1 when
    // the program did not end by itself).
    int Stop() { return program.Terminate(*client_); }

    QProcess& Client() { return *client_; }

    // The logged-in sessions, as a session of our own sees them.
    test::TSessionWatch& Watch() {
        if (!watch_) watch_ = std::make_unique<test::TSessionWatch>(server.Port(), "database=A,username=sysdba,password=masterkey");
        return *watch_;
    }

    test::TServerProcess server;
    test::TempDir home;
    const std::filesystem::path user = home.path() / "User";
    // Declared last: the programs end before the server does.
    test::TClientProgram program{home.path()};

private:
    std::vector<TStoredDatabase> databases_;
    QProcess* client_ = nullptr;
    std::unique_ptr<test::TSessionWatch> watch_;
};

TEST_F(Kartex4Program, LogsInAtStartAndClosesOnSigterm) {
    // The all-users copy never replaces the user's own settings.
    test::WriteFile(home.path() / "Common/Bin/Product.ini", "[Misc]\r\nMarker=common\r\n");
    test::WriteFile(user / "Bin/Product.ini", "[Misc]\r\nMarker=user\r\n");
    StartLoggedIn();
    EXPECT_EQ(Stop(), 0);

    const std::string ini = test::ReadFile(user / "Bin/Product.ini");
    EXPECT_NE(ini.find("Marker=user"), std::string::npos);
    // Keys stay in writing order within their sections.
    for (const char* order : {"CloseToTray=0[\\s\\S]*useHotTrack=0[\\s\\S]*CheckDBList=1",
                              "RTM_STYLE=1\r\nRTM_STYLE_NAVISIZE=[01]\r\nSCR_WIDTH=",
                              "Desktop=\r\nDocTxtFont=[\\s\\S]*OneConnection=1[\\s\\S]*TakeOverSetting=1"})
        EXPECT_TRUE(std::regex_search(ini, std::regex(order))) << order << "\n" << ini;
    bool lastDesktop = false;
    std::string conns;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(user)) {
        if (entry.path().filename() == "_Last_.dsk") lastDesktop = true;
        if (entry.path().filename() == "conns.ini") conns = test::ReadFile(entry.path());
    }
    EXPECT_TRUE(lastDesktop);
    EXPECT_NE(conns.find("SERVER=localhost"), std::string::npos) << conns;
    EXPECT_NE(conns.find("PORT=" + std::to_string(server.Port())), std::string::npos) << conns;
    EXPECT_NE(conns.find("ALIAS=A"), std::string::npos) << conns;
}

// An option whose stored value holds a NUL byte cannot make the closing
// fail: the client ends and writes its options into a clean file.
TEST_F(Kartex4Program, ANulByteInAnOptionDoesNotStopTheClosing) {
    test::WriteFile(user / "Bin/Product.ini", std::string("[Misc]\r\nPPTemplate=a\0b\r\n", 24));
    StartLoggedIn();
    EXPECT_EQ(Stop(), 0);
    const std::string ini = test::ReadFile(user / "Bin/Product.ini");
    EXPECT_EQ(ini.find('\0'), std::string::npos);
    EXPECT_NE(ini.find("PPTemplate=\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("CheckDBList=1"), std::string::npos) << ini;
}

// A client that runs already, with BAR among its stored databases but not
// logged in at start, and later starts of the program with a login line.
class StartHandOverKartex4 : public Kartex4Program {
protected:
    StartHandOverKartex4() : Kartex4Program({{"A", true}, {"BAR", false}}) {}

    std::vector<std::string> LoginLine() const {
        return {"/C", "system.loginDatabase", "server=localhost:" + std::to_string(server.Port()) + ";dbalias=BAR"};
    }

    // The sessions that the server lists as logged in to BAR.
    int BarSessions() { return Watch().CountEndingWith(TStoredDatabase{"BAR", false}.FileName()); }

    // Waits until the server lists the login to BAR; the number listed.
    int WaitForBarLogin(int timeoutMs) {
        int sessions = 0;
        test::WaitUntil([&] { return (sessions = BarSessions()) > 0; }, timeoutMs);
        return sessions;
    }
};

TEST_F(StartHandOverKartex4, ALoginLineIsHandedToTheRunningClientWhichLogsIn) {
    StartLoggedIn();
    EXPECT_EQ(BarSessions(), 0);
    // A start that ran a client of its own would not end by itself.
    QProcess& later = program.Start(LoginLine());
    ASSERT_EQ(program.ExitCode(later, 5000), 0) << later.readAllStandardError().toStdString();
    // The sender has gone, so the login listed is the running client's.
    EXPECT_EQ(WaitForBarLogin(30000), 1);
    EXPECT_EQ(Client().state(), QProcess::Running);
    EXPECT_EQ(Stop(), 0);
}

TEST_F(StartHandOverKartex4, WithoutAClientTheStartRunsTheLoginLineItself) {
    QProcess& own = program.Start(LoginLine());
    EXPECT_EQ(WaitForBarLogin(60000), 1);
    EXPECT_EQ(program.Terminate(own), 0);
}

}  // namespace
}  // namespace kx
