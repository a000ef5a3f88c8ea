// The server console against the real KxSrv4: the lines it puts on the
// connection (read from the client's connection log) and the answers it
// shows.
#include <gtest/gtest.h>

#include <QAction>

#include <algorithm>

#include <Qsci/qsciscintilla.h>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/console/srv_console.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// Each test gets a running server that lists one database, a logged-in connection and a console
// attached to it. The parts depend on each other in the order they are declared: manager holds a
// pointer to ui, and the console works on rec, so members that are used must come before their
// users.
class ServerConsoleServer : public ::testing::Test {
protected:
    ServerConsoleServer() : manager(&ui) {}

    void SetUp() override {
        InitClientFolders();
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V4;
        // The database is listed under DEMO, the same name the login below asks for.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", test::CreateSchemaDatabase(server.Root(), options)));
        ASSERT_TRUE(server.Start()) << server.Error();
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(cache.str());
        // This hands out a pointer to a member of the fixture, so TearDown has to take it back
        // before list is destroyed.
        SetOpenDatabases(&list);
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey")) << ui.AllConsole();
        list.GetSession(&rec);
        console = std::make_unique<TfrmSrvConsole>();
        // The console's notices go into messages, where a test can count them and compare their
        // text.
        console->InfoMessage = [this](const std::string& text) { messages.push_back(text); };
        console->SetConnection(&rec);
        ASSERT_EQ(console->GetConnection(), &rec);
    }

    void TearDown() override {
        // The console goes first, while the connection and the list it was set up with still
        // exist. The shared pointer is cleared next, because list itself dies only after TearDown.
        console.reset();
        SetOpenDatabases(nullptr);
    }

    // The lines written since mark, as the connection log shows them.
    std::vector<std::string> SentSince(size_t mark) const {
        std::vector<std::string> sent;
        for (size_t i = mark; i < ui.console.size(); ++i) {
            // In the log ":< " stands before a sent line and ":> " before a received one. Skipping
            // the three characters of the mark leaves the bare line, such as "setGui active";
            // entries without the mark are passed over.
            const size_t at = ui.console[i].find(":< ");
            if (at != std::string::npos) sent.push_back(ui.console[i].substr(at + 3));
        }
        return sent;
    }

    // Types the text and runs it; waits for the result editor to change.
    std::string Run(const std::string& text) {
        // The old answer must go before the command runs, because the first wait below takes any
        // text in the result editor for the new answer.
        console->seResult->clear();
        console->seCommand->setText(QString::fromStdString(text));
        console->acExecuteExecute();
        // Both waits use EXPECT, since the ASSERT macros return without a value and cannot stand
        // in a function that returns a string.
        EXPECT_TRUE(WaitUntil([&] { return !console->seResult->text().isEmpty(); })) << ui.AllConsole();
        // Text in the editor does not prove that nothing is outstanding, so the count of pending
        // commands must reach zero as well before the next step.
        EXPECT_TRUE(WaitUntil([&] { return console->PendingCount == 0; }));
        return console->seResult->text().toStdString();
    }

    test::TestFolderRoots roots;
    test::TServerProcess server;
    test::TempDir cache;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    std::unique_ptr<TfrmSrvConsole> console;
    std::vector<std::string> messages;
};

TEST_F(ServerConsoleServer, TextModeBracketsTheCommandWithDirectGuiSwitches) {
    // Checking this action turns on the mode in which a command is sent between two setGui lines.
    console->acStream->setChecked(true);
    const size_t mark = ui.console.size();
    const std::string shown = Run("getVersion");
    // The closing switch is waited for on its own, as Run looks only at the result text and the
    // pending count, not at how many lines were sent.
    ASSERT_TRUE(WaitUntil([&] { return SentSince(mark).size() >= 3; })) << ui.AllConsole();
    ASSERT_TRUE(WaitUntil([&] { return console->TextMode(); })) << ui.AllConsole();  // "gui active" came back
    const std::vector<std::string> sent = SentSince(mark);
    ASSERT_EQ(sent.size(), 3u) << ui.AllConsole();
    EXPECT_EQ(sent[0], "setGui inactive");
    // Only the command carries the requester's id; the two switches around it go out bare.
    EXPECT_EQ(sent[1], console->RequesterId + " getVersion");
    EXPECT_EQ(sent[2], "setGui active");
    EXPECT_NE(shown.find("(multi-platform)"), std::string::npos) << shown;  // the version text
    EXPECT_NE(console->pResult->text().indexOf(':'), -1);
}

