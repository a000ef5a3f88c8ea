#pragma once
// The one-shot timer and the clock of the background services, given from
// outside so that tests drive the timing themselves.
#include <cstdint>
#include <functional>
#include <memory>

#include "common/text/date_time.h"

namespace asio {
class io_context;
}

namespace kx {

// A one-shot timer on the main thread.
class TCheckTimer {
public:
    virtual ~TCheckTimer() = default;
    virtual void Arm(int64_t ms, std::function<void()> tick) = 0;
    virtual void Disarm() = 0;
};
std::unique_ptr<TCheckTimer> MakeAsioCheckTimer(asio::io_context& io);

using TCheckClock = std::function<TDateTime()>;

}  // namespace kx
