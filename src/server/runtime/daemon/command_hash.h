#pragma once
// The hash by which the server routes command names: the letters A to Z
// lower-cased, the standard CRC-32 of the bytes, its four bytes reversed,
// read as a signed 32-bit number ("login" gives 281741482). Session ids are
// made the same way from the daemon's start time and a connection number.
#include <cstdint>
#include <string_view>

#include "common/text/date_time.h"

namespace kx {

int32_t CommandNameHash(std::string_view name);
// The session id of the n-th connection accepted by a daemon started at
// startTime: the hash of the start time's decimal text, "_" and n.
int32_t MakeSessionID(TDateTime startTime, int64_t connectionNumber);

}  // namespace kx
