// The window loop of program mode around a real daemon on a loopback port:
// the daemon's io_context runs inside the Qt event loop, real clients are
// counted, and closing the window (its "Close" or what a signal does) stops
// the daemon as the shutdown does.
#include "server/ui/server_window.h"
#include "server/app/window/server_window_host.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QTimer>

#include <atomic>
#include <filesystem>
#include <regex>
#include <thread>

#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/ui/server_form.h"
#include "server/app/window/server_versions.h"
#include "support/line_client.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TLineClient;
using test::WaitUntil;

class ServerWindowTest : public testing::Test {
protected:
    void SetUp() override {
        TDaemonSettings settings;
        settings.Port = "0";
        settings.Addr = "127.0.0.1";
        daemon_ = std::make_unique<TTcpDaemon>(
            io_, settings, StringList{"Server.LogPath=" + temp_.str(), "SMTP.Password=c2VjcmV0"}, "Test banner",
            "Test version");
        commands_ = std::make_unique<TServerCommands>(*daemon_);
        // The window is attached before the daemon starts, so it is there to count from the first
        // client on.
        window_.Attach(*daemon_, *commands_);
        ASSERT_NE(Form(), nullptr);
        ASSERT_TRUE(daemon_->Start()) << Log();
    }

    // Lets go of the window while the daemon and the commands still exist. Until then Form() stays
    // valid, which lets tests read the labels after RunWindow has returned.
    void TearDown() override { window_.Detach(); }

    TKxServer4* Form() const {
        auto* window = static_cast<TServerWindow*>(window_.View());
        return window ? window->Form() : nullptr;
    }
    // Empty while there is no log, so callers can search it without a check of their own.
    std::string Log() const {
        const fs::path file = temp_ / "Logs" / "KxSrv4.log";
        return fs::exists(file) ? test::ReadFile(file) : std::string();
    }
    std::string ClientCountText() const { return FromQString(Form()->lbClientCount->text()); }

    // Runs the window loop with script inside it; the script ends by
    // closing the window. A script that does not is failed and closed.
    void RunWindow(const std::function<void()>& script) {
        // Queued now and run once the loop in Run turns. With the form as context, the script is
        // dropped if the form is destroyed first.
        QTimer::singleShot(0, Form(), script);
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, [this] {
            ADD_FAILURE() << "the window was not closed";
            // Closing also ends the loop, so a forgotten close fails after 30 seconds instead of
            // hanging the test.
            window_.Close();
        });
        guard.start(30000);
        window_.Run();
        // As the host does: end what the stop left behind.
        io_.run();
    }

    // Members are destroyed from the bottom up: the window host goes first, and io_ outlives the
    // daemon that was built on it.
    asio::io_context io_;
    test::TempDir temp_;
    std::unique_ptr<TTcpDaemon> daemon_;
    std::unique_ptr<TServerCommands> commands_;
    TQtServerDesktop desktop_;
    TServerWindowHost window_{desktop_};
};

TEST_F(ServerWindowTest, CountsClientsAndCloseFromTheTrayMenuStopsTheServer) {
    const uint16_t port = daemon_->ListeningPort();
    // The two flags keep the clients in step with the window: a client stays or waits until its
    // count was seen. wait(false) returns at once when the flag is already true, so a notify that
    // comes early is not lost.
    std::atomic<bool> leave{false};
    std::atomic<bool> comeBack{false};
    std::optional<std::string> firstGreeting;
    bool secondClosedByServer = false;
    // The clients need a thread of their own because they block, while the test's thread runs the
    // loop that serves them.
    std::thread clients([&] {
        {
            // The inner block ends the first client's connection, which takes the count back to 0
            // before the second one comes.
            TLineClient first;
            if (first.Connect(port)) firstGreeting = first.ReadLine();
            leave.wait(false);
        }
        comeBack.wait(false);
        TLineClient second;
        // Set only after a connect and a greeting, so a client that was never served cannot pass
        // for one the server closed.
        if (second.Connect(port) && second.ReadLine()) secondClosedByServer = second.WaitForClose(std::chrono::seconds(20));
    });
    std::vector<std::string> counts;
    RunWindow([&] {
        // The result of the wait is not checked here. After a timeout the wrong text lands in
        // counts, and the script still goes on to release the thread, so the join below can
        // return.
        WaitUntil([&] { return ClientCountText() == "1"; });
        counts.push_back(ClientCountText());
        leave = true;
        leave.notify_one();
        WaitUntil([&] { return ClientCountText() == "0"; });
        counts.push_back(ClientCountText());
        comeBack = true;
        comeBack.notify_one();
        WaitUntil([&] { return ClientCountText() == "1"; });
        counts.push_back(ClientCountText());
        Form()->miClose->trigger();
    });
    // The join comes before the checks because the thread writes firstGreeting and
    // secondClosedByServer without a lock.
    clients.join();
    EXPECT_EQ(counts, (std::vector<std::string>{"1", "0", "1"}));
    EXPECT_EQ(firstGreeting, std::optional<std::string>("connected Test banner"));
    EXPECT_TRUE(secondClosedByServer);
    EXPECT_FALSE(daemon_->Active());
    EXPECT_EQ(ClientCountText(), "0");
    EXPECT_TRUE(std::regex_search(Log(), std::regex(";0;Ukončení serveru begin\r\n.*;0;Ukončení serveru end\r\n$")))
        << Log();
    // With the daemon stopped, nothing may accept on its former port.
    TLineClient late;
    EXPECT_FALSE(late.Connect(port));
}

