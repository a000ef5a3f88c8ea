/*
 * Computes CRC-32 through zlib in chunks, carrying the value from one to the next, and formats it
 * as text.
 */
#include "common/streams/crc32.h"

#include <zlib.h>

#include <cstdio>

namespace kx {

uint32_t Crc32(std::string_view data, uint32_t crc) {
    // zlib takes at most 4 GiB - 1 per call.
    while (!data.empty()) {
        const auto chunk = static_cast<uInt>(std::min<size_t>(data.size(), 1u << 30));
        crc = static_cast<uint32_t>(::crc32(crc, reinterpret_cast<const Bytef*>(data.data()), chunk));
        data.remove_prefix(chunk);
    }
    return crc;
}

std::string Crc32Hex(uint32_t crc) {
    // Eight digits and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", crc);
    return text;
}

}  // namespace kx
