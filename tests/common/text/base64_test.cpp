#include "common/text/base64.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

TEST(Base64, KnownVectors) {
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
    EXPECT_EQ(DecodeBase64("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(DecodeBase64("Zm8"), "fo");
}

TEST(Base64, MalformedTextIsRefused) {
    for (const char* bad : {"Zm9v!", "Z", "Zm==Zm9v", "Zg===", "Zm9=v"}) {
        EXPECT_THROW(DecodeBase64(bad), EConvertError) << bad;
        std::string out = "kept";
        EXPECT_FALSE(TryDecodeBase64(bad, out)) << bad;
        EXPECT_EQ(out, "kept");
    }
}

}  // namespace
}  // namespace kx
