/*
 * Checks the Blowfish block cipher against fixed vectors, then the padded EncryptStream and
 * DecryptStream built on it. Both stream functions change the string in place. Some tests go round
 * the stream functions and call TBlowfish with the same key, either to see the padding that
 * DecryptStream would strip or to craft a ciphertext that decrypts to a chosen bad tail. The
 * comparison with openssl needs that tool and is skipped where it is absent.
 */
#include "common/streams/stream_cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "common/streams/blowfish.h"
#include "common/streams/stream_errors.h"
#include "support/sample_bytes.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A key whose schedule repeats a value in S-box 1 (found by search; OpenSSL's
// schedule agrees).
constexpr const char* kWeakKey = "key2031";

// Two digits make one byte, so "0123" gives 01 23. An odd last digit is dropped, and std::stoi
// throws when a pair does not start with a hex digit.
std::string FromHex(std::string_view hex) {
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

std::string ToHex(std::string_view bytes) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    // The loop variable is unsigned because a signed char of 0x80 or more would shift to a
    // negative index. 0xAB gives digits[10] and digits[11], "ab".
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Our blocks are little-endian word pairs; the usual cipher reads big-endian.
std::string SwapWords(std::string s) {
    // Reverses each group of four bytes, "abcd" to "dcba". Doing it twice restores the text, so
    // one function serves both directions; a tail shorter than four bytes stays as it is.
    for (size_t i = 0; i + 4 <= s.size(); i += 4) {
        std::swap(s[i], s[i + 3]);
        std::swap(s[i + 1], s[i + 2]);
    }
    return s;
}

TEST(Blowfish, PublishedTestVectors) {
    struct Vector {
        const char* key;
        std::uint64_t plain, cipher;
    };
    const Vector vectors[] = {
        {"0000000000000000", 0x0000000000000000, 0x4EF997456198DD78},
        {"FFFFFFFFFFFFFFFF", 0xFFFFFFFFFFFFFFFF, 0x51866FD5B85ECB8A},
        {"3000000000000000", 0x1000000000000001, 0x7D856F9A613063F2},
        {"FEDCBA9876543210", 0x0123456789ABCDEF, 0x0ACEAB0FC6A0A28D},
        {"0123456789ABCDEF", 0x1111111111111111, 0x61F9C3802281B096},
    };
    for (const auto& v : vectors) {
        const TBlowfish cipher(FromHex(v.key));
        // The high half goes to the left word: 0x0123456789ABCDEF gives l = 0x01234567 and r =
        // 0x89ABCDEF.
        std::uint32_t l = static_cast<std::uint32_t>(v.plain >> 32), r = static_cast<std::uint32_t>(v.plain);
        cipher.EncryptBlock(l, r);
        EXPECT_EQ((std::uint64_t(l) << 32) | r, v.cipher) << v.key;
        cipher.DecryptBlock(l, r);
        EXPECT_EQ((std::uint64_t(l) << 32) | r, v.plain) << v.key;
    }
}

TEST(StreamCipher, PaddingTail) {
    struct Case {
        size_t plain;
        size_t k;
    };
    // k filler bytes of 0x01 and then one byte holding k bring the length to a multiple of 8. For
    // 7 bytes 7 + 8 + 1 = 16, for 8 bytes 8 + 7 + 1 = 16, so k runs from 1 to 8 and is never 0.
    for (const Case c : {Case{7, 8}, Case{8, 7}, Case{1, 6}, Case{15, 8}, Case{16, 7}}) {
        const std::string plain(c.plain, 'p');
        std::string s = plain;
        EncryptStream(s, "secret");
        ASSERT_EQ(s.size(), c.plain + c.k + 1);
        ASSERT_EQ(s.size() % 8, 0u);
        // Decrypting the bare blocks keeps the padding in place for the comparison; DecryptStream
        // would have removed it.
        TBlowfish("secret").DecryptBlocks(s.data(), s.size());
        EXPECT_EQ(s, plain + std::string(c.k, '\x01') + static_cast<char>(c.k)) << c.plain;
    }
}

TEST(StreamCipher, RoundTripsAndLeavesEmptyAlone) {
    for (size_t n : {0, 1, 7, 8, 9, 1000}) {
        const std::string plain = test::RandomBytes(n, static_cast<std::uint32_t>(n));
        std::string s = plain;
        EncryptStream(s, "Klíč");
        // With n = 0 both sides are empty and equal, so the inequality could not hold.
        if (n) {
            EXPECT_NE(s.substr(0, n), plain);
        }
        DecryptStream(s, "Klíč");
        EXPECT_EQ(s, plain) << n;
    }
}

TEST(StreamCipher, MatchesOpenSslAfterWordOrder) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "no openssl";
    test::TempDir dir;
    const std::string key = FromHex("0123456789abcdeff0e1d2c3b4a59687");
    const std::string plain = test::MixedBytes(1001, 9);
    std::string ours = plain;
    EncryptStream(ours, key);

    std::string padded = plain;
    // For 1001 bytes 1002 % 8 is 2, so k is 6 and the padded length is 1008, or 126 blocks.
    const size_t k = 8 - (plain.size() + 1) % 8;
    padded += std::string(k, '\x01') + static_cast<char>(k);
    test::WriteFile(dir / "in", SwapWords(padded));
    // The input is already padded, hence -nopad; openssl's own padding would add another block.
    // The words are swapped before and after the run so that both ciphers work on the same
    // numbers.
    const std::string cmd = "openssl enc -bf-ecb -nopad -provider legacy -provider default -K " +
                            ToHex(key) + " -in '" + (dir / "in").string() + "' -out '" +
                            (dir / "out").string() + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "openssl has no Blowfish (legacy provider)";
    EXPECT_EQ(ToHex(SwapWords(test::ReadFile(dir / "out"))), ToHex(ours));
}

