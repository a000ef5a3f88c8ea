#include "common/streams/stream_cipher.h"

#include "common/streams/blowfish.h"
#include "common/streams/stream_errors.h"

namespace kx {
namespace {

// A weak key would leave the data effectively unprotected; refuse it rather
// than silently writing plain bytes under the encrypted flag.
TBlowfish MakeCipher(std::string_view key) {
    TBlowfish cipher(key);
    if (cipher.IsWeak()) throw EKeyRefused("Encryption key is weak.");
    return cipher;
}

}  // namespace

void EncryptStream(std::string& stream, std::string_view key) {
    if (stream.empty()) return;
    const TBlowfish cipher = MakeCipher(key);
    const size_t k = 8 - (stream.size() + 1) % 8;
    stream.append(k, '\x01');
    stream.push_back(static_cast<char>(k));
    cipher.EncryptBlocks(stream.data(), stream.size());
}

void DecryptStream(std::string& stream, std::string_view key) {
    if (stream.empty()) return;
    const TBlowfish cipher = MakeCipher(key);
    if (stream.size() % 8 != 0) throw ECorruptFile("Encrypted stream is corrupt.");
    cipher.DecryptBlocks(stream.data(), stream.size());
    const size_t k = static_cast<unsigned char>(stream.back());
    if (k < 1 || k > 8 || k + 1 > stream.size()) throw ECorruptFile("Encrypted stream is corrupt.");
    stream.resize(stream.size() - k - 1);
}

bool IsWeakKey(std::string_view key) {
    if (key.empty() || key.size() > TBlowfish::kMaxKeySize) return false;
    return TBlowfish(key).IsWeak();
}

}  // namespace kx
