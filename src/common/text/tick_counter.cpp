/*
 * Reads the steady clock, which never runs backwards, so changes to the system time do not disturb
 * measured intervals.
 */
#include "common/text/tick_counter.h"

#include <chrono>

namespace kx {

uint32_t GetTickCount32() {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<uint32_t>(ms.count());
}

uint32_t GetTickDiff(uint32_t start) { return GetTickDiff(start, GetTickCount32()); }

}  // namespace kx
