// The command channel through the client's own entry points to the real
// KxSrv4: commands go out one at a time, a handler may wait for a command
// of its own, and the channel keeps its reply handlers registered only
// while it has commands.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <functional>
#include <utility>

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
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// LoggedSendCommand and the handlers from Logged() both append here, so the order of the entries
// shows how sends and replies interleave. It outlives the fixture, which is why SetUp clears it.
std::vector<std::string> gLog;

// The client's send entry, with a line for every command that goes out.
void LoggedSendCommand(TConnectionData* socket, const std::string& command, const std::string& params,
                       const std::string& requesterId) {
    // The parameters are logged rather than the command name, since the commands of these tests
    // share the name sqlSelect and differ only in their select. The line is written before the
    // real send, so a reply can't get into the log ahead of its own command.
    gLog.push_back("send|" + params);
    TCP_SendCommand(socket, command, params, requesterId);
}

// A requester of its own, beside the commander under test, on the same socket. It only counts, so
// a test can tell that an answer came without looking into it.
struct TOwnRequester {
    int answers = 0;
    void OnAnswer(TPrcResponse&) { ++answers; }
};

// Each test makes its commander as a local of the test body, so it is destroyed before TearDown
// takes away the host and the manager it works through. Handlers may therefore capture the fixture
// freely.
class ServerCommander : public ::testing::Test {
protected:
    ServerCommander() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        gLog.clear();
        // The login below asks for the database by the name "DEMO", so the entry has to be listed
        // under exactly that name.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", test::CreateSchemaDatabase(server.Root())));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey")) << ui.AllConsole();
        SetConnectionsManager(&manager);
        // Stands in for the main window's answer to a plug-in's request. Type 0 returns the head
        // lines of the logged-in connection, from which the commander learns its connection; a
        // request of another type throws.
        mainWindow.Answer = [this](int32_t type, const std::string&) {
            if (type != 0) throw std::runtime_error("not asked in these tests");
            ++typeZero;
            std::string text;
            AppendConnectionHeadLines(&rec, text);
            return text;
        };
        // This start comes before the send entry is rebound and both come before the test body, so
        // the commands a commander sends there pass through the log.
        kx::test::StartPlugInOnHost(mainWindow);
        // A connection text may rebind the send entry: here to one that logs.
        SetupConnection(("TCP_SendCommand=" + HostAddress(&LoggedSendCommand)).c_str());
        // The id returned here ties answers to own.OnAnswer. OwnAnswerCame sends with it, which
        // keeps those answers apart from the commander's.
        ownId = rec.Socket->RegisterRequester("TfrmTest: frm", 0, MakeHandler<&TOwnRequester::OnAnswer>(&own), {});
    }
    void TearDown() override {
        InitPlugInSupport();
        // The global pointers lead to members of this fixture, so they are cleared here while the
        // members still exist.
        SetAppMainRequestHost(nullptr);
        SetConnectionsManager(nullptr);
    }

    // The test's own command, sent after everything else: its answer comes last.
    bool OwnAnswerCame() {
        // The count is compared with its value before the send, not with a fixed total, so the
        // helper works however many answers have already come.
        const int before = own.answers;
        manager.SendCommand(rec.Socket.get(), "getDateTime", "", ownId);
        return WaitUntil([&] { return own.answers > before; });
    }
    // Makes a handler that logs "reply|label|reply name" and keeps the reply's stream. A select
    // that succeeds is answered under its own name, as in "reply|first|sqlSelect"; a failed
    // command would show commandFail instead. The handler captures the fixture, so it must not
    // outlive it.
    std::function<void(TTCPCommand&)> Logged(const std::string& label) {
        return [this, label](TTCPCommand& c) {
            gLog.push_back("reply|" + label + "|" + c.ReplyName);
            replies.push_back(c.ReplyStream);
        };
    }

    test::TServerProcess server;
    test::RecordingUi ui;
    // Built on the address of ui, so ui must stay declared before it: members are constructed in
    // this order and destroyed in reverse.
    TConnectionsManager manager;
    TConnectionRec rec;
    TAppMainRequestHost mainWindow;
    int typeZero = 0;
    TOwnRequester own;
    std::string ownId;
    // Reply streams in the order their handlers ran; the tests wait on its size.
    std::vector<std::string> replies;
};

