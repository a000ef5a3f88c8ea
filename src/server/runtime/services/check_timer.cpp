/*
 * Implements the one-shot timer over an asio steady timer, so ticks run on the thread that runs
 * the io_context.
 */
#include "server/runtime/services/check_timer.h"

#include <asio/io_context.hpp>
#include <asio/steady_timer.hpp>

namespace kx {

namespace {

class TAsioCheckTimer : public TCheckTimer {
public:
    explicit TAsioCheckTimer(asio::io_context& io) : timer_(io) {}
    void Arm(int64_t ms, std::function<void()> tick) override {
        // A new expiry cancels a wait still pending; that handler gets an error code and skips its
        // tick.
        timer_.expires_after(std::chrono::milliseconds(ms));
        timer_.async_wait([tick = std::move(tick)](const std::error_code& ec) {
            if (!ec) tick();
        });
    }
    void Disarm() override { timer_.cancel(); }

private:
    asio::steady_timer timer_;
};

}  // namespace

std::unique_ptr<TCheckTimer> MakeAsioCheckTimer(asio::io_context& io) { return std::make_unique<TAsioCheckTimer>(io); }

}  // namespace kx
