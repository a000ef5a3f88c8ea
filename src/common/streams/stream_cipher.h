#pragma once
// Encryption of whole in-memory streams for the named-stream container:
// a padding tail, then Blowfish over every 8-byte block (see blowfish.h for
// the byte order). Every call keeps its cipher state to itself.
#include <string>
#include <string_view>

namespace kx {

// Appends k bytes 0x01 and the byte k (k = 8 - (n + 1) mod 8, so 1..8) and
// encrypts the result in place. An empty stream is left untouched. Raises
// EKeyRefused for an empty, too long or weak key: the caller must never
// store plain bytes where encrypted ones are expected.
void EncryptStream(std::string& stream, std::string_view key);

// Decrypts in place and cuts the padding tail. An empty stream is left
// untouched. Raises EKeyRefused for a refused key and ECorruptFile for a
// length that is not whole blocks or a padding count outside 1..8 (the
// stream's bytes are then undefined: decrypt a copy when that matters).
void DecryptStream(std::string& stream, std::string_view key);

// True when the cipher takes the key but refuses it as weak (its schedule
// repeats an S-box value). Containers written with such a key hold their
// contents plain under the encrypted flag.
bool IsWeakKey(std::string_view key);

}  // namespace kx
