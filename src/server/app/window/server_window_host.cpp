/*
 * Connects the running server to its status window through a link of texts and callbacks, so the
 * window needs neither the daemon nor the command classes. Attach builds the window, Run hands the
 * thread to it, and Detach undoes the connection. While the window runs, it can drive the server's
 * io_context through the link.
 */
#include "server/app/window/server_window_host.h"

#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "server/app/window/server_versions.h"
#include "server/runtime/daemon/tcp_daemon.h"
#include "server/runtime/routing/server_commands.h"

namespace kx {
namespace {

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

// The callbacks hold references to the daemon and the commands, so both must outlive the use of
// the link.
TServerWindowLink MakeServerWindowLink(TTcpDaemon& daemon, TServerCommands& commands) {
    TServerWindowLink link;
    // The window is shown to whoever sits at the desktop: no secret reaches it.
    for (const std::string& line : daemon.Options()) link.Options.push_back(MaskPasswords(line));
    link.ServerVersion = ServerVersionText(ProgramVersionInfo());
    link.DriverVersions = DriverVersionsText(GetLibraryFolder());
    link.Language = &LanguageManager();
    link.ReadPoolFigures = [&commands] { return FiguresOf(commands.Pool().Counts()); };
    link.StopServer = [&daemon] { daemon.Stop(); };
    // poll_one runs at most one ready handler and does not wait, so a window loop calling it stays
    // responsive; the count returned tells whether there was work.
    link.PollOne = [&io = daemon.IoContext()] { return io.poll_one(); };
    return link;
}

TServerWindowHost::TServerWindowHost(TServerDesktop& desktop) : desktop_(desktop) {}

TServerWindowHost::~TServerWindowHost() { Detach(); }

void TServerWindowHost::Attach(TTcpDaemon& daemon, TServerCommands& commands) {
    daemon_ = &daemon;
    view_ = desktop_.MakeWindow(MakeServerWindowLink(daemon, commands));
    daemon.ClientCountChanged = [view = view_.get()](int delta) { view->ChangeClientCount(delta); };
}

// The client count callback holds a bare pointer to the view, so it is cleared before the view is
// destroyed. The daemon must still exist here. A repeated call, as from the destructor, finds
// nothing left to do.
void TServerWindowHost::Detach() {
    guard_.reset();
    if (daemon_) daemon_->ClientCountChanged = nullptr;
    daemon_ = nullptr;
    view_.reset();
}

void TServerWindowHost::Run() {
    if (!view_ || !daemon_) return;
    asio::io_context& io = daemon_->IoContext();
    // The work guard keeps the context from stopping when it runs out of handlers between polls.
    // One that has already stopped would run nothing until restarted.
    guard_.emplace(io.get_executor());
    if (io.stopped()) io.restart();
    view_->Run();
    guard_.reset();
}

void TServerWindowHost::Close() {
    if (view_) view_->Close();
}

}  // namespace kx