TEST_F(ServerConsoleServer, ATabSeparatesCommandAndParameters) {
    const size_t mark = ui.console.size();
    Run("getClient\t12");
    const std::vector<std::string> sent = SentSince(mark);
    // Without text mode there are no setGui lines, so the command is the only line sent. Its tab
    // has become a single blank.
    ASSERT_EQ(sent.size(), 1u) << ui.AllConsole();
    EXPECT_EQ(sent[0], console->RequesterId + " getClient 12");
}

TEST_F(ServerConsoleServer, AFailureWithLineBreaksShowsOnSeveralLines) {
    // The statement names a table that the database does not have, which makes the server answer
    // with a failure.
    const std::string shown = Run("sqlSelect select nothing from nowhere");
    // The server wrote the failure on one line, with "\n" between its parts.
    const auto received = std::find_if(ui.console.begin(), ui.console.end(), [](const std::string& l) {
        return l.find(":> ") != std::string::npos && l.find("commandFail") != std::string::npos;
    });
    ASSERT_NE(received, ui.console.end()) << ui.AllConsole();
    // In C++ source "\\n" is two characters, a backslash and an n. Finding them in the received
    // line gives the later check its meaning: the console must have replaced them.
    ASSERT_NE(received->find("\\n"), std::string::npos) << *received;
    // A search with rfind from position 0 can match only at the very start, so this tests the
    // beginning of the text.
    EXPECT_EQ(shown.rfind("commandFail ", 0), 0u) << shown;
    EXPECT_GT(console->seResult->lines(), 1) << shown;
    EXPECT_EQ(shown.find("\\n"), std::string::npos) << shown;
}

TEST_F(ServerConsoleServer, AMenuCommandThatNeedsParametersSendsNothing) {
    const size_t mark = ui.console.size();
    // With true as the second argument the command is only placed in the editor, with a "?" where
    // its parameters belong.
    console->RunMenuCommand("sqlExec", true);
    EXPECT_EQ(console->seCommand->text().toStdString(), "sqlExec ?");
    // The count is taken after the first menu command, so the increase by one checked at the end
    // belongs to getVersion alone.
    const size_t sentBefore = rec.Socket->WrittenCount;
    console->RunMenuCommand("getVersion", false);  // a command without parameters runs at once
    EXPECT_TRUE(WaitUntil([&] { return !console->seResult->text().isEmpty(); }));
    const std::vector<std::string> sent = SentSince(mark);
    // The mark lies before both menu commands, so a single line here also shows that sqlExec sent
    // nothing.
    ASSERT_EQ(sent.size(), 1u) << ui.AllConsole();
    EXPECT_EQ(sent[0], console->RequesterId + " getVersion");
    EXPECT_EQ(rec.Socket->WrittenCount, sentBefore + 1);
}

TEST_F(ServerConsoleServer, ASecondCommandWaitsForTheFirstAnswer) {
    const size_t mark = ui.console.size();
    console->seCommand->setText("getVersion");
    console->acExecuteExecute();
    // The first command must still be pending at this point, otherwise the second call would meet
    // an idle console. Nothing waits between the two calls.
    ASSERT_GE(console->PendingCount, 1);
    console->acExecuteExecute();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Provádí se příkaz, vyčkejte.");
    EXPECT_TRUE(WaitUntil([&] { return console->PendingCount == 0; }));
    // The refused command is not queued either: once nothing is pending, the log still holds one
    // line.
    EXPECT_EQ(SentSince(mark), std::vector<std::string>{console->RequesterId + " getVersion"}) << ui.AllConsole();
}

}  // namespace
}  // namespace kx
