/*
 * Finds the status window's library, loads it and wraps the desktop it makes as a window loop for
 * the server. A missing display, file, export or desktop ends in a null result rather than an
 * exception, so the caller can go on without a window.
 */
#include "server/app/window/window_library.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/files/folders.h"
#include "server/app/window/server_window_host.h"

namespace kx {
namespace {

using TOpenDesktop = TServerDesktop* (*)(int32_t);

bool HasDisplay() {
    // A variable that is set but empty counts as absent.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value) return true;
    return false;
}

// The library stays loaded to the end of the program: Qt's exit handlers
// live in it.
TOpenDesktop FindOpenDesktop(const std::string& file) {
    // RTLD_NOW resolves the library's functions here, so an unresolved one gives null and a
    // message now instead of ending the program in a later call.
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::fprintf(stderr, "The server window cannot be loaded: %s\n", dlerror());
        return nullptr;
    }
    auto open = reinterpret_cast<TOpenDesktop>(dlsym(module, "KxSrvOpenDesktop"));
    if (!open) std::fprintf(stderr, "The server window cannot be loaded: %s\n", dlerror());
    return open;
}

// The desktop with the host of its window; the host goes first.
class TLoadedServerWindow final : public TServerWindowLoop {
public:
    explicit TLoadedServerWindow(std::unique_ptr<TServerDesktop> desktop)
        : desktop_(std::move(desktop)), host_(*desktop_) {}

    void Attach(TTcpDaemon& daemon, TServerCommands& commands) override { host_.Attach(daemon, commands); }
    void Detach() override { host_.Detach(); }
    void Run() override { host_.Run(); }
    void Close() override { host_.Close(); }

private:
    // Must stay declared before host_: members are built in this order, and host_ is given a
    // reference to *desktop_.
    std::unique_ptr<TServerDesktop> desktop_;
    TServerWindowHost host_;
};

}  // namespace

std::string ServerWindowLibraryFile() { return GetLibraryFolder() + "libKxSrv4Window.so"; }

std::unique_ptr<TServerWindowLoop> LoadServerWindow() {
    if (!HasDisplay()) return nullptr;
    const std::string file = ServerWindowLibraryFile();
    std::error_code ec;
    // With the error code argument, a path that cannot be examined gives false and does not throw.
    if (!std::filesystem::is_regular_file(file, ec)) return nullptr;
    const TOpenDesktop open = FindOpenDesktop(file);
    std::unique_ptr<TServerDesktop> desktop(open ? open(kServerWindowAbi) : nullptr);
    if (!desktop) return nullptr;
    return std::make_unique<TLoadedServerWindow>(std::move(desktop));
}

}  // namespace kx
