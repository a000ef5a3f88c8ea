// The client's side of the line protocol against a scripted peer on
// loopback: the exact bytes it writes, one outstanding line per connection,
// answers and streams routed to their requesters, compression, the
// handshake, login, logout and their failures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/connections/login_params.h"
#include "client/core/plugins/plugin_host_callbacks.h"
#include "common/streams/hk_streams.h"
#include "common/text/code_pages.h"
#include "common/text/param_list.h"
#include "common/files/password_form.h"
#include "client/core/client_test_helpers.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"
#include "support/sample_bytes.h"

namespace kx {
namespace {

using test::ScriptedPeer;
using test::DrainEvents;
using test::Recorder;
using test::RecordingUi;
using test::WaitUntil;

// A requester of another class: its own handler procedure, flag 0 (it
// leaves error reports to the manager), like a window.
struct WindowRequester {
    std::vector<std::string> answers;
    std::string id;
    void OnAnswer(TPrcResponse& r) { answers.push_back(std::to_string(r.Kind) + "|" + r.Event + "|" + r.Params); }
    void Attach(TConnectionData& socket) {
        id = socket.RegisterRequester("TfrmTest: frm", 0, MakeHandler<&WindowRequester::OnAnswer>(this), {});
    }
};

// Stands for a plugin's own state. The host hands it back as an untyped pointer, so it must
// outlive the registration that names it.
struct PluginLog {
    std::vector<std::string> events;
};
void PluginCommand(void* data, const std::string& event, const std::string& params) {
    static_cast<PluginLog*>(data)->events.push_back(event + "|" + params);
}
void PluginStream(void*, const std::string&, const std::string&, bool) {}

// Builds a block of exactly size bytes: 4 + 16 bytes of head, a random middle and 2 bytes of end.
// For 4000 the middle is 3978 bytes. size must be at least 22, as the subtraction is unsigned and
// would wrap below that.
std::string Jpeg(size_t size) {
    std::string bytes = "\xFF\xD8\xFF\xE0";
    // The length is given because the literal contains zero bytes; without it the string would end
    // at the first one, before anything was added.
    bytes += std::string("\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 16);
    bytes += test::RandomBytes(size - bytes.size() - 2, 7);
    bytes += "\xFF\xD9";
    return bytes;
}

class LineProtocolTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so ui already exists when manager gets its
    // address; on the way out manager is destroyed before ui and peer.
    LineProtocolTest() : peer("KxSrv4 4.0.3.0 test"), manager(&ui) {}

    // Prepares the record but does not connect, so a test can still change rec.Options, rec.Server
    // or the credentials before calling Connect or LogIn.
    void SetUp() override {
        // With this on, the client would follow the handshake with getDBList, an extra line ahead
        // of those the tests expect.
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = peer.PortText();
        manager.OnServerError = [this](TConnectionRec&, const std::string& text, int severity,
                                       const std::string& event, const std::string& last) {
            serverErrors.push_back(std::to_string(severity) + "|" + event + "|" + text + "|" + last);
        };
        manager.OnLoggedIn = [this](TConnectionRec&) { ++loggedIn; };
    }

    // Usable before Connect too: the test of answers without an id registers its handlers on it
    // first, so they see the very first answer.
    TConnectionData& Socket() { return *rec.Socket; }

    // Connects and answers the handshake.
    void Connect() {
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        ASSERT_TRUE(peer.WaitForClient());
        // The client sends one handshake line and waits for its answer, so the peer must reply in
        // this order; compression is asked for only when the option is set, and before setGui.
        if (rec.Options & kOptionCompressedStreams) {
            ASSERT_EQ(peer.NextLine(), "setCompressedStreams active");
            peer.SendLine("compressedStreams active");
        }
        ASSERT_EQ(peer.NextLine(), "setGui active");
        peer.SendLine("gui active");
    }

    // A failed ASSERT in this helper or in Connect leaves only the helper; the test body runs on,
    // so the first failure reported is the one to read.
    void LogIn() {
        Connect();
        // The credentials come after Connect so that this function starts the login itself. With
        // them set before, the handshake logs in, as the refused login test relies on.
        rec.Alias = "DEMO";
        rec.UserName = "jan";
        rec.Password = ScrambleText("heslo");
        manager.Login(rec, false);
        const auto line = peer.NextLine();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->rfind("login database=DEMO,username=jan,password=", 0), 0u) << *line;
        peer.SendLine("loggedIn \"dbVersion=4.0.3.0\",\"dbType=DATA\",\"isAdmin=0\",\"SID=1\"");
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
    }

    // Lets the writer step at least n times (the head of the queue waits).
    void LetWriterRun(int n = 5) {
        // Each round fires the buffer timer and then lets pending events run. Tests call this
        // before checking that nothing more was sent, since without it the check could pass merely
        // because the writer had not had its turn.
        for (int i = 0; i < n; ++i) {
            manager.TimerCSBufferTimer();
            DrainEvents();
        }
    }

