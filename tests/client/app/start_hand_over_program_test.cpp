// The real client program started twice for one user (offscreen, folders of
// its own): the later start hands its command line over and ends without a
// window, or starts a client of its own. A client of this test program, or a
// real one, is the running side.
#include <gtest/gtest.h>

#include "client/core/net/command_channel.h"
#include "client/app/hand_over.h"
#include "support/folder_roots.h"
#include "support/qt/client_program.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"
#include "sender_thread.h"

namespace kx {
namespace {

using TArgs = std::vector<std::string>;

class StartHandOverProgram : public ::testing::Test {
protected:
    void SetCloseToTray(bool on) {
        const std::string ini = std::string("[Client]\r\nCloseToTray=") + (on ? "1" : "0") + "\r\n";
        test::WriteFile(roots.user() / "Bin/Product.ini", ini);
    }

    // Whether a restore request is accepted by a client other than ours.
    bool AnotherClientAnswers() {
        const size_t before = log.size();
        const bool accepted = test::FromOtherThread([] { return TCommandChannel::SendRestore(); });
        test::DrainEvents();
        return accepted && log.size() == before;
    }

    void ListenHere(bool refusing = false) {
        channel.Refusing = [refusing] { return refusing; };
        channel.OnRestore = [this] { log.push_back("R"); };
        channel.OnCommand = [this](const std::string& text) { log.push_back("C:" + text); };
        ASSERT_TRUE(channel.Listen());
    }

    test::TestFolderRoots roots;
    TCommandChannel channel;
    std::vector<std::string> log;
    // Declared after the channel: its processes end before the channel closes.
    test::TClientProgram program{roots.root()};
};

TEST_F(StartHandOverProgram, ALaterStartHandsOverToTheRunningClientAndEnds) {
    struct TCase {
        TArgs Args;
        bool CloseToTray;
        std::vector<std::string> Received;
    };
    const std::vector<TCase> cases = {
        {{"/C", "desktop.Office"}, false, {"C:desktop.Office "}},
        {{"/NW", "/C", "system.showOptions"}, true, {"R", "C:/NW system.showOptions "}},
        {{}, true, {"R"}},
        {{"-c", "system.loginDatabase", "server=localhost:4050;dbalias=BAR"}, false,
         {"C:system.loginDatabase server=localhost:4050;dbalias=BAR "}},
    };
    ListenHere();
    for (const TCase& c : cases) {
        log.clear();
        SetCloseToTray(c.CloseToTray);
        QProcess& later = program.Start(c.Args);
        EXPECT_EQ(program.ExitCode(later), 0) << ::testing::PrintToString(c.Args);
        ASSERT_TRUE(test::WaitUntil([&] { return log.size() >= c.Received.size(); }));
        EXPECT_EQ(log, c.Received);
    }
}

TEST_F(StartHandOverProgram, ARefusedHandOverWarnsAndEndsWith1) {
    ListenHere(true);
    SetCloseToTray(false);
    QProcess& later = program.Start({"/C", "desktop.Office"});
    const std::string warning = kHandOverFailed;
    ASSERT_TRUE(test::WaitUntil(
        [&] { return later.readAllStandardError().toStdString().find(warning) != std::string::npos; }, 15000));
    // The warning box stays until it is answered; a signal answers it.
    EXPECT_EQ(program.Terminate(later), 1);
    EXPECT_TRUE(log.empty());
}

TEST_F(StartHandOverProgram, WithNWOrWithoutAClientTheStartRunsAClientOfItsOwn) {
    struct TCase {
        TArgs Args;
        bool ClientHere;
    };
    const std::vector<TCase> cases = {
        // Not searched: a client of its own, although one runs.
        {{"/NW", "/C", "system.showOptions"}, true},
        // Searched, no client found.
        {{"/C", "desktop.Office"}, false},
    };
    SetCloseToTray(false);
    for (const TCase& c : cases) {
        if (c.ClientHere) ListenHere();
        QProcess& started = program.Start(c.Args);
        // Its own client listens in our place.
        ASSERT_TRUE(test::WaitUntil([&] { return AnotherClientAnswers(); }, 60000)) << ::testing::PrintToString(c.Args);
        EXPECT_EQ(program.Terminate(started), 0);
        for (const std::string& entry : log) EXPECT_EQ(entry, "R");  // only our own probes
    }
}

TEST_F(StartHandOverProgram, BetweenTwoRealClientsAndSigtermEndsAlsoWithCloseToTray) {
    SetCloseToTray(true);
    QProcess& first = program.Start({});
    ASSERT_TRUE(test::WaitUntil([&] { return AnotherClientAnswers(); }, 60000));
    QProcess& command = program.Start({"/C", "desktop.Office"});
    EXPECT_EQ(program.ExitCode(command), 0);
    QProcess& restore = program.Start({});
    EXPECT_EQ(program.ExitCode(restore), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The window goes to the tray on a close, but a signal ends the program.
    EXPECT_EQ(program.Terminate(first), 0);
}

}  // namespace
}  // namespace kx
