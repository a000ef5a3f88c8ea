#include "server/ui/server_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QSystemTrayIcon>

#include <cstdlib>

#include "server/ui/asio_pump.h"
#include "server/ui/server_form.h"

namespace kx {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

TServerWindow::TServerWindow(const TServerWindowLink& link)
    : form_(std::make_unique<TKxServer4>(nullptr, link.Language)), pump_(std::make_unique<TAsioPump>(link.PollOne)) {
    form_->SetOptions(link.Options);
    form_->SetVersionTexts(link.ServerVersion, link.DriverVersions);
    form_->ReadPoolFigures = link.ReadPoolFigures;
    form_->StopServer = link.StopServer;
}

TServerWindow::~TServerWindow() {
    pump_.reset();
    // The server's hooks go before the window: its last close must not reach a server that is gone.
    form_->StopServer = nullptr;
    form_->ReadPoolFigures = nullptr;
}

void TServerWindow::ChangeClientCount(int delta) { form_->ChangeClientCount(delta); }

void TServerWindow::Run() {
    QEventLoop loop;
    QObject::connect(form_.get(), &TKxServer4::Closed, &loop, &QEventLoop::quit);
    form_->ShowFromTray(true);
    form_->StartTray();
    pump_->Start();
    loop.exec();
    pump_->Stop();
}

void TServerWindow::Close() { form_->close(); }

TQtServerDesktop::TQtServerDesktop() = default;

TQtServerDesktop::~TQtServerDesktop() = default;

std::unique_ptr<TServerWindowView> TQtServerDesktop::MakeWindow(const TServerWindowLink& link) {
    return std::make_unique<TServerWindow>(link);
}

std::string DesktopPlatforms() {
    std::string platforms = Env("QT_QPA_PLATFORM");
    if (platforms.empty()) {
        if (!Env("WAYLAND_DISPLAY").empty()) platforms += "wayland;";
        if (!Env("DISPLAY").empty()) platforms += "xcb;";
    } else {
        platforms += ";";
    }
    return platforms + "offscreen";
}

std::unique_ptr<TServerDesktop> OpenServerDesktop() {
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) return nullptr;
    auto desktop = std::make_unique<TQtServerDesktop>();
    auto& args = *(desktop->args_ = std::make_unique<TQtServerDesktop::TQtArgs>());
    args.Texts = {"KxSrv4", "-platform", DesktopPlatforms()};
    for (std::string& text : args.Texts) args.Pointers.push_back(text.data());
    args.Pointers.push_back(nullptr);
    args.Count = static_cast<int>(args.Texts.size());
    desktop->app_ = std::make_unique<QApplication>(args.Count, args.Pointers.data());
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
    QApplication::setQuitOnLastWindowClosed(false);
    return desktop;
}

}  // namespace kx
