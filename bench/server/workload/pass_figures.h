#pragma once
// The figures of repeated timed passes: a median with the spread beside it,
// as a sceptical reader wants them, and the size of a pass.
#include <string>
#include <vector>

namespace kx::bench::workload {

inline constexpr int kPasses = 5;
inline constexpr double kPassSeconds = 1.0;
inline constexpr int kPassRequests = 1000;

// The median of values and their spread.
struct TSpread {
    double Median = 0, Min = 0, Max = 0;
};
TSpread Spread(std::vector<double> values);

// Requests per client of a timed pass: enough for kPassSeconds, judged by
// a round of one request each that took roundSeconds, or for kPassRequests
// in all, whichever comes first; at least one.
int PassRequestsPerClient(double roundSeconds, int clients);

// A number with two significant figures ("0.67", "1.2", "15").
std::string TwoFigures(double value);

// "12345 (12001-13020)": a median requests/s and its spread.
std::string RateText(const TSpread& rate);

}  // namespace kx::bench::workload
