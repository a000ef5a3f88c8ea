#pragma once
// The figure of repeated timed passes: their median with the spread beside
// it, and ratios given to two significant figures.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace kx::bench {

struct TSpread {
    double Median = 0, Min = 0, Max = 0;
};

inline TSpread Spread(std::vector<double> values) {
    TSpread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.Median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.Min = values.front();
    s.Max = values.back();
    return s;
}

// A number with two significant figures ("0.67", "1.2", "15").
inline std::string TwoFigures(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const double rounded = std::round(value / std::pow(10.0, digits - 1)) * std::pow(10.0, digits - 1);
    const int decimals = std::max(0, 1 - static_cast<int>(std::floor(std::log10(std::fabs(rounded)))));
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, rounded);
    return text;
}

}  // namespace kx::bench
