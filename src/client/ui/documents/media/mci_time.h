#pragma once
// Device times of the media player as a person reads them.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

inline constexpr int kMciFormatMilliseconds = 0;
inline constexpr int kMciFormatTmsf = 10;  // tracks, minutes, seconds, frames packed in bytes

// Milliseconds: "m:ss" below an hour ("m:ss min" with units), else
// "h:mm:ss" (" h" with units). Packed tracks: "t mm:ss" ("t trks mm:ss min").
// Other formats give "".
std::string MciTimeText(int timeFormat, int64_t value, bool withUnits);
// The player device registered for an extension: none on this system, the
// player decides by the file's content.
std::string MciDeviceForExtension(std::string_view ext);

}  // namespace kx