// In the tray, closing as a signal does (SIGTERM, SIGINT) ends the same way.
TEST_F(ServerWindowTest, GoesToTheTrayAndASignalsCloseStopsTheServer) {
    bool wasShown = false;
    bool wentToTray = false;
    RunWindow([&] {
        wasShown = Form()->isVisible();
        // The script's own wait keeps the events going, so the window can hide itself while the
        // script is still running.
        wentToTray = WaitUntil([&] { return !Form()->isVisible(); });
        window_.Close();
    });
    EXPECT_TRUE(wasShown);
    EXPECT_TRUE(wentToTray);
    EXPECT_FALSE(daemon_->Active());
    EXPECT_NE(Log().find("Ukončení serveru end"), std::string::npos) << Log();
}

TEST_F(ServerWindowTest, ShowsOptionsVersionsAndThePoolOfTheDaemon) {
    // The loop need not run for this: attaching fills the labels. The password given in SetUp must
    // arrive here already masked.
    EXPECT_EQ(FromQString(Form()->lbOptions->text()), "Server.LogPath=" + temp_.str() + "\nSMTP.Password=***");
    EXPECT_EQ(FromQString(Form()->lbDriverVersion->text()), DriverVersionsText(GetModuleFolder()));
    // An assertion, since calling an empty function would throw.
    ASSERT_TRUE(Form()->ReadPoolFigures);
    const TPoolFigures figures = Form()->ReadPoolFigures();
    EXPECT_EQ(std::vector<int>({figures.Connecting, figures.Connected, figures.Request, figures.Running, figures.Result}),
              std::vector<int>(5, 0));
}

// The window's texts are those of the language the server gives it, not
// of the window library's own language manager.
TEST(ServerWindowLanguage, TheWindowShowsTheTextsOfTheServersLanguage) {
    test::TempDir langs;
    test::WriteFile(langs / "czech.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<LANGS>
<LANGUAGE name="Čeština" LanguageID="CZ" ProductID="KARTEX"/>
<PROPERTY form="TKxServer4" component="lblClientCount" name="Caption" value="Počet klientů" project="KxSrv4"/>
</LANGS>
)");
    UseCompiledFiles = false;
    const std::string folder = langs.str() + "/";
    // Separate from the shared LanguageManager(), which stays untouched here. It is declared
    // before the window that gets a pointer to it and so outlives it.
    TLanguageManager language;
    language.Initialize("KxSrv4", folder, "*.xml", folder, "");
    ASSERT_TRUE(language.SetLanguage("czech.xml"));
    TServerWindowLink link;
    link.Language = &language;
    // Reports that no work was done; this window has no daemon behind it.
    link.PollOne = [] { return std::size_t{0}; };
    const TServerWindow window(link);
    EXPECT_EQ(FromQString(window.Form()->lblClientCount->text()), "Počet klientů");
}

// One line per provider library next to the program.
TEST(DriverVersions, NameTheProviderLibrariesThatLieInTheFolder) {
    test::TempDir folder;
    EXPECT_EQ(DriverVersionsText(folder.str()), "");
    const fs::path built = fs::path(KX_BINARY_DIR) / "bin" / "libsqlgate_firebird.so";
    ASSERT_TRUE(fs::exists(built));
    fs::copy_file(built, folder / "libsqlgate_firebird.so");
    // Read from the built library itself, so the test need not change with the version.
    const std::string version = TVersionInfo(built.string()).GetFileVersion();
    ASSERT_FALSE(version.empty());
    // The library "libsqlgate_firebird.so" is listed as "sqlgate_firebird.dll", without its prefix
    // and with the other ending.
    EXPECT_EQ(DriverVersionsText(folder.str()), "sqlgate_firebird.dll - " + version + "\n");
}

}  // namespace
}  // namespace kx