    ScriptedPeer peer;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    std::vector<std::string> serverErrors;
    int loggedIn = 0;
};

// One line may be outstanding per connection: r12's command goes out, while r13's stays queued
// until the peer answers the first.
TEST_F(LineProtocolTest, ACommandLineIsExactAndTheNextWaitsForTheAnswer) {
    LogIn();
    // Eleven placeholders take the ids 1 to 11, so the recorders get 12 and 13 and the lines show
    // two-digit ids.
    for (int i = 0; i < 11; ++i) Socket().RegisterRequester("TPlaceholder", 0, {}, {});
    Recorder r12, r13;
    r12.SetConnection(&rec);
    r13.SetConnection(&rec);
    ASSERT_EQ(r12.RequesterId, "12");
    // Marks where the login traffic ends, so the raw bytes after it can be compared with the CR LF
    // included, which NextLine leaves off.
    const size_t before = peer.Received().size();
    EXPECT_EQ(r12.SendCommand("getObjectProperty", ParamsTextBuilder().Key("key", 1, 2).Text()), srQueued);
    EXPECT_EQ(r13.SendCommand("getDateTime", ""), srQueued);

    ASSERT_EQ(peer.NextLine(), "12 getObjectProperty \"key=1,2\"");
    EXPECT_EQ(peer.Received().substr(before), "12 getObjectProperty \"key=1,2\"\r\n");
    // After several writer rounds nothing may have moved: the peer has no further line, the
    // written count is the same and one command is still queued.
    const uint64_t written = Socket().WrittenCount;
    LetWriterRun();
    EXPECT_EQ(peer.Pending(), 0u);
    EXPECT_EQ(Socket().WrittenCount, written);
    EXPECT_EQ(manager.QueuedCount(), 1u);

    // This answer does two things: it frees the connection for r13's line and it reaches r12
    // alone, which returns to rsIdle.
    peer.SendLine("12 objectProperty <DATASET/>");
    ASSERT_EQ(peer.NextLine(), "13 getDateTime");
    ASSERT_TRUE(WaitUntil([&] { return !r12.commands.empty(); }));
    EXPECT_EQ(r12.commands, std::vector<std::string>{"objectProperty|<DATASET/>"});
    EXPECT_TRUE(r13.commands.empty());
    EXPECT_EQ(r12.State, rsIdle);
}

TEST_F(LineProtocolTest, AStreamReachesItsRequesterOnly) {
    LogIn();
    std::vector<std::unique_ptr<Recorder>> requesters;
    for (int i = 0; i < 6; ++i) {
        requesters.push_back(std::make_unique<Recorder>());
        requesters.back()->SetConnection(&rec);
    }
    Recorder& r5 = *requesters[4];
    ASSERT_EQ(r5.RequesterId, "5");
    PluginLog plugin;
    Socket().RegisterCommandAndStreamHandlers(&PluginCommand, &plugin, &PluginStream, &plugin);
    r5.SendCommand("getDocument", "");
    ASSERT_EQ(peer.NextLine(), "5 getDocument");

    const std::string data = test::RandomBytes(1000, 5);
    // 1000 bytes are announced but only 300 come with the line and 700 in a second send, so the
    // client has to keep its place in the stream between reads and report it once, when complete.
    peer.Send("5 stream 1000 x\r\n" + data.substr(0, 300));
    peer.Send(data.substr(300));
    ASSERT_TRUE(WaitUntil([&] { return !r5.streams.empty(); }));
    EXPECT_EQ(r5.streams, std::vector<std::string>{data});
    EXPECT_EQ(r5.streamNames, std::vector<std::string>{"x"});
    for (const auto& r : requesters) {
        if (r.get() != &r5) EXPECT_TRUE(r->streams.empty() && r->commands.empty());
    }
    EXPECT_TRUE(plugin.events.empty());

    // A stream of size 0 is an answer at once; the line mode is back.
    r5.SendCommand("getEmpty", "");
    ASSERT_EQ(peer.NextLine(), "5 getEmpty");
    peer.SendLine("5 stream 0");
    ASSERT_TRUE(WaitUntil([&] { return r5.streams.size() == 2; }));
    EXPECT_EQ(r5.streams[1], "");
}

TEST_F(LineProtocolTest, PackedRepliesArriveUnpackedButMfStreamsNever) {
    rec.Options = kOptionCompressedStreams;
    LogIn();
    Recorder r;
    r.SetConnection(&rec);
    const std::string data = test::MixedBytes(5000, 3);
    THKStreams container;
    container.AddStream("1", data);
    const std::string packed = container.SaveToString();
    // If packing changed nothing, both cases below would pass without proving anything.
    ASSERT_NE(packed, data);
    struct Case {
        const char* event;
        const std::string& expected;
    };
    // Both cases send the same packed bytes and differ only in the event word: stream must arrive
    // as the 5000 bytes of data, mfStream as the packed container.
    for (const Case& c : {Case{"stream", data}, Case{"mfStream", packed}}) {
        r.streams.clear();
        r.SendCommand("getDocument", "");
        ASSERT_EQ(peer.NextLine(), "1 getDocument");
        peer.Send("1 " + std::string(c.event) + " " + std::to_string(packed.size()) + " doc\r\n" + packed);
        ASSERT_TRUE(WaitUntil([&] { return !r.streams.empty(); })) << c.event;
        EXPECT_EQ(r.streams[0], c.expected) << c.event;
    }
}

TEST_F(LineProtocolTest, AnAnswerWithoutIdReachesEachHandlerOnce) {
    Recorder first, second;
    WindowRequester window;
    PluginLog plugin;
    // Two recorders share one handler procedure while the window and the plugin have their own.
    // The greeting carries no id and so goes once to each procedure: the first recorder, the
    // window and the plugin get it, the second recorder nothing.
    first.SetConnection(&rec);
    second.SetConnection(&rec);
    window.Attach(Socket());
    Socket().RegisterCommandAndStreamHandlers(&PluginCommand, &plugin, &PluginStream, &plugin);
    Connect();  // the server greets with "connected <banner>"
    ASSERT_TRUE(WaitUntil([&] { return !plugin.events.empty(); }));
    EXPECT_EQ(first.commands, std::vector<std::string>{"connected|KxSrv4 4.0.3.0 test"});
    EXPECT_TRUE(second.commands.empty());
    ASSERT_FALSE(window.answers.empty());
    EXPECT_EQ(window.answers[0], "4|connected|KxSrv4 4.0.3.0 test");
    EXPECT_EQ(plugin.events[0], "connected|KxSrv4 4.0.3.0 test");
    // The answer to setGui has no id either: the same routing.
    ASSERT_TRUE(WaitUntil([&] { return plugin.events.size() == 2; }));
    EXPECT_EQ(window.answers.size(), 2u);
    EXPECT_EQ(first.commands.size(), 1u);  // only "connected" is for requesters
}

TEST_F(LineProtocolTest, StreamsAreSentWithTheirExactSizeOrPacked) {
    rec.Options = kOptionCompressedStreams;
    LogIn();
    WindowRequester window;
    window.Attach(Socket());
    const std::string jpeg = Jpeg(4000);
    const std::string text(6000, 'a');
    struct Case {
        const std::string& data;
        int option;
        bool packed;
    };
    // The same data goes through different options: scConditional leaves the jpeg alone but packs
    // 6000 equal letters, scAlways packs even the jpeg, scNever sends the text as it is, and
    // scAsConnection packs because the connection was opened with compressed streams.
    const Case cases[] = {
        {jpeg, scConditional, false}, {text, scConditional, true}, {jpeg, scAlways, true},
        {text, scNever, false},       {text, scAsConnection, true},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(manager.SendStream(&Socket(), c.data, "uploadDocument", "name=p.jpg", window.id, c.option),
                  srQueued);
        const auto line = peer.NextLine();
        ASSERT_TRUE(line);
        // The line holds id, command, size and parameters, for instance 1 uploadDocument 4000
        // name=p.jpg. The size counts the bytes that follow the line, packed or not, so the peer
        // reads exactly that many.
        const std::string prefix = window.id + " uploadDocument ";
        ASSERT_EQ(line->rfind(prefix, 0), 0u) << *line;
        const std::string rest = line->substr(prefix.size());
        const size_t blank = rest.find(' ');
        ASSERT_EQ(rest.substr(blank), " name=p.jpg");
        const size_t size = std::stoul(rest.substr(0, blank));
        const auto payload = peer.NextBytes(size);
        ASSERT_TRUE(payload);
        if (c.packed) {
            THKStreams unpacked;
            unpacked.LoadFromStream(*payload);
            std::string entry;
            ASSERT_TRUE(unpacked.GetStream("1", entry));
            EXPECT_EQ(entry, c.data) << "option " << c.option;
        } else {
            EXPECT_EQ(size, c.data.size()) << "option " << c.option;
            EXPECT_EQ(*payload, c.data) << "option " << c.option;
        }
        // Answers the upload, otherwise the next case's line would stay queued behind it.
        peer.SendLine(window.id + " documentUploaded");
    }
}

TEST_F(LineProtocolTest, ServerErrorsAreReportedOnceAndStillReachTheRequester) {
    LogIn();
    WindowRequester window;
    window.Attach(Socket());
    Recorder self;  // reports its failures itself
    self.SetConnection(&rec);

    manager.SendCommand(&Socket(), "deleteObject", "\"key=1,2\"", window.id);
    ASSERT_TRUE(peer.NextLine());
    // The wire carries windows-1250, so the text is converted before sending; the client must hand
    // it on as UTF-8.
    peer.SendLine(Utf8ToCp1250(window.id + " commandFail Objekt je zamčen"));
    ASSERT_TRUE(WaitUntil([&] { return !window.answers.empty(); }));
    EXPECT_EQ(window.answers, std::vector<std::string>{"3|commandFail|Objekt je zamčen"});
    ASSERT_EQ(serverErrors.size(), 1u);
    EXPECT_EQ(serverErrors[0], "2|commandFail|Objekt je zamčen|" + window.id + " deleteObject \"key=1,2\"");

    self.SendCommand("deleteObject", "");
    ASSERT_TRUE(peer.NextLine());
    peer.SendLine(self.RequesterId + " commandWarning careful");
    ASSERT_TRUE(WaitUntil([&] { return !self.commands.empty(); }));
    EXPECT_EQ(self.commands, std::vector<std::string>{"commandWarning|careful"});
    EXPECT_EQ(serverErrors.size(), 1u);

    manager.SendCommand(&Socket(), "x", "", window.id);
    ASSERT_TRUE(peer.NextLine());
    peer.SendLine(window.id + " commandFail");  // alone: kind 1, empty text
    ASSERT_TRUE(WaitUntil([&] { return window.answers.size() == 2; }));
    EXPECT_EQ(window.answers[1], "1|commandFail|");
    ASSERT_EQ(serverErrors.size(), 2u);
    // Compares the first 15 characters only: 2|commandFail|| shows the empty text, and the last
    // line sent follows it.
    EXPECT_EQ(serverErrors[1].substr(0, 15), "2|commandFail||");
}

// Three phases: before the login a requester's command is refused, during it the command is held,
// and after loggedIn the held one goes out without being sent again.
TEST_F(LineProtocolTest, TheGateHoldsCommandsUntilTheLoginIsDone) {
    Connect();
    Recorder r;
    r.SetConnection(&rec);
    EXPECT_EQ(r.SendCommand("getObjectProperty", "\"key=1,2\""), srRefused);
    EXPECT_EQ(manager.SendCommand(&Socket(), "getDBList", "", ""), srQueued);
    ASSERT_EQ(peer.NextLine(), "getDBList");
    // An empty stream is a full answer to getDBList; without it the login line would wait behind
    // the outstanding command.
    peer.SendLine("stream 0");

    rec.Alias = "DEMO";
    rec.UserName = "jan";
    rec.Password = ScrambleText("heslo");
    manager.Login(rec, false);
    EXPECT_EQ(rec.LoginState, lsLoggingIn);
    EXPECT_EQ(r.SendCommand("getObjectProperty", "\"key=1,2\""), srHeld);
    const auto login = peer.NextLine();
    ASSERT_TRUE(login);
    ASSERT_EQ(login->rfind("login ", 0), 0u);
    LetWriterRun();
    EXPECT_EQ(peer.Pending(), 0u);  // held behind the login
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\",\"isAdmin=1\"");
    ASSERT_EQ(peer.NextLine(), "1 getObjectProperty \"key=1,2\"");
    EXPECT_EQ(rec.LoginState, lsLoggedIn);
    EXPECT_TRUE(rec.IsAdmin);
    EXPECT_EQ(loggedIn, 1);
}

