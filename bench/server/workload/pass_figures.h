#pragma once
// The figures of repeated timed passes: a median with the spread beside it,
// as a sceptical reader wants them, and the size of a pass.
#include <string>

#include "server/runtime/pass_spread.h"

namespace kx::bench::workload {

using kx::bench::Spread;
using kx::bench::TSpread;
using kx::bench::TwoFigures;

inline constexpr int kPasses = 5;
inline constexpr double kPassSeconds = 1.0;
inline constexpr int kPassRequests = 1000;

// Requests per client of a timed pass: enough for kPassSeconds, judged by
// a round of one request each that took roundSeconds, or for kPassRequests
// in all, whichever comes first; at least one.
int PassRequestsPerClient(double roundSeconds, int clients);

// "12345 (12001-13020)": a median requests/s and its spread.
std::string RateText(const TSpread& rate);

}  // namespace kx::bench::workload
