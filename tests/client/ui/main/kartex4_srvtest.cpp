// The client program as a user runs it: offscreen, its own folders, a
// database marked for login at start on the real server; SIGTERM closes it
// as the user would and leaves the user's files behind.
#include <gtest/gtest.h>

#include <cctype>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <regex>
#include <thread>

#include "common/files/password_form.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

extern char** environ;

namespace kx {
namespace {

// The logged-in sessions the server lists (rows of getClients), as seen by a session of our own.
int ServerSessions(uint16_t port) {
    test::TLineClient client;
    if (!client.Connect(port) || !client.ReadLine()) return -1;
    client.SendLine("login database=A,username=sysdba,password=masterkey");
    if (client.ReadLine().value_or("").find("loggedIn") == std::string::npos) return -1;
    client.SendLine("9 getClients");
    const std::string head = client.ReadLine().value_or("");
    std::smatch m;
    if (!std::regex_search(head, m, std::regex("stream (\\d+)"))) return -1;
    const std::string list = client.ReadBytes(std::stoul(m[1])).value_or("");
    // One line per session after the header; a session that is only
    // connected has no database yet and ends with its port number.
    int lines = 0;
    for (size_t at = 0, end; at < list.size(); at = end + 1) {
        end = list.find('\n', at);
        if (end == std::string::npos) end = list.size();
        std::string line = list.substr(at, end - at);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (!line.empty() && !std::isdigit(static_cast<unsigned char>(line.back()))) ++lines;
    }
    return lines - 1;
}

// The client program with its own folders under a temporary home, logging in
// at start to database A of a real server.
class Kartex4Program : public ::testing::Test {
protected:
    void SetUp() override {
        test::ListDatabase(server, test::FirebirdEntry("A", test::CreateSchemaDatabase(server.Root(), {}, "a.fdb")));
        ASSERT_TRUE(server.Start()) << server.Error();
        test::WriteFile(user / "Bin/Connections.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"localhost\" port=\"" +
                            std::to_string(server.Port()) + "\"><DATABASE alias=\"A\" name=\"A\" user_name=\"SYSDBA\" password=\"" +
                            ScrambleText("masterkey") + "\" loginonstart=\"1\"/></CONNECTION></CONNECTIONS>");
    }

    void TearDown() override {
        if (pid_ > 0) Stop(SIGKILL);
    }

    // Starts the client and waits until its session is logged in, that is
    // after it has read its options.
    void StartLoggedIn() {
        const std::string program = (server.ProgramPath().parent_path() / "Kartex4").string();
        std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen", "KX_USER_DIR=" + user.string(),
                                        "KX_COMMON_DIR=" + (home.path() / "Common").string(), "HOME=" + home.str()};
        for (char** e = environ; *e; ++e)
            if (!std::string(*e).starts_with("KX_") && !std::string(*e).starts_with("HOME=")) env.push_back(*e);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
        ASSERT_EQ(posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);

        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int sessions = 0;
        while (std::chrono::steady_clock::now() < deadline && (sessions = ServerSessions(server.Port())) < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(sessions, 2);  // the client's and ours
    }

    // Sends the signal and waits for the end: the exit code, or -1 when the
    // program did not end by itself (it is killed then).
    int Stop(int signal = SIGTERM) {
        kill(pid_, signal);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        int status = 0;
        pid_t done = 0;
        while ((done = waitpid(pid_, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (done == 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
        pid_ = 0;
        return done == 0 || !WIFEXITED(status) ? -1 : WEXITSTATUS(status);
    }

    test::TServerProcess server;
    test::TempDir home;
    const std::filesystem::path user = home.path() / "User";

private:
    pid_t pid_ = 0;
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

}  // namespace
}  // namespace kx
