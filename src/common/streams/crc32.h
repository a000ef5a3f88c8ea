#pragma once
// The standard CRC-32 (zlib, IEEE 802.3: reflected, initial value and final
// complement all ones), for fingerprints of files and hashes of names.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// crc continues an earlier result over more data (0 to start).
uint32_t Crc32(std::string_view data, uint32_t crc = 0);
// Eight upper-case hexadecimal digits.
std::string Crc32Hex(uint32_t crc);

}  // namespace kx
