#pragma once
// The figures of repeated timed passes: a median with the spread beside it,
// as a sceptical reader wants them, and the size of a pass.
#include <string>

#include "server/runtime/pass_spread.h"

namespace kx::bench::workload {

using kx::bench::Spread;
using kx::bench::TSpread;
using kx::bench::TwoFigures;
using kx::bench::kPassSeconds;
using kx::bench::PassLongEnough;
using kx::bench::PassRequestsPerClient;

inline constexpr int kPasses = 5;

// "12345 (12001-13020)": a median requests/s and its spread.
std::string RateText(const TSpread& rate);

}  // namespace kx::bench::workload