TEST(StreamCipher, RefusedKeysNeverPassPlainBytes) {
    const std::string plain = "plain data that must not be stored as if encrypted";
    for (const std::string& key : {std::string(kWeakKey), std::string(), std::string(256, 'k')}) {
        std::string s = plain;
        EXPECT_THROW(EncryptStream(s, key), EKeyRefused) << key.size();
        EXPECT_EQ(s, plain);
        // The 50 plain bytes are not a whole number of blocks, yet EKeyRefused is expected, so the
        // key has to be judged before the length.
        EXPECT_THROW(DecryptStream(s, key), EKeyRefused) << key.size();
    }
    // Constructing a cipher with a weak key succeeds and only sets what IsWeak reports; the
    // refusal belongs to the stream functions.
    EXPECT_TRUE(TBlowfish(kWeakKey).IsWeak());
    EXPECT_FALSE(TBlowfish("key2030").IsWeak());
    EXPECT_NO_THROW(TBlowfish(std::string(255, 'k')));
}

TEST(StreamCipher, DamagedCiphertextIsRefusedOrWrongNeverOverread) {
    std::string s = "sixteen bytes!!";  // 15 bytes, padded to 24
    EncryptStream(s, "secret");
    std::string cut = s.substr(0, 12);
    EXPECT_THROW(DecryptStream(cut, "secret"), ECorruptFile);
    // One block whose padding count (8) asks for more bytes than there are.
    std::string shortBlock = std::string("1234567") + '\x08';
    // Encrypting the crafted block directly makes a ciphertext of valid length, so only the check
    // of the padding count can refuse it.
    TBlowfish("secret").EncryptBlocks(shortBlock.data(), shortBlock.size());
    EXPECT_THROW(DecryptStream(shortBlock, "secret"), ECorruptFile);
    // With another key the padding count is garbage: refused, or wrong bytes.
    for (const char* other : {"secreT", "x", "another key"}) {
        std::string t = s;
        // Both outcomes pass, because a wrong key may by chance leave a plausible count. An
        // exception of another type still fails the test.
        try {
            DecryptStream(t, other);
            EXPECT_NE(t, "sixteen bytes!!") << other;
        } catch (const ECorruptFile&) {
        }
    }
}

// Unlike the block above with "1234567", the filler here has the genuine value 0x01, so the count
// alone is wrong: 8 + 1 bytes are claimed and 8 exist.
TEST(StreamCipher, PaddingCountBeyondTheDataIsRefused) {
    // One block whose last plain byte claims 8 padding bytes plus itself.
    std::string s = std::string(7, '\x01') + '\x08';
    TBlowfish("secret").EncryptBlocks(s.data(), s.size());
    EXPECT_THROW(DecryptStream(s, "secret"), ECorruptFile);
}

}  // namespace
}  // namespace kx
