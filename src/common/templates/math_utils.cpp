#include "common/templates/math_utils.h"

namespace kx {

namespace {
constexpr int32_t kLargestFactorial = 1754;
}

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

long double Factorial(int32_t n) {
    if (n < 0 || n > kLargestFactorial) return 0;
    long double result = 1;
    for (int32_t i = 2; i <= n; ++i) result *= i;
    return result;
}

}  // namespace kx
