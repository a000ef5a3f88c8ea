// A login whose line cannot be written (a name holding a line break) ends
// at once with its reason, and the shared queue goes on for the other
// connections of the manager.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/core/connections/connections_manager.h"
#include "common/files/password_form.h"
#include "client/core/client_test_helpers.h"
#include "client/core/logged_in_peer.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"

namespace kx {
namespace {

using test::Recorder;
using test::ScriptedPeer;
using test::WaitUntil;

class LoginLineTest : public test::LoggedInPeerTest {
protected:
    LoginLineTest() : LoggedInPeerTest("4.0.3.0") {}
};

TEST_F(LoginLineTest, ANameWithALineBreakEndsItsLoginAndHoldsNoOtherConnection) {
    struct Case {
        std::string what;
        std::function<void(TConnectionRec&)> spoil;
    };
    const Case cases[] = {
        {"user name", [](TConnectionRec& r) { r.UserName = "jan\r\nlogout"; }},
        {"user name", [](TConnectionRec& r) { r.UserName = "jan\nx"; }},
        {"role", [](TConnectionRec& r) { r.Role = "POWER\n1 getClients"; }},
        {"database name", [](TConnectionRec& r) { r.Alias = "DEMO\r\n"; }},
        {"database name", [](TConnectionRec& r) { r.DatabaseName = "/data/a\n.fdb"; }},
    };
    Recorder good;
    good.SetConnection(&rec);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what + " case " + std::to_string(++n));
        ScriptedPeer other("KxSrv4 other");
        TConnectionRec bad;
        manager.InitRecord(bad);
        bad.Server = "127.0.0.1";
        bad.Port = other.PortText();
        ASSERT_EQ(manager.ConnectDatabase(bad), 0);
        ASSERT_TRUE(other.WaitForClient());
        ASSERT_EQ(other.NextLine(), "setGui active");
        other.SendLine("gui active");
        bad.Alias = "DEMO";
        bad.UserName = "jan";
        bad.Password = ScrambleText("heslo");
        c.spoil(bad);
        const size_t errorsBefore = ui.errors.size();

        manager.Login(bad, false);
        EXPECT_EQ(bad.LoginState, lsLoginFailed);
        ASSERT_EQ(ui.errors.size(), errorsBefore + 1);
        EXPECT_NE(ui.errors.back().find("|The login was not sent: the " + c.what + " holds a line break."),
                  std::string::npos)
            << ui.errors.back();
        // Commands of that database are refused, not held at the head of
        // the queue.
        Recorder stuck;
        stuck.SetConnection(&bad);
        EXPECT_EQ(stuck.SendCommand("getObjectProperty", "\"key=1,2\""), srRefused);

        // The other connection is served.
        EXPECT_EQ(good.SendCommand("getDateTime", ""), srQueued);
        ASSERT_EQ(peer.NextLine(), good.RequesterId + " getDateTime");
        peer.SendLine(good.RequesterId + " dateTime 2026-01-02 03:04:05");
        ASSERT_TRUE(WaitUntil([&] { return !good.commands.empty(); }));
        EXPECT_EQ(good.commands.back(), "dateTime|2026-01-02 03:04:05");

        // Nothing of the login reached the wire; the connection closes and
        // the record stays failed.
        ASSERT_TRUE(other.WaitForClientGone());
        EXPECT_EQ(other.Received(), "setGui active\r\n");
        ASSERT_TRUE(WaitUntil([&] { return bad.Socket->State() == wsClosed; }));
        EXPECT_EQ(bad.LoginState, lsLoginFailed);
        EXPECT_EQ(manager.QueuedCount(), 0u);
    }
}

}  // namespace
}  // namespace kx
