#include "pass_figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kx::bench::workload {

int PassRequestsPerClient(int perClient, double seconds) {
    if (PassLongEnough(seconds)) return perClient;
    // A little over the second: a pass of a few requests each is timed
    // coarsely, and the first of them ran on cold caches.
    const double perSecond = perClient / std::max(seconds, 1e-6);
    return std::max(1, static_cast<int>(std::ceil(perSecond * kPassSeconds * 1.2 - 1e-9)));
}

std::string RateText(const TSpread& rate) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", rate.Median, rate.Min, rate.Max);
    return text;
}

}  // namespace kx::bench::workload
