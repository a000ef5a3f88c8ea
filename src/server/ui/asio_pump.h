#pragma once
// Runs the server's main loop inside the Qt event loop of the main thread:
// a timer polls it, at once again while it finds work and every few
// milliseconds while it is idle. Socket handlers therefore run on the GUI
// thread, between window events, as the daemon expects of its one main
// thread; nested Qt loops (menus, dialogs) keep serving the sockets. The
// loop is reached only through its poll function (asio's poll_one), so
// this library needs none of the server's code.
#include <QObject>

#include <cstddef>
#include <functional>

class QTimer;

namespace kx {

class TAsioPump : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleMs = 5;

    // pollOne runs one ready handler and says how many it ran (0 or 1).
    explicit TAsioPump(std::function<std::size_t()> pollOne, QObject* parent = nullptr);
    ~TAsioPump() override;

    void Start();
    void Stop();
    bool Running() const { return running_; }

private:
    void Pump();

    std::function<std::size_t()> pollOne_;
    QTimer* timer_;
    bool running_ = false;
};

}  // namespace kx