TEST_F(LineProtocolTest, ThePasswordNeverShowsInKeptLines) {
    LogIn();
    const std::string scrambled = ScrambleText("heslo");
    EXPECT_NE(peer.Received().find("password=" + scrambled), std::string::npos);  // the wire keeps its form
    // LogIn leaves the login as the last line sent. The kept line and the console must show the
    // mask in place of the password; the absence of one and the presence of the other are both
    // checked, so a line dropped altogether would not pass.
    EXPECT_EQ(Socket().LastCommandLine.find(scrambled), std::string::npos);
    EXPECT_NE(Socket().LastCommandLine.find(kPasswordMask), std::string::npos);
    EXPECT_EQ(ui.AllConsole().find(scrambled), std::string::npos);
    EXPECT_NE(ui.AllConsole().find("password=" + std::string(kPasswordMask)), std::string::npos);
    EXPECT_EQ(rec.LoginPassword.str(), scrambled);

    // An error right after the login reports the last line: masked.
    WindowRequester window;
    window.Attach(Socket());
    // No command was sent since the login, so the report quotes the login line.
    peer.SendLine(window.id + " commandFail x");
    ASSERT_TRUE(WaitUntil([&] { return !serverErrors.empty(); }));
    EXPECT_EQ(serverErrors[0].find(scrambled), std::string::npos);
}

