#include "server/ui/asio_pump.h"

#include <QTimer>

#include <utility>

namespace kx {
namespace {

// Handlers run per pump before window events get their turn again.
constexpr int kBurst = 64;

}  // namespace

TAsioPump::TAsioPump(std::function<std::size_t()> pollOne, QObject* parent)
    : QObject(parent), pollOne_(std::move(pollOne)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TAsioPump::Pump);
}

TAsioPump::~TAsioPump() { Stop(); }

void TAsioPump::Start() {
    if (running_ || !pollOne_) return;
    running_ = true;
    timer_->start(0);
}

void TAsioPump::Stop() {
    timer_->stop();
    running_ = false;
}

void TAsioPump::Pump() {
    if (!running_) return;
    int handled = 0;
    while (running_ && handled < kBurst && pollOne_() > 0) ++handled;
    // A handler may have stopped the pump (the window closed).
    if (running_) timer_->start(handled > 0 ? 0 : kIdleMs);
}

}  // namespace kx
