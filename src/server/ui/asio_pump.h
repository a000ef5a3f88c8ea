#pragma once
// Runs an asio io_context inside the Qt event loop of the main thread: a
// timer polls the io_context, at once again while it finds work and every
// few milliseconds while it is idle. Socket handlers therefore run on the
// GUI thread, between window events, as the daemon expects of its one
// main thread; nested Qt loops (menus, dialogs) keep serving the sockets.
#include <QObject>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <optional>

class QTimer;

namespace kx {

class TAsioPump : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleMs = 5;

    explicit TAsioPump(asio::io_context& io, QObject* parent = nullptr);
    ~TAsioPump() override;

    // While started the io_context is kept from running out of work.
    void Start();
    void Stop();
    bool Running() const { return guard_.has_value(); }

private:
    void Pump();

    asio::io_context& io_;
    QTimer* timer_;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard_;
};

}  // namespace kx