TEST_F(LineProtocolTest, CredentialsAreOfferedOnlyToDatabasesOfTheirServer) {
    LogIn();  // Last credentials: jan on this server

    // Another database of the same server without stored credentials.
    TConnectionRec same;
    manager.InitRecord(same);
    same.Server = rec.Server;
    same.Port = rec.Port;
    same.Alias = "OTHER";
    ASSERT_EQ(manager.ConnectDatabase(same), 0);
    ASSERT_TRUE(WaitUntil([&] { return peer.ClientCount() == 2; }));
    ASSERT_EQ(peer.NextLine(), "setGui active");
    peer.SendLine("gui active");
    ASSERT_TRUE(WaitUntil([&] { return same.LoginState == lsLoggingIn; })) << ui.AllConsole();  // the handshake logs in
    const auto line = peer.NextLine();
    ASSERT_TRUE(line);
    EXPECT_NE(line->find("password=" + ScrambleText("heslo")), std::string::npos) << *line;
    EXPECT_TRUE(ui.loginMessages.empty());

    // A database of another server never gets them.
    ScriptedPeer other("KxSrv4 other");
    TConnectionRec foreign;
    manager.InitRecord(foreign);
    foreign.Server = "localhost";
    foreign.Port = other.PortText();
    foreign.Alias = "DEMO";
    ASSERT_EQ(manager.ConnectDatabase(foreign), 0);
    // The handshake logs in at once: without credentials of its own the
    // database asks the user (here: Cancel) and closes.
    ASSERT_TRUE(WaitUntil([&] { return !ui.loginMessages.empty(); }));
    EXPECT_EQ(foreign.LoginState, lsLoginFailed);  // the dialog was cancelled
    ASSERT_TRUE(WaitUntil([&] { return foreign.Socket->State() == wsClosed; }));
    DrainEvents();
    // One client did connect, so the missing login line is not just the result of a connection
    // that never came about.
    EXPECT_EQ(other.ClientCount(), 1);
    EXPECT_EQ(other.Received().find("login"), std::string::npos);
    EXPECT_EQ(other.Received().find(ScrambleText("heslo")), std::string::npos);
}

