#pragma once
// The millisecond tick counter of timing code: a 32-bit count that wraps
// after about 49.7 days, so differences are taken modulo 2^32.
#include <cstdint>

namespace kx {

// Milliseconds of the monotonic clock, modulo 2^32.
uint32_t GetTickCount32();
// Milliseconds from start to now (now defaults to the counter), correct
// across one wrap of the counter.
uint32_t GetTickDiff(uint32_t start);
constexpr uint32_t GetTickDiff(uint32_t start, uint32_t now) { return now - start; }

}  // namespace kx
