// The real client program started twice for one user (offscreen, folders of
// its own): the later start hands its command line over and ends without a
// window, or starts a client of its own. A client of this test program, or a
// real one, is the running side.
#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>

#include "client/app/command_channel.h"
#include "client/app/hand_over.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"
#include "sender_thread.h"

namespace kx {
namespace {

using TArgs = std::vector<std::string>;

class StartHandOverProgram : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(roots.root() / "run");
        std::filesystem::permissions(roots.root() / "run", std::filesystem::perms::owner_all);
    }

    void TearDown() override {
        for (auto& process : processes_)
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(10000);
            }
    }

    void SetCloseToTray(bool on) {
        const std::string ini = std::string("[Client]\r\nCloseToTray=") + (on ? "1" : "0") + "\r\n";
        test::WriteFile(roots.user() / "Bin/Product.ini", ini);
    }

    QProcess& Start(const TArgs& args) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KX_USER_DIR", QString::fromStdString(roots.user().string()));
        env.insert("KX_COMMON_DIR", QString::fromStdString(roots.common().string()));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString((roots.root() / "run").string()));
        env.insert("HOME", QString::fromStdString(roots.root().string()));
        env.remove("KX_PROGRAM_DIR");
        process->setProcessEnvironment(env);
        QStringList list;
        for (const std::string& arg : args) list << QString::fromStdString(arg);
        process->start(KX_KARTEX4, list);
        EXPECT_TRUE(process->waitForStarted(10000));
        processes_.push_back(std::move(process));
        return *processes_.back();
    }

    // The exit code, or -1 when it did not end in time.
    static int ExitCode(QProcess& process, int timeoutMs = 15000) {
        if (!test::WaitUntil([&] { return process.state() == QProcess::NotRunning; }, timeoutMs)) return -1;
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    static int Terminate(QProcess& process) {
        process.terminate();
        return ExitCode(process, 30000);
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

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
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
        QProcess& later = Start(c.Args);
        EXPECT_EQ(ExitCode(later), 0) << ::testing::PrintToString(c.Args);
        ASSERT_TRUE(test::WaitUntil([&] { return log.size() >= c.Received.size(); }));
        EXPECT_EQ(log, c.Received);
    }
}

TEST_F(StartHandOverProgram, ARefusedHandOverWarnsAndEndsWith1) {
    ListenHere(true);
    SetCloseToTray(false);
    QProcess& later = Start({"/C", "desktop.Office"});
    const std::string warning = kHandOverFailed;
    ASSERT_TRUE(test::WaitUntil(
        [&] { return later.readAllStandardError().toStdString().find(warning) != std::string::npos; }, 15000));
    // The warning box stays until it is answered; a signal answers it.
    EXPECT_EQ(Terminate(later), 1);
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
        QProcess& started = Start(c.Args);
        // Its own client listens in our place.
        ASSERT_TRUE(test::WaitUntil([&] { return AnotherClientAnswers(); }, 60000)) << ::testing::PrintToString(c.Args);
        EXPECT_EQ(Terminate(started), 0);
        for (const std::string& entry : log) EXPECT_EQ(entry, "R");  // only our own probes
    }
}

TEST_F(StartHandOverProgram, BetweenTwoRealClientsAndSigtermEndsAlsoWithCloseToTray) {
    SetCloseToTray(true);
    QProcess& first = Start({});
    ASSERT_TRUE(test::WaitUntil([&] { return AnotherClientAnswers(); }, 60000));
    QProcess& command = Start({"/C", "desktop.Office"});
    EXPECT_EQ(ExitCode(command), 0);
    QProcess& restore = Start({});
    EXPECT_EQ(ExitCode(restore), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The window goes to the tray on a close, but a signal ends the program.
    EXPECT_EQ(Terminate(first), 0);
}

}  // namespace
}  // namespace kx