TEST_F(LineProtocolTest, ARefusedLoginAsksAgainAndReconnects) {
    rec.Alias = "DEMO";
    rec.UserName = "jan";
    rec.Password = ScrambleText("spatne");
    Connect();  // the handshake logs in
    auto line = peer.NextLine();
    ASSERT_TRUE(line);
    ASSERT_EQ(line->rfind("login ", 0), 0u);
    // Plays the user at the login dialog: it replaces the refused password and returns true, so
    // the client tries again with the new one.
    ui.answerLogin = [](TLoginPart& login) {
        login.Password = ScrambleText("heslo");
        return true;
    };
    peer.SendLine(Utf8ToCp1250("loginFail Neplatné jméno nebo heslo"));
    // The retry is a new connection, not a second login on the old one, so the peer counts a
    // second client and the handshake runs from the start.
    ASSERT_TRUE(WaitUntil([&] { return peer.ClientCount() == 2; }));
    EXPECT_EQ(ui.loginMessages, std::vector<std::string>{"Neplatné jméno nebo heslo"});
    ASSERT_EQ(peer.NextLine(), "setGui active");
    peer.SendLine("gui active");
    line = peer.NextLine();
    ASSERT_TRUE(line);
    EXPECT_NE(line->find("password=" + ScrambleText("heslo")), std::string::npos) << *line;
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\"");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
}

// The server closes a connection that has not logged in within its login
// time: a login dialog left open longer than that logs in on a new
// connection with what the user typed, without asking again.
TEST_F(LineProtocolTest, ALoginDialogThatOutlastsTheServersLoginTimeLogsInOnANewConnection) {
    rec.Alias = "DEMO";
    rec.UserName = "jan";
    // While the dialog is open, the server lets the connection go.
    ui.answerLogin = [this](TLoginPart& login) {
        // The callback is called by the client's own login step, so it must let events run itself,
        // through these waits, until the socket is closed; only then does it supply the password.
        // Returning false ends the script early if either wait fails.
        if (!peer.WaitForClient()) return false;
        peer.CloseClient();
        if (!WaitUntil([&] { return rec.Socket->State() == wsClosed; })) return false;
        login.Password = ScrambleText("heslo");
        return true;
    };
    ASSERT_EQ(manager.ConnectDatabase(rec), 0);  // the connection asks for the password
    ASSERT_TRUE(WaitUntil([&] { return peer.ClientCount() == 2 && peer.HasClient(); }));
    ASSERT_EQ(peer.NextLine(), "setGui active");
    peer.SendLine("gui active");
    const auto line = peer.NextLine();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->rfind("login database=DEMO,username=jan,password=" + ScrambleText("heslo"), 0), 0u) << *line;
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\"");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
    EXPECT_EQ(ui.loginMessages.size(), 1u) << "asked once";
    EXPECT_TRUE(ui.errors.empty()) << ui.errors.front();
}

