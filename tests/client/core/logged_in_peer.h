#pragma once
// A client connection logged in to a scripted loopback peer that plays the
// server: the handshake and the login answered, ready for a test's script.
#include <gtest/gtest.h>

#include <string>

#include "client/core/connections/connections_manager.h"
#include "client_test_helpers.h"
#include "common/files/password_form.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"

namespace kx::test {

class LoggedInPeerTest : public ::testing::Test {
protected:
    // dbVersion: the database version the peer's loggedIn reply announces.
    explicit LoggedInPeerTest(std::string dbVersion)
        : dbVersion_(std::move(dbVersion)), peer("KxSrv4 4.0.3.0 test"), manager(&ui) {}

    void SetUp() override {
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = peer.PortText();
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        ASSERT_TRUE(peer.WaitForClient());
        ASSERT_EQ(peer.NextLine(), "setGui active");
        peer.SendLine("gui active");
        rec.Alias = "DEMO";
        rec.UserName = "jan";
        rec.Password = ScrambleText("heslo");
        manager.Login(rec, false);
        ASSERT_TRUE(peer.NextLine());
        peer.SendLine("loggedIn \"dbVersion=" + dbVersion_ + "\",\"dbType=DATA\",\"isAdmin=0\",\"SID=1\"");
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
    }

private:
    std::string dbVersion_;

protected:
    ScriptedPeer peer;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
};

}  // namespace kx::test
