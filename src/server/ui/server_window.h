#pragma once
// The status window (TKxServer4) of program mode as the server drives it,
// with the server's main loop run inside the Qt event loop, and the desktop
// it is shown on.
#include <memory>
#include <string>
#include <vector>

#include "server/ui/server_window_link.h"

class QApplication;

namespace kx {

class TAsioPump;
class TKxServer4;

class TServerWindow final : public TServerWindowView {
public:
    // Needs a QApplication.
    explicit TServerWindow(const TServerWindowLink& link);
    ~TServerWindow() override;

    void ChangeClientCount(int delta) override;
    void Run() override;
    void Close() override;

    TKxServer4* Form() const { return form_.get(); }

private:
    std::unique_ptr<TKxServer4> form_;
    std::unique_ptr<TAsioPump> pump_;
};

// The windows on the QApplication that exists (tests), or on one made for
// the desktop of the environment (OpenServerDesktop).
class TQtServerDesktop final : public TServerDesktop {
public:
    TQtServerDesktop();
    ~TQtServerDesktop() override;
    std::unique_ptr<TServerWindowView> MakeWindow(const TServerWindowLink& link) override;

private:
    friend std::unique_ptr<TServerDesktop> OpenServerDesktop();

    // QApplication keeps references to its arguments: they live here.
    struct TQtArgs {
        std::vector<std::string> Texts;
        std::vector<char*> Pointers;
        int Count = 0;
    };

    std::unique_ptr<TQtArgs> args_;
    std::unique_ptr<QApplication> app_;
};

// The Qt platforms to try for the desktop of the environment, ending with
// "offscreen" so that an unreachable display never aborts the program.
std::string DesktopPlatforms();
// The desktop when one with a system tray exists (DISPLAY or
// WAYLAND_DISPLAY set and reachable, a tray running); nullptr otherwise,
// and the server then runs headless.
std::unique_ptr<TServerDesktop> OpenServerDesktop();

}  // namespace kx