// A refusal that reports a version conflict goes to an error box and the login dialog stays shut,
// unlike the refused password above, which leads to a new question and a new connection.
TEST_F(LineProtocolTest, AVersionConflictShowsItsBoxAndNoDialog) {
    rec.Alias = "DEMO";
    rec.UserName = "jan";
    rec.Password = ScrambleText("heslo");
    Connect();
    ASSERT_TRUE(peer.NextLine());
    peer.SendLine("loginFail Database version conflict: 3.5 < 4.0");
    ASSERT_TRUE(WaitUntil([&] { return !ui.errors.empty(); }));
    EXPECT_NE(ui.errors[0].find("|Database version conflict: 3.5 < 4.0"), std::string::npos);
    EXPECT_TRUE(ui.loginMessages.empty());
    EXPECT_EQ(rec.LoginState, lsLoginFailed);
}

TEST_F(LineProtocolTest, LogoutSendsOnlyLogoutAndTheServerClosesIt) {
    LogIn();
    Recorder r;
    r.SetConnection(&rec);
    int changes = 0;
    manager.OnConnectionChange = [&](TConnectionRec&) { ++changes; };
    manager.DisconnectServer(&rec);
    // While logging out the gate is closed again: the requester's command is refused rather than
    // queued, and logout is the next line the peer gets.
    EXPECT_EQ(rec.LoginState, lsLoggingOut);
    EXPECT_EQ(r.SendCommand("getObjectProperty", ""), srRefused);
    ASSERT_EQ(peer.NextLine(), "logout");
    peer.SendLine("loggedOut");
    ASSERT_TRUE(peer.WaitForClientGone());
    ASSERT_TRUE(WaitUntil([&] { return changes > 0; }));
    EXPECT_EQ(rec.LoginState, lsNotLoggedIn);
    EXPECT_EQ(Socket().State(), wsClosed);
}

TEST_F(LineProtocolTest, AnOlderServerIsAskedForTheDatabaseVersion) {
    Connect();
    rec.Alias = "DEMO";
    rec.UserName = "jan";
    rec.Password = ScrambleText("heslo");
    manager.Login(rec, false);
    ASSERT_TRUE(peer.NextLine());
    // No parameters, hence no dbVersion: the client has to ask for it with a command of its own,
    // which carries no id.
    peer.SendLine("loggedIn");
    ASSERT_EQ(peer.NextLine(), "sqlSelect select DBVERSION from dbversion");
    const std::string dataset =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R><DBVERSION type=\"string\">3.5.1.0"
        "</DBVERSION></R></DATASET>";
    peer.Send("stream " + std::to_string(dataset.size()) + "\r\n" + dataset);
    ASSERT_TRUE(WaitUntil([&] { return loggedIn == 1; }));
    EXPECT_EQ(rec.DbVersionText.str(), "3.5.1.0");
    EXPECT_EQ(rec.DbVersion.a, 3);
    EXPECT_FALSE(Socket().DbVersionQuery);
}

TEST_F(LineProtocolTest, QueryBreakIsNotWaitedFor) {
    LogIn();
    // Neither command gets an answer here. By the rule of one outstanding line getDateTime would
    // stay queued; it goes out because cxQueryBreak does not occupy the connection.
    manager.SendCommand(&Socket(), "cxQueryBreak", "", "");
    manager.SendCommand(&Socket(), "getDateTime", "", "3");
    ASSERT_EQ(peer.NextLine(), "cxQueryBreak");
    ASSERT_EQ(peer.NextLine(), "3 getDateTime");
}

TEST_F(LineProtocolTest, TheHandshakeAsksRemoteServersForUpdates) {
    rec.Options = kOptionCompressedStreams;
    manager.LastCheck = "2024-05-06 07:08:09";
    manager.ClientFileVersion = "4.0.3.0";
    manager.ClientFileDate = "6.5.2024";
    std::vector<std::string> updates;
    manager.OnVersionsChecked = [&](TConnectionRec&, const std::string& stream) { updates.push_back(stream); };
    ASSERT_EQ(manager.ConnectDatabase(rec), 0);
    ASSERT_TRUE(peer.WaitForClient());
    ASSERT_EQ(peer.NextLine(), "setCompressedStreams active");
    peer.SendLine("compressedStreams active");
    ASSERT_EQ(peer.NextLine(), "setGui active");
    peer.SendLine("gui active");
    ASSERT_EQ(peer.NextLine(), "checkVersions \"sml_lu=2024-05-06 07:08:09\",cli_ver=\"4.0.3.0\",cli_dt=\"6.5.2024\"");
    THKStreams container;
    container.AddStream("1", "<UPDATES/>");
    const std::string packed = container.SaveToString();
    peer.Send("stream " + std::to_string(packed.size()) + " updates\r\n" + packed);
    ASSERT_TRUE(WaitUntil([&] { return !updates.empty(); }));
    EXPECT_EQ(updates[0], "<UPDATES/>");

    // The main window goes on with the database list.
    manager.CheckDBList = true;
    manager.AfterHandshake(Socket());
    ASSERT_EQ(peer.NextLine(), "getDBList");
    const std::string list = "<CONNECTIONS/>";
    peer.Send("stream " + std::to_string(list.size()) + " dblist\r\n" + list);
    ASSERT_TRUE(WaitUntil([&] { return !ui.lists.empty(); }));
    EXPECT_EQ(ui.lists[0], list);
}

