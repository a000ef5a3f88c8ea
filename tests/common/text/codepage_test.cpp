#include "common/text/codepage.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

TEST(Codepage, CzechTextRoundTrips) {
    const std::string utf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy – €";
    const std::string cp = Utf8ToCp1250(utf8);
    EXPECT_EQ(cp.size(), 42u);  // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(cp[1]), 0xF8);  // ř
    EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
}

TEST(Codepage, EveryAssignedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1250ToUtf8(one);
        if (utf8 == "\xEF\xBF\xBD") continue;  // unassigned in windows-1250
        EXPECT_EQ(Utf8ToCp1250(utf8), one) << "byte " << b;
    }
}

TEST(Codepage, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(Utf8ToCp1250("a\xE6\x97\xA5z"), "a?z");  // a CJK character
}

TEST(Codepage, MalformedUtf8IsRefusedNotOverread) {
    const char* bad[] = {
        "\xC3",              // truncated two-byte sequence at the end
        "\xE2\x82",          // truncated three-byte sequence
        "\xC0\xAF",          // overlong '/'
        "\xED\xA0\x80",      // surrogate
        "\xF4\x90\x80\x80",  // past U+10FFFF
        "\x80",              // stray continuation byte
        "a\xC3(",            // continuation byte missing
    };
    for (const char* text : bad) {
        EXPECT_FALSE(IsValidUtf8(text)) << text;
        EXPECT_THROW(Utf8ToCp1250(text), EConvertError) << text;
    }
}

}  // namespace
}  // namespace kx
