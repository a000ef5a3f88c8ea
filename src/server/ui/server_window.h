#pragma once
// The main loop of program mode with a window: the status window
// (TKxServer4) bound to the daemon and the connection pool, and the
// daemon's io_context run inside the Qt event loop.
#include <memory>
#include <string>
#include <vector>

#include "server/runtime/server_host.h"

class QApplication;

namespace kx {

class TAsioPump;
class TKxServer4;

class TServerWindow final : public TServerWindowLoop {
public:
    // Uses the QApplication that exists (tests); MakeServerWindow makes one.
    TServerWindow();
    ~TServerWindow() override;

    void Attach(TTcpDaemon& daemon, TServerCommands& commands) override;
    void Detach() override;
    void Run() override;
    void Close() override;

    // The window between Attach and Detach, else nullptr.
    TKxServer4* Form() const { return form_.get(); }

private:
    friend std::unique_ptr<TServerWindowLoop> MakeServerWindow();

    // QApplication keeps references to its arguments: they live here.
    struct TQtArgs {
        std::vector<std::string> Texts;
        std::vector<char*> Pointers;
        int Count = 0;
    };

    std::unique_ptr<TQtArgs> args_;
    std::unique_ptr<QApplication> app_;
    std::unique_ptr<TKxServer4> form_;
    std::unique_ptr<TAsioPump> pump_;
    TTcpDaemon* daemon_ = nullptr;
};

// The Qt platforms to try for the desktop of the environment, ending with
// "offscreen" so that an unreachable display never aborts the program.
std::string DesktopPlatforms();
// The window loop of KxSrv4 when a desktop with a system tray exists
// (DISPLAY or WAYLAND_DISPLAY set and reachable, a tray running); nullptr
// otherwise, and the server then runs headless.
std::unique_ptr<TServerWindowLoop> MakeServerWindow();

}  // namespace kx