TEST_F(LineProtocolTest, ALocalServerIsNotAskedForUpdates) {
    rec.Server = "localhost";
    manager.OnVersionsChecked = [](TConnectionRec&, const std::string&) {};
    manager.CheckDBList = true;
    ASSERT_EQ(manager.ConnectDatabase(rec), 0);
    ASSERT_TRUE(peer.WaitForClient());
    ASSERT_EQ(peer.NextLine(), "setGui active");
    peer.SendLine("gui active");
    ASSERT_EQ(peer.NextLine(), "getDBList");
}

TEST_F(LineProtocolTest, AFailedConnectIsReported) {
    int changes = 0;
    manager.OnConnectionChange = [&](TConnectionRec&) { ++changes; };
    {
        ScriptedPeer gone;  // nobody listens on its port any more
        rec.Port = gone.PortText();
    }
    // Returns 0 although the connect will fail: the call only starts it, and the failure comes
    // later through the event loop.
    ASSERT_EQ(manager.ConnectDatabase(rec), 0);
    EXPECT_TRUE(ConnectionBusy(&Socket()));
    ASSERT_TRUE(WaitUntil([&] { return changes > 0; }));
    EXPECT_EQ(rec.LoginState, lsLoginFailed);
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find("#10061"), std::string::npos) << ui.errors[0];
    EXPECT_FALSE(ConnectionBusy(&Socket()));
    // The description is given once, in the box and in each console line.
    EXPECT_EQ(ui.errors[0].substr(ui.errors[0].find('|')), "|#10061: Connection refused") << ui.errors[0];
    // Counts the console lines that carry the description, so the loop cannot pass by finding
    // none; a second mention within one line fails.
    int mentioned = 0;
    for (const std::string& line : ui.console) {
        const size_t first = line.find("Connection refused");
        if (first == std::string::npos) continue;
        ++mentioned;
        EXPECT_EQ(line.find("Connection refused", first + 1), std::string::npos) << line;
    }
    EXPECT_GT(mentioned, 0) << ui.AllConsole();
}

// Lines cross the wire in windows-1250 both ways; the texts inside are UTF-8.
TEST_F(LineProtocolTest, LinesTravelInWindows1250) {
    LogIn();
    WindowRequester window;
    window.Attach(Socket());
    const size_t before = peer.Received().size();
    manager.SendCommand(&Socket(), "newObject", "name=Příliš žluťoučký kůň,note=日本", window.id);
    ASSERT_TRUE(peer.NextLine());
    // One byte per character; what windows-1250 lacks is '?'.
    EXPECT_EQ(peer.Received().substr(before),
              window.id + " newObject name=P\xF8\xEDli\x9A \x9Elu\x9Do\x75\xE8k\xFD k\xF9\xF2,note=??\r\n");
    // Unassigned bytes read as U+FFFD and break nothing.
    peer.SendLine(window.id + " objectFullName \x8Elu\x9Dou\xE8k\xFD \x81\x83\x88\x90\x98 \x80");
    ASSERT_TRUE(WaitUntil([&] { return !window.answers.empty(); }));
    EXPECT_EQ(window.answers[0], "4|objectFullName|Žluťoučký \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD €");
    manager.SendCommand(&Socket(), "getX", "", window.id);
    ASSERT_EQ(peer.NextLine(), window.id + " getX");
}

// The line bound holds for every line: also one whose end arrives in the
// same read as the line; a line at the bound is delivered.
struct LineBoundCase {
    // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters
    // and digits.
    const char* what;
    int overBound;  // the line's length less the bound
    bool withEnd;   // its CR LF sent with it
};

class LineBoundTest : public LineProtocolTest, public ::testing::WithParamInterface<LineBoundCase> {};

