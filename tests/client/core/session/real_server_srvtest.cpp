// The client's connection layer against the real KxSrv4 on a free loopback
// port: connect, greeting, handshake and answers routed by requester id;
// the login and logout once the server has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/connections/connections_manager.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::Recorder;
using test::RecordingUi;
using test::WaitUntil;

// A requester of another class that sees every answer of its id (and the
// answers without one), as windows do.
struct Listener {
    std::vector<std::string> answers;
    std::string id;
    void OnAnswer(TPrcResponse& r) { answers.push_back(r.Event + "|" + r.Params); }
    bool Saw(const std::string& prefix) const {
        for (const auto& a : answers)
            if (a.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

class RealServerTest : public ::testing::Test {
protected:
    RealServerTest() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        ListDemoDatabase();
        ASSERT_TRUE(server.Start()) << server.Error();
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        rec.Options = kOptionCompressedStreams;
        banner.SetConnection(&rec);
        listener.id = rec.Socket->RegisterRequester("TfrmTest: frm", 0, MakeHandler<&Listener::OnAnswer>(&listener), {});
    }

    // An installer-made database in the server's list under the alias DEMO.
    void ListDemoDatabase() {
        test::ListDatabase(server, test::FirebirdEntry("DEMO", test::CreateSchemaDatabase(server.Root())));
    }

    void LoginAs(const std::string& password) {
        rec.Alias = "DEMO";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText(password);
        manager.Login(rec, false);
    }

    std::string Answers() const {
        std::string all;
        for (const auto& a : listener.answers) all += a + "\n";
        return all;
    }

    void ConnectAndHandshake() {
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        ASSERT_TRUE(WaitUntil([&] { return listener.Saw("gui|"); })) << ui.AllConsole() << server.ReadLog();
    }

    test::TServerProcess server;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    Recorder banner;
    Listener listener;
};

TEST_F(RealServerTest, ConnectGreetingAndHandshake) {
    ConnectAndHandshake();
    ASSERT_FALSE(banner.commands.empty());
    EXPECT_EQ(banner.commands[0], "connected|" + server.Banner());
    EXPECT_TRUE(listener.Saw("compressedStreams|active"));
    EXPECT_TRUE(listener.Saw("gui|active"));
    EXPECT_TRUE(ui.errors.empty());

    // A command with a requester id: its answer, whatever the server makes
    // of it, comes back to that requester.
    Recorder asker;
    asker.SetConnection(&rec);
    ASSERT_EQ(asker.SendCommand("getDBList", ""), srQueued);
    ASSERT_TRUE(WaitUntil([&] { return asker.State == rsIdle; })) << ui.AllConsole();
    EXPECT_EQ(asker.commands.size() + asker.streams.size(), 1u) << ui.AllConsole();
    // Before login the client refuses what the server would refuse.
    EXPECT_EQ(asker.SendCommand("getSessionID", ""), srRefused);
}

TEST_F(RealServerTest, LoginAndLogout) {
    ConnectAndHandshake();
    LoginAs("masterkey");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState != lsLoggingIn; })) << ui.AllConsole() << Answers();
    ASSERT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole() << Answers();
    manager.DisconnectServer(&rec);
    ASSERT_TRUE(WaitUntil([&] { return rec.Socket->State() == wsClosed; })) << ui.AllConsole();
    EXPECT_EQ(rec.LoginState, lsNotLoggedIn);
}

TEST_F(RealServerTest, ACommandSentDuringLoginGoesOutAfterLoggedIn) {
    ConnectAndHandshake();
    LoginAs("masterkey");
    Recorder asker;
    asker.SetConnection(&rec);
    ASSERT_EQ(rec.LoginState, lsLoggingIn);
    // Held while the login is out; it goes out once the server logged us in.
    ASSERT_EQ(asker.SendCommand("getObjectProperty", "\"key=0,0\""), srHeld);
    ASSERT_TRUE(WaitUntil([&] { return asker.State == rsIdle; })) << ui.AllConsole() << Answers();
    EXPECT_EQ(rec.LoginState, lsLoggedIn);
    ASSERT_EQ(asker.commands.size() + asker.streams.size(), 1u) << ui.AllConsole();
    // The server ran it as a logged-in command: not the gate's refusal of
    // commands before login.
    for (const auto& answer : asker.commands) EXPECT_EQ(answer.find("login"), std::string::npos) << answer;
}

TEST_F(RealServerTest, AWrongPasswordReachesTheLoginDialogWithItsText) {
    ConnectAndHandshake();
    LoginAs("wrong");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState != lsLoggingIn; })) << ui.AllConsole() << Answers();
    EXPECT_EQ(rec.LoginState, lsLoginFailed);
    ASSERT_TRUE(WaitUntil([&] { return !ui.loginMessages.empty(); })) << ui.AllConsole();
    // explained to the user; the server's own text is in the console
    EXPECT_EQ(ui.loginMessages[0].rfind("Server přihlášení odmítl: uživatelské jméno nebo heslo není správné.", 0), 0u)
        << ui.loginMessages[0];
    EXPECT_NE(ui.AllConsole().find("loginFail Your user name and password are not defined"), std::string::npos)
        << ui.AllConsole();
}

}  // namespace
}  // namespace kx
