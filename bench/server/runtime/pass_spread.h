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

inline constexpr double kPassSeconds = 1.0;

// Whether a timed pass counts: it lasted kPassSeconds. In a pass of a few
// milliseconds the load's threads starting and ending take much of its time,
// and the faster side loses the most by it.
inline bool PassLongEnough(double seconds) { return seconds >= kPassSeconds; }

// Requests per client of a timed pass: enough for a little over
// kPassSeconds, judged by a pass of perClient requests each that took
// seconds; at least one. A pass that lasted kPassSeconds keeps its size.
inline int PassRequestsPerClient(int perClient, double seconds) {
    if (PassLongEnough(seconds)) return perClient;
    // A little over the second: a pass of a few requests each is timed
    // coarsely, and the first of them ran on cold caches.
    const double perSecond = perClient / std::max(seconds, 1e-6);
    return std::max(1, static_cast<int>(std::ceil(perSecond * kPassSeconds * 1.2 - 1e-9)));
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
