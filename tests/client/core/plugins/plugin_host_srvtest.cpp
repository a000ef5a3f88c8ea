// A plug-in talks to the real KxSrv4 through the host entries it was given:
// it registers a requester on the socket of its connection text, sends a
// command and gets the answer in its own handler; unregistered, it gets
// nothing more.
#include <gtest/gtest.h>

#include <QObject>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "plugin_test_folder.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::CallPlugIn;
using test::CountOf;
using test::PlugInLog;
using test::WaitUntil;

// A requester of the test itself: its answer, queued after the plug-in's
// command, tells that the plug-in's answer has been handled.
struct TTestRequester {
    int answers = 0;
    std::string id;
    void OnAnswer(TPrcResponse&) { ++answers; }
};

class PlugInHostServer : public ::testing::Test {
protected:
    PlugInHostServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        test::ListDatabase(server, test::FirebirdEntry("DEMO", test::CreateSchemaDatabase(server.Root())));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey")) << ui.AllConsole();
        SetConnectionsManager(&manager);
        cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) { AppendPlugInHostInterface("CZ", text); };
        cache.ConnectionProvider = [this](TPlugInItem*, QObject*, std::string& text) {
            AppendPlugInConnectionInfo(&rec, text);
        };
        orders = test::LoadOrdersPlugIn(folder, cache);
        ASSERT_NE(orders, nullptr);
        window.setObjectName("frmEmpty");  // a window the plug-in takes
        cache.InitForm(&window, "");
        cache.SetupConnections(&window, false);
        own.id = rec.Socket->RegisterRequester("TfrmTest: frm", 0, MakeHandler<&TTestRequester::OnAnswer>(&own), {});
    }
    void TearDown() override { SetConnectionsManager(nullptr); }

    // Sends the test's own command and waits for its answer.
    bool OwnAnswerCame() {
        const int before = own.answers;
        manager.SendCommand(rec.Socket.get(), "getDateTime", "", own.id);
        return WaitUntil([&] { return own.answers > before; });
    }

    test::TServerProcess server;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::PlugInFolder folder;
    TPlugInCache cache;
    TPlugInItem* orders = nullptr;
    QObject window;
    TTestRequester own;
};

TEST_F(PlugInHostServer, AnswersReachThePlugInsHandlerUntilItUnregisters) {
    ASSERT_NE(PlugInLog(*orders).find("\r\nTCP_Password=\r\n"), std::string::npos) << PlugInLog(*orders);
    CallPlugIn(*orders, "TestTcpRegister");
    ASSERT_EQ(PlugInLog(*orders).find("Registered|\n"), std::string::npos) << PlugInLog(*orders);

    const auto send = reinterpret_cast<void (*)(const char*)>(orders->Export("TestTcpSend"));
    send("getVersion");
    ASSERT_TRUE(WaitUntil([&] { return PlugInLog(*orders).find("Stream|") != std::string::npos; }))
        << PlugInLog(*orders) << ui.AllConsole();

    CallPlugIn(*orders, "TestTcpUnregister");
    send("getVersion");
    ASSERT_TRUE(OwnAnswerCame()) << ui.AllConsole();
    EXPECT_EQ(CountOf(PlugInLog(*orders), "Stream|"), 1) << PlugInLog(*orders);
    EXPECT_EQ(CountOf(PlugInLog(*orders), "Answer|"), 0) << PlugInLog(*orders);
}

}  // namespace
}  // namespace kx
