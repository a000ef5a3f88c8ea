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

// Requests per client of a timed pass: enough for a little over
// kPassSeconds, judged by a pass of perClient requests each that took
// seconds; at least one. A pass that lasted kPassSeconds keeps its size.
int PassRequestsPerClient(int perClient, double seconds);
// Whether a pass counts: it lasted kPassSeconds.
inline bool PassLongEnough(double seconds) { return seconds >= kPassSeconds; }

// "12345 (12001-13020)": a median requests/s and its spread.
std::string RateText(const TSpread& rate);

}  // namespace kx::bench::workload
