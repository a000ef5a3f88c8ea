#pragma once
// The stored form of passwords in settings and connection files: a
// reversible scramble written as upper-case hexadecimal digits, so files
// never show a password as typed. It is obfuscation, not encryption: whoever
// reads the file and this code can recover the password, so such files must
// be readable by their owner only.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// The running-key constants. Every deliverable must use the same three
// values, else one cannot read what another wrote.
struct ScrambleKey {
    uint16_t start;
    uint16_t multiplier;
    uint16_t addend;
};
inline constexpr ScrambleKey kStoredPasswordKey{0x4B58, 52845, 22719};

// The form scrambles the windows-1250 bytes of a text, one byte per
// character, so every deliverable and every peer that writes it from the
// same password gets the same digits. Texts are UTF-8 in memory:
// ScrambleText converts first (a character windows-1250 lacks becomes '?'),
// UnscrambleText converts back. ASCII texts are the same in both.
std::string ScrambleText(std::string_view plain, const ScrambleKey& key = kStoredPasswordKey);
// The plain text of a stored form; hex digits of either case; a final odd
// character is ignored; any pair that is not hexadecimal gives "".
std::string UnscrambleText(std::string_view stored, const ScrambleKey& key = kStoredPasswordKey);
// The older decimal form: three decimal digits per scrambled byte; a group
// that is not a byte value gives "".
std::string UnscrambleDecText(std::string_view stored, const ScrambleKey& key = kStoredPasswordKey);

// The same on 8-bit bytes, unconverted. Each byte of plain becomes two hex
// digits; the key follows the scrambled bytes, so a stored byte depends on
// every stored byte before it.
std::string ScrambleBytes(std::string_view plain, const ScrambleKey& key = kStoredPasswordKey);
std::string UnscrambleBytes(std::string_view stored, const ScrambleKey& key = kStoredPasswordKey);
std::string UnscrambleDecBytes(std::string_view stored, const ScrambleKey& key = kStoredPasswordKey);

}  // namespace kx
