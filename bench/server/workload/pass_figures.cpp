#include "pass_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx::bench::workload {

int PassRequestsPerClient(double roundSeconds, int clients) {
    const int forRequests = (kPassRequests + clients - 1) / std::max(clients, 1);
    if (roundSeconds <= 0) return std::max(1, forRequests);
    // A little over the second: the round before it warmed what it read.
    const int forSeconds = static_cast<int>(std::ceil(kPassSeconds * 1.2 / roundSeconds));
    return std::max(1, std::min(forSeconds, forRequests));
}

std::string RateText(const TSpread& rate) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", rate.Median, rate.Min, rate.Max);
    return text;
}

}  // namespace kx::bench::workload
