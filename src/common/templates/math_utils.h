#pragma once
// Small integer helpers of the graph engine and the calculator.
#include <cstdint>

namespace kx {

int32_t Min(int32_t a, int32_t b);
int32_t Max(int32_t a, int32_t b);

// N! in extended precision for 0 <= N <= 1754 (0! = 1); 0 outside that
// range: 1754! is the largest factorial the extended type holds.
long double Factorial(int32_t n);

}  // namespace kx
