#pragma once
// A KxSrv4 on loopback over a database with the operative store's fixture
// solution installed, the client's connection and the plug-in support bound
// to it, every command the library sends logged (and, where a test says so,
// replaced before it goes out).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "plugins/plugin_host_start.h"
#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "plugins/support/host_entries.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"
#include "plugins/support/server_commander.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/test_paths.h"

namespace kx::stockpad::test {

struct TSentCommand {
    std::string Name, Params, Stream;
};

inline constexpr int32_t kSol = 384;  // the operative store solution of the fixture

inline std::vector<TSentCommand> gSent;
// Gives the text that goes out in place of a command's parameter text.
inline std::function<std::string(const std::string& name, const std::string& params)> gRewrite;

inline void StockpadLoggedSendCommand(TConnectionData* socket, const std::string& command, const std::string& params,
                                      const std::string& requesterId) {
    gSent.push_back({command, params, {}});
    TCP_SendCommand(socket, command, gRewrite ? gRewrite(command, params) : params, requesterId);
}

inline void StockpadLoggedSendStream(TConnectionData* socket, std::string_view stream, const std::string& command,
                                     const std::string& params, const std::string& requesterId, int compression) {
    gSent.push_back({command, params, std::string(stream)});
    TCP_SendStream(socket, stream, command, params, requesterId, compression);
}

// Names and parameter texts of what went out.
inline std::vector<std::string> SentLines() {
    std::vector<std::string> lines;
    for (const TSentCommand& c : gSent) lines.push_back(c.Name + "|" + c.Params);
    return lines;
}

class StockpadServer : public ::testing::Test {
protected:
    StockpadServer() : manager(&ui) {}

    // Rows a test wants in the database before the server opens it (isql-fb script).
    virtual std::string SeedScript() const { return {}; }
    // Who logs in: the administrator, or an ordinary user through an entry of his own.
    virtual std::string LoginUser() const { return "SYSDBA"; }

    void SetUp() override {
        kx::test::QtApp();
        gSent.clear();
        gRewrite = nullptr;
        kx::test::SchemaDbOptions options;
        options.solution = std::string(KX_SOURCE_DIR) + "/tests/fixtures/stockpad";
        database = kx::test::CreateSchemaDatabase(server.Root(), options);
        if (const std::string seed = SeedScript(); !seed.empty()) Isql().Run(seed);
        const std::string user = LoginUser(), alias = user == "SYSDBA" ? "DEMO" : "DEMO_" + user;
        TSrvDatabaseEntry entry = kx::test::FirebirdEntry(alias, database);
        entry.UserName = user;
        kx::test::ListDatabase(server, entry);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(kx::test::LoginOnLoopback(manager, rec, server.Port(), alias, "masterkey", user))
            << ui.AllConsole();
        SetConnectionsManager(&manager);
        mainWindow.Answer = [this](int32_t type, const std::string&) -> std::string {
            if (type == 3) return "ImageIndex=7";
            if (type != 0) throw std::runtime_error("not asked in these tests");
            std::string text;
            AppendConnectionHeadLines(&rec, text);
            return text;
        };
        kx::test::StartPlugInOnHost(mainWindow);
        SetupConnection(("TCP_SendCommand=" + HostAddress(&StockpadLoggedSendCommand) +
                         "\r\nTCP_SendStream=" + HostAddress(&StockpadLoggedSendStream))
                            .c_str());
    }
    void TearDown() override {
        gRewrite = nullptr;
        ServerCommander().Disconnect();
        ServerCommander().ResetConnection();
        InitPlugInSupport();
        SetAppMainRequestHost(nullptr);
        SetConnectionsManager(nullptr);
    }

    kx::test::FbTestDb Isql() const { return kx::test::FbTestDb(kx::test::FbTestDb::ExistingFile{}, database); }

    kx::test::TServerProcess server;
    kx::test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TAppMainRequestHost mainWindow;
    std::string database;
};

}  // namespace kx::stockpad::test
