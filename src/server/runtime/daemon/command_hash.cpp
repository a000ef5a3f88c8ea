/*
 * Turns text into signed 32-bit keys; session ids pass through the same function as command names,
 * so equal start times and connection numbers give equal ids.
 */
#include "server/runtime/daemon/command_hash.h"

#include <string>

#include "common/streams/crc32.h"
#include "common/text/time_utils.h"

namespace kx {

int32_t CommandNameHash(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
    const uint32_t crc = Crc32(lower);
    // Unsigned shifts bring in zeros, not sign bits: 0x11223344 becomes 0x44332211.
    const uint32_t swapped = (crc >> 24) | ((crc >> 8) & 0xFF00u) | ((crc << 8) & 0xFF0000u) | (crc << 24);
    return static_cast<int32_t>(swapped);
}

int32_t MakeSessionID(TDateTime startTime, int64_t connectionNumber) {
    return CommandNameHash(FloatToDEF_FloatStr(startTime) + "_" + std::to_string(connectionNumber));
}

}  // namespace kx
