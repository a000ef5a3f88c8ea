// The client's connection layer against the real KxSrv4 on a free loopback
// port: connect, greeting, handshake and answers routed by requester id;
// the login and logout once the server has them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/connections_manager.h"
#include "client_test_helpers.h"
#include "common/password_form.h"
#include "support/qt/qt_wait.h"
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
        ASSERT_TRUE(server.Start()) << server.Error();
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        rec.Options = kOptionCompressedStreams;
        banner.SetConnection(&rec);
        listener.id = rec.Socket->RegisterRequester("TfrmTest: frm", 0, MakeHandler<&Listener::OnAnswer>(&listener), {});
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
    rec.Alias = "DEMO";
    rec.UserName = "SYSDBA";
    rec.Password = ScrambleText("masterkey");
    manager.Login(rec, false);
    ASSERT_TRUE(WaitUntil([&] {
        return rec.LoginState != lsLoggingIn || listener.Saw("commandFail|") || listener.Saw("commandException|");
    })) << ui.AllConsole() << Answers();
    // A server without login answers it like any command it cannot run yet.
    if (rec.LoginState == lsLoggingIn) GTEST_SKIP() << "server login not yet available";
    // The server answers the login: a database it does not know is refused,
    // and the refusal comes back as the login dialog's message.
    ASSERT_TRUE(WaitUntil([&] { return !ui.loginMessages.empty() || rec.LoginState == lsLoggedIn; }))
        << ui.AllConsole();
    if (rec.LoginState == lsLoggedIn) {
        manager.DisconnectServer(&rec);
        ASSERT_TRUE(WaitUntil([&] { return rec.Socket->State() == wsClosed; })) << ui.AllConsole();
        EXPECT_EQ(rec.LoginState, lsNotLoggedIn);
    } else {
        EXPECT_EQ(rec.LoginState, lsLoginFailed);
        EXPECT_FALSE(ui.loginMessages[0].empty());
    }
}

}  // namespace
}  // namespace kx