// The column alias comes back in the reply stream, so finding FIRST_ONE or SECOND_ONE there tells
// which select a reply belongs to.
const std::string kFirst = "select 11 as FIRST_ONE from rdb$database";
const std::string kSecond = "select 22 as SECOND_ONE from rdb$database";

TEST_F(ServerCommander, TwoSelectsGoStrictlyOneAfterTheOther) {
    TServerCommander commander;
    EXPECT_TRUE(commander.SendCommand("sqlSelect", kFirst, nullptr, "", Logged("first")));
    EXPECT_TRUE(commander.SendCommand("sqlSelect", kSecond, nullptr, "", Logged("second")));
    ASSERT_TRUE(WaitUntil([&] { return replies.size() == 2; })) << ui.AllConsole();
    // The second command goes out only after the first one's handler has run, not merely after
    // both were accepted. Had the two been sent together, both send lines would stand before the
    // first reply line.
    EXPECT_EQ(gLog, (std::vector<std::string>{"send|" + kFirst, "reply|first|sqlSelect", "send|" + kSecond,
                                              "reply|second|sqlSelect"}));
    EXPECT_NE(replies[0].find("FIRST_ONE"), std::string::npos) << replies[0];
    EXPECT_NE(replies[1].find("SECOND_ONE"), std::string::npos) << replies[1];
    EXPECT_EQ(typeZero, 1);  // the connection id is cached after the first ask
}

TEST_F(ServerCommander, AnExecCommandInsideAHandlerGetsItsOwnReply) {
    TServerCommander commander;
    TTCPCommand inner;
    bool innerSent = false;
    commander.SendCommand("sqlSelect", kFirst, nullptr, "", [&](TTCPCommand& outer) {
        // The outer stream is put aside before the nested command, so the later check doesn't
        // depend on what happens to outer while ExecCommand waits.
        replies.push_back(outer.ReplyStream);
        // ExecCommand returns only when inner is filled, so the outer handler is still on the
        // stack while the second select goes out and is answered.
        innerSent = commander.ExecCommand("sqlSelect", kSecond, "", inner);
    });
    // A failure fills ReplyName too, with commandFail, so the wait ends either way and innerSent
    // tells which it was.
    ASSERT_TRUE(WaitUntil([&] { return !inner.ReplyName.empty(); })) << ui.AllConsole();
    EXPECT_TRUE(innerSent);
    EXPECT_NE(replies.at(0).find("FIRST_ONE"), std::string::npos);
    EXPECT_NE(inner.ReplyStream.find("SECOND_ONE"), std::string::npos) << inner.ReplyStream;
    EXPECT_EQ(inner.ReplyStream.find("FIRST_ONE"), std::string::npos);
}

TEST_F(ServerCommander, AnEmptyCommandCompletesAtOnceAsCommandFail) {
    TServerCommander commander;
    std::string reply;
    // The handler runs inside the call, so reply can be checked on the next line without running
    // the event loop.
    EXPECT_FALSE(commander.SendCommand("", "", nullptr, "", [&](TTCPCommand& c) { reply = c.ReplyName; }));
    EXPECT_EQ(reply, "commandFail");
    EXPECT_FALSE(commander.Registered());
}

TEST_F(ServerCommander, AfterABurstTheChannelUnregistersAndTheNextRegistersAnew) {
    TServerCommander commander;
    commander.SendCommand("sqlSelect", kFirst, nullptr, "", Logged("first"));
    EXPECT_TRUE(commander.Registered());
    ASSERT_TRUE(WaitUntil([&] { return replies.size() == 1; })) << ui.AllConsole();
    // Checked without a further wait: by the time the wait has seen the reply, the channel with an
    // empty queue must already have unregistered.
    EXPECT_FALSE(commander.Registered());
    commander.SendCommand("sqlSelect", kSecond, nullptr, "", Logged("second"));
    EXPECT_TRUE(commander.Registered());
    ASSERT_TRUE(WaitUntil([&] { return replies.size() == 2; })) << ui.AllConsole();
    EXPECT_FALSE(commander.Registered());
    EXPECT_NE(replies[1].find("SECOND_ONE"), std::string::npos);
}