TEST_P(LineBoundTest, ALineOverTheBoundClosesTheConnection) {
    const LineBoundCase& c = GetParam();
    constexpr size_t kBound = 100;
    LogIn();
    WindowRequester window;
    window.Attach(Socket());
    Socket().MaxLineLength = kBound;
    manager.SendCommand(&Socket(), "getX", "", window.id);
    ASSERT_TRUE(peer.NextLine());
    const std::string head = window.id + " a ";
    // Fills the line up to its wanted length, CR LF not counted. With a one-digit id the head is 4
    // characters, so at the bound 96 letters follow for a line of 100, and one over takes 97.
    const std::string text(kBound + c.overBound - head.size(), 'x');
    peer.Send(head + text + (c.withEnd ? "\r\n" : ""));
    if (c.overBound <= 0) {
        ASSERT_TRUE(WaitUntil([&] { return !window.answers.empty(); }));
        EXPECT_EQ(window.answers[0], "4|a|" + text);
        EXPECT_EQ(Socket().State(), wsConnected);
        return;
    }
    // A line over the bound is not delivered, not even in part: the window gets no answer, the
    // console names the reason and the socket closes.
    ASSERT_TRUE(WaitUntil([&] { return Socket().State() == wsClosed; }));
    EXPECT_TRUE(window.answers.empty());
    EXPECT_NE(ui.AllConsole().find("Received line too long"), std::string::npos) << ui.AllConsole();
}

// The last case sends no CR LF, so the client must give up on the unfinished line instead of
// waiting for its end.
INSTANTIATE_TEST_SUITE_P(Lines, LineBoundTest,
                         ::testing::Values(LineBoundCase{"AtTheBound", 0, true},
                                           LineBoundCase{"OverTheBoundWithItsEnd", 1, true},
                                           LineBoundCase{"FarOverTheBoundWithItsEnd", 5000, true},
                                           LineBoundCase{"OverTheBoundEndStillToCome", 1, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LineProtocolTest, MalformedAnswersLoseNothing) {
    LogIn();
    WindowRequester window;
    window.Attach(Socket());
    manager.SendCommand(&Socket(), "getX", "", window.id);
    ASSERT_TRUE(peer.NextLine());
    // An announcement that is no number, a negative size, a bare event and
    // blank lines: answers of their own, nothing read as stream bytes.
    peer.Send(window.id + " stream abc\r\n\r\n   \r\n" + window.id + " stream -5 y\r\nstream\r\n" + window.id +
              " objectProperty ok\r\n");
    // Waits for the well-formed answer that closes the batch, since the malformed lines before it
    // may give answers too.
    ASSERT_TRUE(WaitUntil([&] { return !window.answers.empty() && window.answers.back() == "4|objectProperty|ok"; }));
    // Neither abc nor -5 is taken as a stream size; had it been, the client would now be reading
    // the following lines as data.
    EXPECT_TRUE(Socket().LineMode);
    EXPECT_EQ(Socket().State(), wsConnected);
    // A line that is not valid text or a command line cannot inject lines.
    EXPECT_EQ(manager.SendCommand(&Socket(), "getX", "a=1\r\nlogin x", "1"), srRefused);
    // A blank parts the fields of a line, so one inside the command or the id would shift the
    // fields after it.
    EXPECT_EQ(manager.SendCommand(&Socket(), "get X", "", "1"), srRefused);
    EXPECT_EQ(manager.SendCommand(&Socket(), "getX", "", "1 2"), srRefused);
}

TEST_F(LineProtocolTest, PluginsSendAndListenThroughTheHostProcedures) {
    LogIn();
    PluginLog plugin;
    std::string id = "unchanged";
    TCP_RegisterProcessCommandAndStream(id, &Socket(), &PluginCommand, &plugin, &PluginStream, &plugin);
    EXPECT_EQ(id, "unchanged");  // without a connections window nothing happens
    TCP_SendCommand(&Socket(), "getVersion", "", "1");
    EXPECT_EQ(manager.QueuedCount(), 0u);

    // The host procedures take no manager as an argument and find it through this global setting,
    // which the test clears again at the end so that it does not point at a destroyed manager.
    SetConnectionsManager(&manager);
    TCP_RegisterProcessCommandAndStream(id, &Socket(), &PluginCommand, &plugin, &PluginStream, &plugin);
    ASSERT_NE(id, "unchanged");
    TCP_SendCommand(&Socket(), "getVersion", "", id);
    ASSERT_EQ(peer.NextLine(), id + " getVersion");
    peer.SendLine(id + " version 4.0.3.0");
    ASSERT_TRUE(WaitUntil([&] { return !plugin.events.empty(); }));
    EXPECT_EQ(plugin.events, std::vector<std::string>{"version|4.0.3.0"});
    TCP_UnregisterProcessCommandAndStream(&Socket(), &PluginCommand, &plugin, &PluginStream, &plugin, id);
    EXPECT_TRUE(Socket().PluginHandlers.empty());
    LogIFMActivity("TfrmUFDForm", "getObjectForm", "ok");
    EXPECT_NE(ui.console.back().find("] TfrmUFDForm getObjectForm> ok"), std::string::npos);
    SetConnectionsManager(nullptr);
}

}  // namespace
}  // namespace kx
