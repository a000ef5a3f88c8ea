// The real KxSrv4 where no desktop with a tray can be had: it runs
// headless, exactly as without a display, and stops cleanly on a signal.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "support/folder_roots.h"
#include "support/line_client.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::ScopedEnv;
using test::TLineClient;
using test::TServerProcess;

// A display name that no X server answers.
std::string DeadDisplay() {
    for (int n = 4321;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) return ":" + std::to_string(n);
}

struct TDesktop {
    const char* Name;
    std::optional<std::string> Display;
    std::optional<std::string> Wayland;
    std::optional<std::string> Platform;
};

void PrintTo(const TDesktop& desktop, std::ostream* out) { *out << desktop.Name; }

class KxSrv4Desktop : public testing::TestWithParam<TDesktop> {};

TEST_P(KxSrv4Desktop, RunsHeadlessAndStopsCleanly) {
    const TDesktop& desktop = GetParam();
    ScopedEnv display("DISPLAY", desktop.Display == std::optional<std::string>("dead") ? DeadDisplay() : desktop.Display);
    ScopedEnv wayland("WAYLAND_DISPLAY", desktop.Wayland);
    ScopedEnv platform("QT_QPA_PLATFORM", desktop.Platform);
    TServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_EQ(client.ReadLine(), "connected " + server.Banner());
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_TRUE(client.WaitForClose());
    const std::string log = server.ReadLog();
    EXPECT_NE(log.find(";0;Ukončení serveru begin\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(";0;Ukončení serveru end\r\n"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, KxSrv4Desktop,
    testing::Values(TDesktop{"NoDisplay", std::nullopt, std::nullopt, std::nullopt},
                    // Qt ends a program whose display it cannot reach unless
                    // it is offered another platform.
                    TDesktop{"UnreachableDisplay", "dead", std::nullopt, std::nullopt},
                    TDesktop{"UnreachableWayland", std::nullopt, "kx-no-such-wayland-0", std::nullopt},
                    // A desktop without a tray.
                    TDesktop{"NoTray", "dead", std::nullopt, "offscreen"}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace kx