TEST_F(ServerCommander, DroppedCommandsGetNoReplyAndTheUnsentNeverGoOut) {
    TServerCommander commander;
    int dropped = 0, kept = 0;
    const std::string third = "select 33 as THIRD_ONE from rdb$database";
    // The address of the counter serves as the sender too. The first two commands share one sender
    // and the third has another, so DropCommands(&dropped) takes the first two and leaves the
    // third.
    commander.SendCommand("sqlSelect", kFirst, &dropped, "", [&](TTCPCommand&) { ++dropped; });
    commander.SendCommand("sqlSelect", kSecond, &dropped, "", [&](TTCPCommand&) { ++dropped; });
    commander.SendCommand("sqlSelect", third, &kept, "", [&](TTCPCommand&) { ++kept; });
    // By now the first select has gone out and the second still waits its turn. The first is
    // answered without a handler being called, the second is never sent, and the third follows
    // directly.
    commander.DropCommands(&dropped);
    // The third command goes out only when the first is done with, so once kept is 1 a call for
    // the first would already have shown in dropped.
    ASSERT_TRUE(WaitUntil([&] { return kept == 1; })) << ui.AllConsole();
    EXPECT_EQ(dropped, 0);
    EXPECT_EQ(gLog, (std::vector<std::string>{"send|" + kFirst, "send|" + third}));
    ASSERT_TRUE(WaitUntil([&] { return !commander.Registered(); }));
}

// Runs a call when the first queued call of a plain object is about to be
// delivered: the moment between a command's answer and its handler's turn.
class TBeforeQueuedCall : public QObject {
public:
    explicit TBeforeQueuedCall(std::function<void()> call) : call_(std::move(call)) {
        // A filter on the application object sees events before the objects they are meant for, so
        // this one can act just ahead of a delivery it knows nothing else about.
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~TBeforeQueuedCall() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // MetaCall is the event that carries a queued call. Comparing with QObject's own
        // meta-object leaves out objects of derived classes that have a meta-object of their own.
        // The exchange empties call_ before running it, so events that the call itself causes
        // can't start it again.
        if (call_ && event->type() == QEvent::MetaCall && watched->metaObject() == &QObject::staticMetaObject)
            std::exchange(call_, nullptr)();
        // The event still goes on to its object; the filter only gets in ahead of it.
        return false;
    }

private:
    std::function<void()> call_;
};

TEST_F(ServerCommander, ASenderThatGoesBeforeItsAnswersTurnGetsNoCall) {
    TServerCommander commander;
    int owner = 0, calls = 0;
    bool dropped = false;
    // Declared after commander and the variables it captures, so the filter is removed before any
    // of them goes.
    TBeforeQueuedCall drop([&] {
        commander.DropCommands(&owner);
        dropped = true;
    });
    commander.SendCommand("sqlSelect", kFirst, &owner, "", [&](TTCPCommand&) { ++calls; });
    // Waiting for dropped makes sure that the sender really left in that moment; without it, calls
    // could be 0 merely because nothing had happened yet.
    ASSERT_TRUE(WaitUntil([&] { return dropped && !commander.Registered(); })) << ui.AllConsole();
    EXPECT_EQ(calls, 0);
}

TEST_F(ServerCommander, NoReplyReachesAChannelThatWentAway) {
    {
        // The inner block ends the commander while its select is still unanswered.
        TServerCommander commander;
        commander.SendCommand("sqlSelect", kFirst, nullptr, "", Logged("lost"));
    }
    ASSERT_TRUE(OwnAnswerCame()) << ui.AllConsole();  // the select's reply came before and found no handler
    EXPECT_TRUE(replies.empty());
}

}  // namespace
}  // namespace kx
