/*
 * Runs the plug-in's calls against a real server process and keeps a record of what was sent.
 * SetUp builds the database, starts the server, logs the client in and binds the plug-in support
 * to that connection, each step needing the one before. It then puts two logging functions in
 * place of the channel's send functions; they note the command and pass it on, so the server still
 * answers. Derived tests choose the database content through SeedScript and WithFixture, send with
 * RunScript and Select, and read the result from the reply, from Isql or from gMailvaultSent.
 */
#pragma once
// A KxSrv4 on loopback over a database with the data box fixture solution,
// the client's connection and the plug-in support bound to it, and every
// command the library's channel sends logged with its stream.
#include <gtest/gtest.h>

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

namespace mailvault::test {

// Stream stays empty for a command sent without one, so the two kinds of sending share one list in
// the order they were made.
struct TSentCommand {
    std::string Name, Params, Stream;
};
// A global because the logging functions are plain functions without access to the fixture. It is
// shared by the tests of a program, and SetUp empties it.
inline std::vector<TSentCommand> gMailvaultSent;

// Its address is passed on as text, so the compiler cannot check the signature at that point. It
// has to match what the channel calls.
inline void MailvaultLoggedSendCommand(kx::TConnectionData* socket, const std::string& command,
                                       const std::string& params, const std::string& requesterId) {
    gMailvaultSent.push_back({command, params, {}});
    kx::TCP_SendCommand(socket, command, params, requesterId);
}

inline void MailvaultLoggedSendStream(kx::TConnectionData* socket, std::string_view stream, const std::string& command,
                                      const std::string& params, const std::string& requesterId, int compression) {
    // The stream arrives as a view, so the log takes a copy that lasts beyond the call.
    gMailvaultSent.push_back({command, params, std::string(stream)});
    kx::TCP_SendStream(socket, stream, command, params, requesterId, compression);
}

class MailvaultServer : public ::testing::Test {
protected:
    // The manager keeps to the ui member, which is declared before it and therefore already exists
    // here.
    MailvaultServer() : manager(&ui) {}

    // An isql-fb script run before the server opens the database.
    virtual std::string SeedScript() const { return {}; }
    // With the fixture solution installed (an empty database without).
    virtual bool WithFixture() const { return true; }

    void SetUp() override {
        kx::test::QtApp();
        gMailvaultSent.clear();
        kx::test::SchemaDbOptions options;
        if (WithFixture()) options.solution = std::string(KX_SOURCE_DIR) + "/tests/plugins/mailvault/fixtures/sol488";
        database = kx::test::CreateSchemaDatabase(server.Root(), options);
        // Runs before the server is started, so the seeded rows are there when it first opens the
        // database.
        if (const std::string seed = SeedScript(); !seed.empty()) Isql().Run(seed);
        kx::test::ListDatabase(server, kx::test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(kx::test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey")) << ui.AllConsole();
        kx::SetConnectionsManager(&manager);
        // Stands in for the main window and answers one kind of request, type 0, with the head
        // lines of the logged-in connection. Any other request throws, so an unexpected question
        // does not pass unnoticed.
        mainWindow.Answer = [this](int32_t type, const std::string&) -> std::string {
            if (type != 0) throw std::runtime_error("not asked in these tests");
            std::string text;
            kx::AppendConnectionHeadLines(&rec, text);
            return text;
        };
        // The plug-in support has to be running before the call below replaces its two send
        // functions by the logging ones.
        kx::test::StartPlugInOnHost(mainWindow);
        ::SetupConnection(("TCP_SendCommand=" + kx::HostAddress(&MailvaultLoggedSendCommand) +
                             "\r\nTCP_SendStream=" + kx::HostAddress(&MailvaultLoggedSendStream))
                                .c_str());
    }
    // Closes the channel first, while the manager and the main window still exist, and only then
    // clears the global pointers to them. Left set, these would point to members destroyed with
    // the fixture. GoogleTest also calls this when an assertion in SetUp fails.
    void TearDown() override {
        kx::ServerCommander().Disconnect();
        kx::ServerCommander().ResetConnection();
        kx::InitPlugInSupport();
        kx::SetAppMainRequestHost(nullptr);
        kx::SetConnectionsManager(nullptr);
    }

    kx::test::FbTestDb Isql() const { return kx::test::FbTestDb(kx::test::FbTestDb::ExistingFile{}, database); }

    // Sends a DBSETUP script as the main window does; the reply's name.
    std::string RunScript(const std::string& script) {
        // The script travels as the stream and the parameters stay empty; Select below does the
        // reverse and passes its SQL as the parameters.
        kx::TTCPCommand reply;
        kx::ServerCommander().ExecCommand("executeDbsScript", "", script, reply);
        lastReplyText = reply.ReplyText;
        return reply.ReplyName;
    }
    // A select through the channel: the DATASET it answers.
    std::string Select(const std::string& sql) {
        kx::TTCPCommand reply;
        kx::ServerCommander().ExecCommand("sqlSelect", sql, "", reply);
        return reply.ReplyStream;
    }

    // Members are destroyed in reverse order, so the manager goes before the ui it was given, and
    // the server process outlives the connection objects.
    kx::test::TServerProcess server;
    kx::test::RecordingUi ui;
    kx::TConnectionsManager manager;
    kx::TConnectionRec rec;
    kx::TAppMainRequestHost mainWindow;
    std::string database;
    std::string lastReplyText;
};

}  // namespace mailvault::test
