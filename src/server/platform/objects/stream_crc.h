#pragma once
// Checksum texts of stored documents and a marker search inside them.
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>

namespace kx {

// The CRC-32 of the whole stream (zlib's checksum), read from position 0 in
// pieces; the stream is left at its end. The four bytes of the result go out
// in memory order (least significant first), each as two upper-case hex
// digits, as clients compare it with their cached copies: CBF43926 is
// written "2639F4CB". text is "FFFFFFFF" until the stream was read whole.
void StreamCRC32Hex(std::istream& stream, std::string& text);
// The same text for bytes in memory.
std::string DataCRC32Hex(std::string_view bytes);

// Position at which text begins, searching from startPos (a position before 0
// or at/after the end means 0); -1 when not found or on a stream error. The
// stream holds bytes (stored documents, windows-1250 where they hold text):
// text is sought as its windows-1250 bytes, or as its own bytes where it has
// no such form, and ignoreCase compares byte by byte with the windows-1250
// case rules, whatever else the stream holds. Found: the stream is left at
// the position.
int64_t StreamFindText(std::istream& stream, std::string_view text, int64_t startPos, bool ignoreCase);

}  // namespace kx
