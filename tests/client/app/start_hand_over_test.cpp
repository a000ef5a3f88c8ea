// The start of the client: which command lines look for a running client,
// the text they hand over, the channel's framing and answers, the running
// client's side, the start command of a new client and close to tray.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLocalSocket>

#include <atomic>
#include <thread>

#include "client/core/net/command_channel.h"
#include "client/app/hand_over.h"
#include "client/app/start_args.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/main_form_tray.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"
#include "sender_thread.h"

namespace kx {
namespace {

using TArgs = std::vector<std::string>;

// Each argument is followed by one blank in the text, so a text that is not empty ends in a blank;
// a /C or -C switch in either case is left out. A search needs such a switch with an argument
// after it, or CloseToTray; /NW stops it only while CloseToTray is off.
TEST(StartHandOverArgs, SearchRuleAndHandedOverText) {
    struct TCase {
        TArgs Args;
        bool CloseToTray;
        bool Search;
        std::string Text;
    };
    // With "/NW", "/C", "system.showOptions" the /C drops out and the other two give "/NW
    // system.showOptions ". "/Cx" is no command switch: it stays in the text and starts no search.
    const std::vector<TCase> cases = {
        {{}, false, false, ""},
        {{}, true, true, ""},
        {{"/C"}, false, false, ""},
        {{"/C", "desktop.Office"}, false, true, "desktop.Office "},
        {{"-c", "x"}, false, true, "x "},
        {{"/NW", "/C", "system.showOptions"}, false, false, "/NW system.showOptions "},
        {{"-nw", "-C", "x"}, false, false, "-nw x "},
        {{"/NW", "/C", "system.showOptions"}, true, true, "/NW system.showOptions "},
        {{"/Cx", "y"}, false, false, "/Cx y "},
        {{"a", "b"}, false, false, "a b "},
        {{"-C", "x", "/c", "y"}, false, true, "x y "},
    };
    for (const TCase& c : cases) {
        const std::string line = ::testing::PrintToString(c.Args) + (c.CloseToTray ? " tray" : "");
        EXPECT_EQ(ShouldSearchRunningClient(c.Args, c.CloseToTray), c.Search) << line;
        EXPECT_EQ(HandOverText(c.Args), c.Text) << line;
    }
}

// Takes apart what HandOverText joins; the blank at the end does not reach Params. A /NW at the
// front of the text therefore lands in Command, and the real command in Params.
TEST(StartHandOverArgs, TheRunningClientSplitsAtTheFirstBlank) {
    struct TCase {
        std::string Text, Command, Params;
    };
    const std::vector<TCase> cases = {
        {"desktop.Office ", "desktop.Office", ""},
        {"system.loginDatabase server=a:1;dbalias=B ", "system.loginDatabase", "server=a:1;dbalias=B"},
        {"/NW system.showOptions ", "/NW", "system.showOptions"},
        {"x", "x", ""},
        {"", "", ""},
    };
    for (const TCase& c : cases) {
        const TRemoteCommand remote = SplitRemoteCommand(c.Text);
        EXPECT_EQ(remote.Command, c.Command) << c.Text;
        EXPECT_EQ(remote.Params, c.Params) << c.Text;
    }
}

// The length is passed on, so zero bytes inside a piece survive; a plain C string would end at the
// first one.
QByteArray Bytes(std::string_view text) { return QByteArray(text.data(), static_cast<qsizetype>(text.size())); }

// A command request is the letter C, four length bytes with the highest first, then the text; a
// restore is the single letter R. The reader must keep what it has between calls of Feed, since a
// cut may fall inside the length.
TEST(StartHandOverReader, RequestsArriveInAnyPieces) {
    using R = TChannelRequestReader;
    const std::string full(kHandOverMaxText, 'x');
    const QByteArray tooLong = CommandRequest(full + "x");
    struct TCase {
        std::vector<QByteArray> Pieces;
        R::TState State;
        std::string Text;
    };
    // The fourth case joins to C, 00 00 00 02, "ab": length 2, complete with the "b".
    // CommandRequest("abc").left(7) holds the five leading bytes and two of three letters, so it
    // still needs more. The five bytes of tooLong are refused on the length alone.
    const std::vector<TCase> cases = {
        {{"R"}, R::Restore, ""},
        {{CommandRequest("ab")}, R::Command, "ab"},
        {{CommandRequest("")}, R::Command, ""},  // accepted; runs nothing
        {{Bytes({"C\0\0", 3}), Bytes({"\0\x02", 2}), "a", "b"}, R::Command, "ab"},
        {{Bytes({"C\0\0", 3})}, R::NeedMore, ""},
        {{CommandRequest("abc").left(7)}, R::NeedMore, ""},
        {{CommandRequest(full)}, R::Command, full},
        {{tooLong.left(5)}, R::Refused, ""},
        {{"X"}, R::Refused, ""},
        {{CommandRequest("a") + "trailing"}, R::Command, "a"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        R reader;
        R::TState state = R::NeedMore;
        // Only the state after the last piece is kept and compared.
        for (const QByteArray& piece : cases[i].Pieces) state = reader.Feed(piece);
        EXPECT_EQ(state, cases[i].State) << "case " << i;
        if (state == R::Command) EXPECT_EQ(reader.Text(), cases[i].Text) << "case " << i;
    }
}

class StartHandOverChannel : public ::testing::Test {
protected:
    void SetUp() override {
        channel.OnRestore = [this] { log.push_back("R"); };
        channel.OnCommand = [this](const std::string& text) { log.push_back("C:" + text); };
        ASSERT_TRUE(channel.Listen(path));
    }

    // Sends raw bytes in pieces, each after this thread has served the one
    // before; the answer byte, empty when none came.
    std::string SendPieces(const std::vector<QByteArray>& pieces, std::vector<std::string>* logAfterPiece = nullptr) {
        // The two counters keep the threads in step: the sender raises sent after a piece and
        // spins until served has caught up, so that two pieces cannot reach the channel as one.
        std::atomic<int> sent = 0, served = 0;
        std::atomic<bool> done = false;
        std::string answer;
        std::thread sender([&] {
            QLocalSocket socket;
            socket.connectToServer(QString::fromStdString(path));
            if (socket.waitForConnected(5000)) {
                for (const QByteArray& piece : pieces) {
                    socket.write(piece);
                    socket.waitForBytesWritten(5000);
                    ++sent;
                    while (served < sent && !done) std::this_thread::yield();
                }
                // waitForReadyRead waits for new data, so an answer that is already in the
                // socket's buffer has to be looked for first.
                if (socket.bytesAvailable() > 0 || socket.waitForReadyRead(5000))
                    answer = socket.readAll().toStdString();
            }
            // Also reached when the connection failed; the answer is then empty and the loop below
            // ends.
            done = true;
        });
        while (!done) {
            test::WaitUntil([&] { return sent > served || done; }, 10000);
            if (done) break;
            test::DrainEvents();
            // What ran before the last piece was there.
            if (logAfterPiece && sent < static_cast<int>(pieces.size()))
                logAfterPiece->insert(logAfterPiece->end(), log.begin(), log.end());
            // Lets the sender write its next piece, so it comes after the copy of the log.
            ++served;
        }
        // answer is a plain string written by the sender; it may be read only after the join.
        sender.join();
        // The answer can arrive before the command has run, so events still waiting are served
        // before the caller looks at the log.
        test::DrainEvents();
        return answer;
    }

    // The folder comes first because path is built from it, and because members are destroyed in
    // reverse order: the channel goes before its folder.
    test::TempDir dir;
    const std::string path = (dir.path() / "OMS_command").string();
    TCommandChannel channel;
    std::vector<std::string> log;
};

// The command waits inside OnCommand for the sender to report its answer. Were the answer sent
// only after the command, the wait would run out after 10 seconds and answeredFirst would stay
// false.
TEST_F(StartHandOverChannel, AnAcceptedCommandIsAnsweredBeforeItRuns) {
    std::atomic<bool> answered = false;
    bool answeredFirst = false;
    channel.OnCommand = [&](const std::string& text) {
        log.push_back("C:" + text);
        // The sender holds its answer while the command has not ended.
        answeredFirst = test::WaitUntil([&] { return answered.load(); }, 10000);
    };
    EXPECT_TRUE(test::FromOtherThread([&] {
        const bool ok = TCommandChannel::HandOverCommand("desktop.Office ", path);
        answered = ok;
        return ok;
    }));
    ASSERT_TRUE(test::WaitUntil([&] { return !log.empty(); }));
    EXPECT_TRUE(answeredFirst);
    EXPECT_EQ(log, std::vector<std::string>{"C:desktop.Office "});
    // A second request shows that the channel still serves after a command that ran an event loop
    // of its own.
    EXPECT_TRUE(test::FromOtherThread([&] { return TCommandChannel::SendRestore(path); }));
    ASSERT_TRUE(test::WaitUntil([&] { return log.size() == 2; }));
    EXPECT_EQ(log[1], "R");
}

// The request has 20 bytes, five in front and 15 of text. The cuts leave two length bytes in the
// first piece, the other two with "desk" in the second, and "top.Office " in the last.
TEST_F(StartHandOverChannel, ACommandSplitOverSeveralWritesIsReadWhole) {
    const QByteArray request = CommandRequest("desktop.Office ");
    std::vector<std::string> early;
    EXPECT_EQ(SendPieces({request.left(3), request.mid(3, 6), request.mid(9)}, &early), "1");
    EXPECT_TRUE(early.empty()) << early[0];
    EXPECT_EQ(log, std::vector<std::string>{"C:desktop.Office "});
}

TEST_F(StartHandOverChannel, TextsAboveTheLimitAreAnswered0) {
    const std::string text(kHandOverMaxText + 1, 'x');
    // Announced by a sender of another kind: refused before the text is read.
    EXPECT_EQ(SendPieces({CommandRequest(text).left(5)}), "0");
    EXPECT_EQ(SendPieces({"?"}), "0");
    // Our own sender does not send it at all; the limit itself passes.
    EXPECT_FALSE(test::FromOtherThread([&] { return TCommandChannel::HandOverCommand(text, path); }));
    // The sender's side turns down an empty text, although the reader accepts a command of length
    // zero.
    EXPECT_FALSE(test::FromOtherThread([&] { return TCommandChannel::HandOverCommand("", path); }));
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(test::FromOtherThread([&] { return TCommandChannel::HandOverCommand(text.substr(1), path); }));
    ASSERT_TRUE(test::WaitUntil([&] { return !log.empty(); }));
    // The entry is the longest text allowed plus the two characters of "C:"; substr(1) took off
    // the one character too many.
    EXPECT_EQ(log[0].size(), kHandOverMaxText + 2);
}

TEST_F(StartHandOverChannel, AClosingClientAnswers0AndRunsNothing) {
    channel.Refusing = [] { return true; };
    EXPECT_FALSE(test::FromOtherThread([&] { return TCommandChannel::HandOverCommand("desktop.Office ", path); }));
    EXPECT_FALSE(test::FromOtherThread([&] { return TCommandChannel::SendRestore(path); }));
    // A callback that was wrongly queued would run here, before the log is checked.
    test::DrainEvents();
    EXPECT_TRUE(log.empty());
}

// The main window offscreen (no tray there: the window is minimised in its place).
class StartHandOverMain : public ::testing::Test {
protected:
    // The configuration is shared by the whole test program, so CloseToTray is set here and put
    // back in TearDown. The boxes are replaced by functions that return at once, since nobody
    // would answer them, and RunStartCommand only records its arguments.
    void SetUp() override {
        InitClientFolders();
        KartexConf().CloseToTray = false;
        main = std::make_unique<TfrmMain>(TArgs{"/C", "desktop.Office"});
        main->MessageBox = [](const std::string&, const std::string&, int, const std::string&) { return 1; };
        main->ExceptionBox = [](const std::string&, const std::string&) {};
        main->Hooks.RunStartCommand = [this](const TArgs& args) {
            started.push_back(args);
            return startResult;
        };
        tray = new TMainTray(*main);
    }

    // The window goes first, while started and startResult, which its hook uses through this,
    // still exist.
    void TearDown() override {
        main.reset();
        KartexConf().CloseToTray = false;
    }

    test::TestFolderRoots roots;
    std::unique_ptr<TfrmMain> main;
    TMainTray* tray = nullptr;
    std::vector<TArgs> started;
    bool startResult = true;
};

// The handed-over text passes through the channel, ServeHandOver and the executor to a stub in
// place of the script engine. Once the window is closing, the same text is refused and the stub is
// not called again.
TEST_F(StartHandOverMain, HandedOverCommandsRunThroughTheExecutorUntilClosing) {
    // A script command shows what the executor made of the handed-over text.
    std::vector<std::vector<std::string>> ran;
    main->Executor().Services.ExecuteScriptMethod = [&](const std::string& script, const std::string& method,
                                                        const StringList& values) {
        std::vector<std::string> call{script, method};
        call.insert(call.end(), values.begin(), values.end());
        ran.push_back(call);
    };
    // A local of the test, so it is gone before TearDown destroys the window it serves.
    TCommandChannel channel;
    ServeHandOver(channel, *main, *tray);
    const std::string path = (roots.root() / "OMS_command").string();
    ASSERT_TRUE(channel.Listen(path));
    const std::string text = "script.Unit.Run server=localhost:4050;dbalias=BAR ";
    EXPECT_TRUE(test::FromOtherThread([&] { return TCommandChannel::HandOverCommand(text, path); }));
    ASSERT_TRUE(test::WaitUntil([&] { return !ran.empty(); }));
    // "script.Unit.Run" becomes script "unit" in lower case and method "Run" as written; of the
    // parameters only the values arrive, in their order.
    EXPECT_EQ(ran[0], (std::vector<std::string>{"unit", "Run", "localhost:4050", "BAR"}));
    EXPECT_TRUE(started.empty()) << "a handed-over command is not the program's start command";

    main->close();  // without CloseToTray the window closes for good
    EXPECT_TRUE(main->Closing());
    EXPECT_FALSE(test::FromOtherThread([&] { return TCommandChannel::HandOverCommand(text, path); }));
    test::DrainEvents();
    EXPECT_EQ(ran.size(), 1u);
}

// RunStartCommand's result decides what follows: after true the timer does not wait with tag 2,
// after false it does.
TEST_F(StartHandOverMain, ANewClientRunsItsCommandLineFromTheOneShotTimer) {
    for (const bool ran : {true, false}) {
        started.clear();
        startResult = ran;
        // Stops a wait that may still be pending, so that the timer checked below is the one
        // AfterStart sets.
        main->TimerWait.stop();
        main->AfterStart();
        // Deferred, not run within the start step.
        EXPECT_TRUE(started.empty());
        // The tag tells the shared timer what to do when it fires; 7 leads to the start command.
        EXPECT_EQ(main->TimerWaitTag, 7);
        ASSERT_TRUE(test::WaitUntil([&] { return !started.empty(); }));
        EXPECT_EQ(started[0], (TArgs{"/C", "desktop.Office"}));
        // Without a start command the databases marked for login connect next.
        EXPECT_EQ(main->TimerWait.isActive() && main->TimerWaitTag == 2, !ran) << ran;
    }
}

TEST_F(StartHandOverMain, CloseToTrayHidesTheWindowUntilRestoredOrClosedFromTheTray) {
    // The option's action turns the option on and stores it.
    tray->acCloseToTrayOption->trigger();
    EXPECT_TRUE(KartexConf().CloseToTray);
    EXPECT_TRUE(tray->acCloseToTrayOption->isChecked());
    EXPECT_NE(test::ReadFile(GetProductIniFileName()).find("CloseToTray=1"), std::string::npos);
    main->show();
    // A false result means that the close was turned down: the window still exists, and Closing
    // stays false.
    EXPECT_FALSE(main->close());
    EXPECT_TRUE(tray->InTray());
    EXPECT_TRUE(tray->TrayIconShown());
    EXPECT_TRUE(main->isMinimized());
    EXPECT_FALSE(main->Closing());
    EXPECT_FALSE(tray->acCloseToTrayOption->isEnabled());

    tray->WMRestoreFromTray();
    EXPECT_FALSE(tray->InTray());
    EXPECT_FALSE(main->isMinimized());
    EXPECT_TRUE(tray->acCloseToTrayOption->isEnabled());
    // A restore request without the tray does nothing.
    tray->WMRestoreFromTray();
    EXPECT_FALSE(tray->InTray());

    EXPECT_FALSE(main->close());
    // Closing from the tray's menu ends the client although CloseToTray is still on, where
    // main->close() just before only hid it.
    tray->miCloseApplicationClick();
    EXPECT_TRUE(main->Closing());
    EXPECT_FALSE(tray->InTray());
}

// Swallows the application's quit after the tray has seen it, so that the
// test program goes on.
class TQuitSwallower : public QObject {
protected:
    // Returning true ends the delivery of the event. Qt asks the filter installed last first, so
    // the tray has had its turn by then.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return event->type() == QEvent::Quit && watched == qApp;
    }
};

// With CloseToTray on, a first close would only hide the window. A Quit event seen beforehand
// changes that: InTray is already true when close() comes, and the close goes through.
TEST(StartHandOverSession, TheEndOfTheSessionClosesAlsoWithCloseToTray) {
    test::TestFolderRoots roots;
    InitClientFolders();
    TQuitSwallower swallower;
    qApp->installEventFilter(&swallower);  // before the tray's: asked after it
    KartexConf().CloseToTray = true;
    {
        // The block destroys the window and its tray while the swallower is still installed.
        TfrmMain main;
        main.MessageBox = [](const std::string&, const std::string&, int, const std::string&) { return 1; };
        auto* tray = new TMainTray(main);
        main.show();
        QEvent quit(QEvent::Quit);
        // sendEvent delivers at once, so the event may live on the stack and its effect can be
        // checked on the next line.
        QCoreApplication::sendEvent(qApp, &quit);
        EXPECT_TRUE(tray->InTray());
        EXPECT_TRUE(main.close());
        EXPECT_TRUE(main.Closing());
    }
    qApp->removeEventFilter(&swallower);
    KartexConf().CloseToTray = false;
}

}  // namespace
}  // namespace kx
