#pragma once
// Whole decimal numbers in settings and file names (log numbers, numbered
// file names): optional sign, then digits only, within 32 bits.
#include <cstdint>
#include <string_view>

namespace kx {

inline bool ParseWholeNumber(std::string_view text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        n = n * 10 + (text[i] - '0');
        if (n > int64_t{INT32_MAX} + 1) return false;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) return false;
    value = static_cast<int32_t>(n);
    return true;
}

inline int32_t WholeNumberOr(std::string_view text, int32_t fallback) {
    int32_t value = 0;
    return ParseWholeNumber(text, value) ? value : fallback;
}

}  // namespace kx
