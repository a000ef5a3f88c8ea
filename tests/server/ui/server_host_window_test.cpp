// The host of program mode with the status window, in this process: the
// settings of a temporary installation, the window loop until its "Close",
// and a start that fails before the window is ever shown.
#include <gtest/gtest.h>

#include <QAction>
#include <QTimer>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <regex>

#include "common/files/folders.h"
#include "server/runtime/server_host.h"
#include "server/ui/server_form.h"
#include "server/ui/server_window.h"
#include "server/app/window/server_window_host.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

class ServerHostWindow : public testing::Test {
protected:
    // The members are constructed before SetUp runs, so roots_ is already in place when the
    // folders are set up.
    void SetUp() override { InitClientFolders(); }

    // Has to run before RunServer. Port 0 lets the system choose a free one.
    void WriteSettings(uint16_t port) {
        test::WriteFile(roots_.program() / "ProductSrv.ini",
                        "[Server]\nPort=" + std::to_string(port) + "\nAddr=127.0.0.1\n");
    }
    std::string Log() const {
        const auto file = roots_.common() / "Logs" / "KxSrv4.log";
        return std::filesystem::exists(file) ? test::ReadFile(file) : std::string();
    }

    // Null whenever window_ holds no view, which the tests use to tell that the window is gone.
    TKxServer4* Form() const {
        auto* window = static_cast<TServerWindow*>(window_.View());
        return window ? window->Form() : nullptr;
    }

    test::TestFolderRoots roots_;
    TQtServerDesktop desktop_;
    // Declared after desktop_, which it refers to, and so destroyed before it.
    TServerWindowHost window_{desktop_};
};

TEST_F(ServerHostWindow, RunsUntilTheWindowIsClosedAndStopsTheServer) {
    WriteSettings(0);
    bool shown = false;
    bool listening = false;
    QTimer close;
    close.setSingleShot(true);
    // RunServer blocks until the window closes, so the state of the running server is recorded
    // from inside its event loop and checked afterwards.
    QObject::connect(&close, &QTimer::timeout, [&] {
        TKxServer4* form = Form();
        if (!form) return;
        shown = form->isVisible();
        listening = Log().find("Server spuštěn") != std::string::npos;
        form->miClose->trigger();
    });
    close.start(0);
    EXPECT_EQ(RunServer(TServerMode::Application, &window_), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(listening);
    EXPECT_EQ(Form(), nullptr);  // let go before the daemon went
    // A dot in the pattern does not match a line break, so the "end" line must directly follow the
    // "begin" line and be the last of the log.
    EXPECT_TRUE(std::regex_search(Log(), std::regex(";0;Ukončení serveru begin\r\n.*;0;Ukončení serveru end\r\n$")))
        << Log();
}

TEST_F(ServerHostWindow, AServerThatCannotListenEndsWithoutItsWindow) {
    asio::io_context io;
    // Binds and listens on a free port in its constructor and holds it until the test ends, so the
    // server's own bind to that port must fail.
    asio::ip::tcp::acceptor taken(io, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
    WriteSettings(taken.local_endpoint().port());
    EXPECT_EQ(RunServer(TServerMode::Application, &window_), 1);
    EXPECT_EQ(Form(), nullptr);
    EXPECT_NE(Log().find(";2;bind: Address already in use"), std::string::npos) << Log();
}

}  // namespace
}  // namespace kx
