#include "server/ui/server_window.h"

#include <QApplication>
#include <QEventLoop>
#include <QSystemTrayIcon>

#include <cstdlib>

#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "server/runtime/routing/server_commands.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/ui/asio_pump.h"
#include "server/ui/server_form.h"
#include "server/ui/server_versions.h"

namespace kx {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

TPoolFigures FiguresOf(const TConnPool::TCounts& counts) {
    TPoolFigures figures;
    figures.Connecting = counts.Connect;
    figures.Connected = counts.Items;
    figures.Request = counts.Request;
    figures.Running = counts.Running;
    figures.Result = counts.Result;
    return figures;
}

}  // namespace

TServerWindow::TServerWindow() = default;

TServerWindow::~TServerWindow() { Detach(); }

void TServerWindow::Attach(TTcpDaemon& daemon, TServerCommands& commands) {
    daemon_ = &daemon;
    form_ = std::make_unique<TKxServer4>();
    form_->SetOptions(daemon.Options());
    form_->SetVersionTexts(ServerVersionText(ProgramVersionInfo()), DriverVersionsText(GetLibraryFolder()));
    form_->ReadPoolFigures = [&commands] { return FiguresOf(commands.Pool().Counts()); };
    form_->StopServer = [&daemon] { daemon.Stop(); };
    daemon.ClientCountChanged = [form = form_.get()](int delta) { form->ChangeClientCount(delta); };
    pump_ = std::make_unique<TAsioPump>(daemon.IoContext());
}

void TServerWindow::Detach() {
    pump_.reset();
    if (daemon_) daemon_->ClientCountChanged = nullptr;
    daemon_ = nullptr;
    if (!form_) return;
    form_->StopServer = nullptr;
    form_->ReadPoolFigures = nullptr;
    form_.reset();
}

void TServerWindow::Run() {
    if (!form_ || !pump_) return;
    QEventLoop loop;
    QObject::connect(form_.get(), &TKxServer4::Closed, &loop, &QEventLoop::quit);
    form_->ShowFromTray(true);
    form_->StartTray();
    pump_->Start();
    loop.exec();
    pump_->Stop();
}

void TServerWindow::Close() {
    if (form_) form_->close();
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

std::unique_ptr<TServerWindowLoop> MakeServerWindow() {
    if (Env("DISPLAY").empty() && Env("WAYLAND_DISPLAY").empty()) return nullptr;
    auto window = std::make_unique<TServerWindow>();
    auto& args = *(window->args_ = std::make_unique<TServerWindow::TQtArgs>());
    args.Texts = {"KxSrv4", "-platform", DesktopPlatforms()};
    for (std::string& text : args.Texts) args.Pointers.push_back(text.data());
    args.Pointers.push_back(nullptr);
    args.Count = static_cast<int>(args.Texts.size());
    window->app_ = std::make_unique<QApplication>(args.Count, args.Pointers.data());
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return nullptr;
    QApplication::setQuitOnLastWindowClosed(false);
    return window;
}

}  // namespace kx
