// The connection handshake through real SOCKS proxies on loopback: Dante
// for SOCKS 4 and 5 (with and without user and password), a relay over
// Perl's IO::Socket::Socks for 4A (Dante has none), and a scripted peer as
// the server behind them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/core/connections/connections_manager.h"
#include "client/core/client_test_helpers.h"
#include "common/files/password_form.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"
#include "support/listening_port.h"
#include "support/socks_proxy.h"

namespace kx {
namespace {

using test::Recorder;
using test::RecordingUi;
using test::ScriptedPeer;
using test::SocksProxy;
using test::WaitUntil;

constexpr const char* kUser = "kxsockstest";
constexpr const char* kPassword = "Prox1-heslo";

class SocksTest : public ::testing::Test {
protected:
    SocksTest() : peer("KxSrv4 behind a proxy"), manager(&ui) {}

    void SetUp() override {
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Port = peer.PortText();
        rec.UseProxy = true;
        rec.ProxyServer = "127.0.0.1";
        banner.SetConnection(&rec);
    }

    void UseProxy(const SocksProxy& proxy, const char* level, const char* target) {
        rec.ProxyPort = proxy.PortText();
        rec.SocksLevel = level;
        rec.Server = target;
    }

    // Connects through the proxy and checks the handshake end to end.
    void ExpectHandshake(const SocksProxy& proxy) {
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        ASSERT_TRUE(peer.WaitForClient()) << ui.AllConsole() << proxy.Log();
        ASSERT_EQ(peer.NextLine(), "setGui active");
        peer.SendLine("gui active");
        ASSERT_TRUE(WaitUntil([&] { return !banner.commands.empty(); })) << ui.AllConsole();
        EXPECT_EQ(banner.commands[0], "connected|KxSrv4 behind a proxy");
        EXPECT_EQ(rec.Socket->State(), wsConnected);
        EXPECT_NE(ui.AllConsole().find("proxy"), std::string::npos) << ui.AllConsole();
        EXPECT_EQ(ui.AllConsole().find(kPassword), std::string::npos);
        EXPECT_TRUE(ui.errors.empty());
    }

    ScriptedPeer peer;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    Recorder banner;
};

TEST_F(SocksTest, Socks4AndSocks5WithoutAuthentication) {
    std::string error;
    auto proxy = SocksProxy::StartDante("none", error);
    ASSERT_TRUE(proxy) << error;
    struct Case {
        const char* level;
        const char* target;
    };
    // SOCKS 4 with a name: the client resolves it; SOCKS 5: the proxy does.
    for (const Case& c : {Case{"4", "127.0.0.1"}, Case{"4", "localhost"}, Case{"5", "localhost"}}) {
        SCOPED_TRACE(std::string(c.level) + " " + c.target);
        UseProxy(*proxy, c.level, c.target);
        banner.commands.clear();
        ExpectHandshake(*proxy);
        rec.Socket->Abort();
        ASSERT_TRUE(peer.WaitForClientGone());
    }
}

TEST_F(SocksTest, Socks4ALetsTheProxyResolveTheName) {
    std::string error;
    auto proxy = SocksProxy::StartSocks4A(error);
    ASSERT_TRUE(proxy) << error;
    UseProxy(*proxy, "4A", "localhost");
    ExpectHandshake(*proxy);
    EXPECT_NE(proxy->Log().find("localhost:" + peer.PortText()), std::string::npos) << proxy->Log();
}

TEST_F(SocksTest, Socks5WithUserAndPassword) {
    std::string reason;
    if (!test::EnsureSocksTestUser(kUser, kPassword, reason)) GTEST_SKIP() << "SOCKS 5 user/password: " << reason;
    std::string error;
    auto proxy = SocksProxy::StartDante("username", error);
    ASSERT_TRUE(proxy) << error;
    UseProxy(*proxy, "5", "127.0.0.1");
    rec.ProxyAuthentication = true;
    rec.ProxyUserCode = kUser;
    rec.ProxyPassword = ScrambleText(kPassword);
    ExpectHandshake(*proxy);
    EXPECT_NE(ui.AllConsole().find("Socks authentication success."), std::string::npos) << ui.AllConsole();
    EXPECT_TRUE(rec.Socket->SocksPassword.empty());  // the clear password is gone once used
}

TEST_F(SocksTest, ARefusedProxyLoginIsAFailedConnect) {
    std::string reason;
    if (!test::EnsureSocksTestUser(kUser, kPassword, reason)) GTEST_SKIP() << "SOCKS 5 user/password: " << reason;
    std::string error;
    auto proxy = SocksProxy::StartDante("username", error);
    ASSERT_TRUE(proxy) << error;
    UseProxy(*proxy, "5", "127.0.0.1");
    rec.ProxyAuthentication = true;
    rec.ProxyUserCode = kUser;
    rec.ProxyPassword = ScrambleText("wrong-password");
    std::vector<std::string> serverErrors;
    manager.OnServerError = [&](TConnectionRec&, const std::string& text, int, const std::string&,
                                const std::string&) { serverErrors.push_back(text); };
    ASSERT_EQ(manager.ConnectDatabase(rec), 0);
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoginFailed; })) << ui.AllConsole();
    EXPECT_EQ(peer.ClientCount(), 0);
    EXPECT_EQ(ui.errors.size(), 1u);
    ASSERT_FALSE(serverErrors.empty());
    EXPECT_NE(serverErrors[0].find("Socks proxy server"), std::string::npos);
    EXPECT_EQ(ui.AllConsole().find("wrong-password"), std::string::npos);
    EXPECT_FALSE(ConnectionBusy(rec.Socket.get()));
}

TEST_F(SocksTest, NoProxyListeningIsAFailedConnect) {
    rec.ProxyPort = std::to_string(test::FreeLoopbackPort());
    rec.SocksLevel = "5";
    rec.Server = "127.0.0.1";
    ASSERT_EQ(manager.ConnectDatabase(rec), 0);
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoginFailed; }));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("#10061"), std::string::npos) << ui.errors[0];
    EXPECT_EQ(peer.ClientCount(), 0);
}

}  // namespace
}  // namespace kx
