#include "server/ui/asio_pump.h"

#include <QTimer>

namespace kx {
namespace {

// Handlers run per pump before window events get their turn again.
constexpr int kBurst = 64;

}  // namespace

TAsioPump::TAsioPump(asio::io_context& io, QObject* parent) : QObject(parent), io_(io), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TAsioPump::Pump);
}

TAsioPump::~TAsioPump() { Stop(); }

void TAsioPump::Start() {
    if (guard_) return;
    guard_.emplace(io_.get_executor());
    if (io_.stopped()) io_.restart();
    timer_->start(0);
}

void TAsioPump::Stop() {
    timer_->stop();
    guard_.reset();
}

void TAsioPump::Pump() {
    if (!guard_) return;
    int handled = 0;
    while (guard_ && handled < kBurst && io_.poll_one() > 0) ++handled;
    // A handler may have stopped the pump (the window closed).
    if (guard_) timer_->start(handled > 0 ? 0 : kIdleMs);
}

}  // namespace kx
