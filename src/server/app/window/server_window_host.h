#pragma once
// KxSrv4's side of its status window: the link made from the daemon and
// the connection pool, the window made on a desktop, and the daemon's
// io_context kept from running out of work while the window's event loop
// polls it.
#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <memory>
#include <optional>

#include "server/runtime/server_host.h"
#include "server/ui/server_window_link.h"

namespace kx {

class TServerWindowHost final : public TServerWindowLoop {
public:
    // The desktop outlives the host.
    explicit TServerWindowHost(TServerDesktop& desktop);
    ~TServerWindowHost() override;

    void Attach(TTcpDaemon& daemon, TServerCommands& commands) override;
    void Detach() override;
    void Run() override;
    void Close() override;

    // The window between Attach and Detach, else nullptr.
    TServerWindowView* View() const { return view_.get(); }

private:
    TServerDesktop& desktop_;
    TTcpDaemon* daemon_ = nullptr;
    std::unique_ptr<TServerWindowView> view_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
};

// What the server hands its window of the daemon and the pool.
TServerWindowLink MakeServerWindowLink(TTcpDaemon& daemon, TServerCommands& commands);

}  // namespace kx
