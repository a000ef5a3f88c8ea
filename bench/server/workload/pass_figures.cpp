#include "pass_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx::bench::workload {

TSpread Spread(std::vector<double> values) {
    TSpread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    s.Median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.Min = values.front();
    s.Max = values.back();
    return s;
}

int PassRequestsPerClient(double roundSeconds, int clients) {
    const int forRequests = (kPassRequests + clients - 1) / std::max(clients, 1);
    if (roundSeconds <= 0) return std::max(1, forRequests);
    // A little over the second: the round before it warmed what it read.
    const int forSeconds = static_cast<int>(std::ceil(kPassSeconds * 1.2 / roundSeconds));
    return std::max(1, std::min(forSeconds, forRequests));
}

std::string TwoFigures(double value) {
    if (!std::isfinite(value) || value == 0) return "0";
    const int digits = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const double unit = std::pow(10.0, digits - 1);
    const double rounded = std::round(value / unit) * unit;
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", std::max(0, 1 - static_cast<int>(std::floor(std::log10(std::fabs(rounded))))),
                  rounded);
    return text;
}

std::string RateText(const TSpread& rate) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", rate.Median, rate.Min, rate.Max);
    return text;
}

}  // namespace kx::bench::workload
