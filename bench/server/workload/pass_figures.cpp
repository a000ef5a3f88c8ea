/*
 * Rounds the median and both ends of a spread to whole numbers for printing.
 */
#include "pass_figures.h"

#include <cstdio>

namespace kx::bench::workload {

std::string RateText(const TSpread& rate) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f (%.0f-%.0f)", rate.Median, rate.Min, rate.Max);
    return text;
}

}  // namespace kx::bench::workload
