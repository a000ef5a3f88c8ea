#pragma once
// Times of day as the planners' date-time values, for the tests' tables.
#include "common/text/date_time.h"

namespace kx::test {

inline TDateTime At(int hour, int minute = 0) { return (hour * 60 + minute) / 1440.0; }

}  // namespace kx::test
