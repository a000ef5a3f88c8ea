/*
 * Checks Base64 for raw bytes and, on top of it, for texts that travel as the Base64 of their
 * windows-1250 bytes. UTF-8 text is first converted to the code page and then coded; reading goes
 * the opposite way. The tested Try functions report failure by returning false and leave the
 * result as it was, DecodeBase64 raises EConvertError, and EncodeCp1250Base64 puts question marks
 * for what doesn't fit.
 */
#include "common/text/base64.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

TEST(Base64, KnownVectors) {
    // The lengths 0 to 6 run through each remainder of three: one byte left over gives "==", two
    // give "=", none gives no padding.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : cases) {
        EXPECT_EQ(EncodeBase64(plain), coded);
        EXPECT_EQ(DecodeBase64(coded), plain);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    bytes += std::string("  \0\0 ", 5);  // trailing blanks and zero bytes stay
    EXPECT_EQ(DecodeBase64(EncodeBase64(bytes)), bytes);
}

TEST(Base64, WrappedTextAndMissingPaddingAreRead) {
    // Line breaks are skipped, so text wrapped by a mail or database tool can be read.
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(DecodeBase64("Zm8"), "fo");
}

TEST(Base64, MalformedTextIsRefused) {
    // In order: a foreign character, a single character (6 bits, less than a byte), data after the
    // padding, too much padding, and padding inside a group.
    for (const char* bad : {"Zm9v!", "Z", "Zm==Zm9v", "Zg===", "Zm9=v"}) {
        EXPECT_THROW(DecodeBase64(bad), EConvertError) << bad;
        std::string out = "kept";
        EXPECT_FALSE(TryDecodeBase64(bad, out)) << bad;
        EXPECT_EQ(out, "kept");
    }
}

// A text in a binary column: Base64 of its windows-1250 bytes both ways.
TEST(Base64Text, TheWindows1250BytesOfATextTravel) {
    const struct {
        std::string text, base64;
    } cases[] = {
        {"", ""},
        {"Příliš žluťoučký kůň úpěl ďábelské ódy", "UPjtbGmaIJ5sdZ1vdehr/SBr+fIg+nDsbCDv4WJlbHNr6SDzZHk="},
        {"á", "4Q=="},  // the byte e1, not c3 a1
        {"řádek\r\n€", "+OFkZWsNCoA="},
    };
    for (const auto& c : cases) {
        // The old value proves that an empty text also overwrites the result.
        std::string base64 = "old", missing;
        EXPECT_TRUE(TryEncodeCp1250Base64(c.text, base64, missing)) << c.text;
        EXPECT_EQ(base64, c.base64);
        EXPECT_EQ(EncodeCp1250Base64(c.text), c.base64);
        std::string text;
        EXPECT_TRUE(TryDecodeCp1250Base64(c.base64, text));
        EXPECT_EQ(text, c.text);
    }
}

TEST(Base64Text, ALetterTheCodePageLacksIsNamed) {
    const struct {
        std::string text, missing, lenient;
    } cases[] = {
        {"Sklad 中央", "中", "Sklad ??"},
        {"ok \xF0\x9F\x90\x8E", "\xF0\x9F\x90\x8E", "ok ?"},
        {"broken \xC3", "\xC3", "broken ?"},
    };
    for (const auto& c : cases) {
        std::string base64 = "kept", missing;
        EXPECT_FALSE(TryEncodeCp1250Base64(c.text, base64, missing)) << c.text;
        EXPECT_EQ(base64, "kept");
        // Only the first character that doesn't fit is named, whole: 中 but not 央, or the four
        // bytes of an emoji. The lenient form gives one "?" for each such character.
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(DecodeBase64(EncodeCp1250Base64(c.text)), c.lenient);
    }
    std::string out = "kept";
    EXPECT_FALSE(TryDecodeCp1250Base64("Zm9v!", out));
    EXPECT_EQ(out, "kept");
}

}  // namespace
}  // namespace kx
