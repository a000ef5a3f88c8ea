#include "common/text/code_pages.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

TEST(CodePages, Cp1250AndCp852RoundTrip) {
    const std::u16string czech = u"Příliš žluťoučký kůň";
    const std::string cp1250 = WideStringToString(czech, 1250);
    EXPECT_EQ(cp1250, "P\xF8\xED\x6Ci\x9A \x9Elu\x9Do\x75\xE8k\xFD k\xF9\xF2");
    EXPECT_EQ(StringToWideString(cp1250, 1250), czech);
    EXPECT_EQ(StringToWideString(cp1250, kCodePageAnsi), czech);
    const std::string oem = AnsiToOem(cp1250);
    EXPECT_EQ(static_cast<unsigned char>(oem[1]), 0xFD);  // ř in code page 852
    EXPECT_EQ(OemToAnsi(oem), cp1250);
    EXPECT_EQ(ConvertCodePage(cp1250, 1250, kCodePageUtf8), "Příliš žluťoučký kůň");
}

TEST(CodePages, CompositesAndMissingCharacters) {
    // "e" + combining caron composes to "ě"; a mark that cannot compose is dropped.
    EXPECT_EQ(WideStringToString(u"e\u030C", 1250), "\xEC");
    EXPECT_EQ(WideStringToString(u"q\u030C", 1250), "q");
    EXPECT_EQ(WideStringToString(u"a\u65E5z", 1250), "a?z");
    // Unicode targets keep everything as it is.
    EXPECT_EQ(WideStringToString(u"e\u030C\u65E5", kCodePageUtf8), "e\xCC\x8C\xE6\x97\xA5");
    size_t length = 0;
    EXPECT_EQ(WideToCodePageLen(u"kůň", 1250, length), "k\xF9\xF2");
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(WideStringToString(u"abc", 4242), "");
    EXPECT_EQ(StringToWideString("abc", 4242), u"");
    // An unassigned byte of another windows code page is the C1 control of
    // that value, as on Windows.
    EXPECT_EQ(StringToWideString("a\x81z", 1252), u"a\u0081z");
}

TEST(CodePages, Utf8ToWide) {
    EXPECT_EQ(UTF8ToWide("\xC3\xA1"), u"á");
    EXPECT_EQ(UTF8ToWide("\xF0\x9F\x98\x80"), (std::u16string{0xD83D, 0xDE00}));
    EXPECT_EQ(UTF8ToWide(""), u"");
    EXPECT_EQ(UTF8ToWide("a\x80z"), u"a\u0080z");                  // stray continuation byte
    EXPECT_EQ(UTF8ToWide("\xF4\x90\x80\x80"), u"\uFFFD");           // past U+10FFFF
    EXPECT_EQ(UTF8ToWide("\xF8\x88\x80\x80\x80"), u"\uFFFD");       // five-byte form
    for (const char* bad : {"\xC3", "a\xE2\x82", "\xF0\x9F\x98", "\xFC\x80", "\xC3(", "\xE2\x82\""})
        EXPECT_THROW(UTF8ToWide(bad), EConvertError) << bad;
}

// windows-1250 has one answer, whichever function is asked.
TEST(CodePages, Cp1250HasOneAnswerEverywhere) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1250ToUtf8(one);
        EXPECT_EQ(ConvertCodePage(one, 1250, kCodePageUtf8), utf8) << b;
        EXPECT_EQ(ConvertCodePage(one, kCodePageAnsi, kCodePageUtf8), utf8) << b;
        EXPECT_EQ(WideStringToString(StringToWideString(one, 1250), kCodePageUtf8), utf8) << b;
        EXPECT_EQ(ConvertCodePage(utf8, kCodePageUtf8, 1250), Utf8ToCp1250(utf8)) << b;
        EXPECT_EQ(WideStringToString(UTF8ToWide(utf8), 1250), Utf8ToCp1250(utf8)) << b;
    }
    struct Case {
        const char* utf8;
        const char* cp1250;
    };
    const Case cases[] = {
        {"P\xC5\x99\xC3\xADli\xC5\xA1 \xC5\xBElu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD"},
        {"e\xCC\x8C", "\xEC"},          // "e" + combining caron composes to "ě"
        {"q\xCC\x8Cz", "qz"},             // a mark that composes with nothing is dropped
        {"a\xE6\x97\xA5z", "a?z"},       // a CJK character
        {"\xF0\x9F\x98\x80", "?"},      // one "?" per character, also outside the BMP
        {"\xE2\x82\xAC\xE2\x80\x93", "\x80\x96"},  // euro sign, en dash
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp1250(c.utf8), c.cp1250) << c.utf8;
        EXPECT_EQ(Utf8ToCp1250Lenient(c.utf8), c.cp1250) << c.utf8;
        EXPECT_EQ(ConvertCodePage(c.utf8, kCodePageUtf8, 1250), c.cp1250) << c.utf8;
        EXPECT_EQ(WideStringToString(UTF8ToWide(c.utf8), 1250), c.cp1250) << c.utf8;
    }
}

TEST(CodePages, UnassignedCp1250BytesReadAsReplacementCharacter) {
    for (const char byte : {'\x81', '\x83', '\x88', '\x90', '\x98'}) {
        const std::string line = std::string("a") + byte + "z";
        EXPECT_EQ(Cp1250ToUtf8(line), "a\xEF\xBF\xBDz") << int(byte);
        EXPECT_EQ(StringToWideString(line, 1250), u"a\uFFFDz") << int(byte);
        EXPECT_EQ(Utf8ToCp1250(Cp1250ToUtf8(line)), "a?z") << int(byte);
    }
    EXPECT_EQ(Cp1250ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(CodePages, LenientConversionNeverRaises) {
    struct Case {
        const char* utf8;
        const char* cp1250;
    };
    const Case cases[] = {
        {"\xC3", "?"},                 // truncated at the end
        {"a\xE2\x82", "a??"},          // each byte of a broken sequence
        {"\xC0\xAFx", "??x"},          // overlong "/"
        {"\xED\xA0\x80", "???"},       // a surrogate
        {"\x80\xC5\x99", "?\xF8"},     // a stray continuation byte, then "ř"
        {"e\xCC\x8C\xFF", "\xEC?"},    // composing and a broken byte together
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToCp1250Lenient(c.utf8), c.cp1250) << c.utf8;
        EXPECT_EQ(ConvertCodePage(c.utf8, kCodePageUtf8, 1250), c.cp1250) << c.utf8;
        EXPECT_THROW(Utf8ToCp1250(c.utf8), EConvertError) << c.utf8;
    }
}

TEST(CodePages, CzechTextRoundTrips) {
    const std::string utf8 = "Příliš žluťoučký kůň úpěl ďábelské ódy – €";
    const std::string cp = Utf8ToCp1250(utf8);
    EXPECT_EQ(cp.size(), 42u);  // one byte per character
    EXPECT_EQ(static_cast<unsigned char>(cp[1]), 0xF8);  // ř
    EXPECT_EQ(Cp1250ToUtf8(cp), utf8);
}

TEST(CodePages, EveryAssignedByteRoundTrips) {
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        const std::string utf8 = Cp1250ToUtf8(one);
        if (utf8 == "\xEF\xBF\xBD") continue;  // unassigned in windows-1250
        EXPECT_EQ(Utf8ToCp1250(utf8), one) << "byte " << b;
    }
}

TEST(CodePages, MalformedUtf8IsRefusedNotOverread) {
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

TEST(CodePages, WStrPos) {
    EXPECT_EQ(WStrPos(u"abcabc", u"ca"), 2u);
    EXPECT_EQ(WStrPos(u"abc", u""), std::u16string_view::npos);
    EXPECT_EQ(WStrPos(u"ab", u"abc"), std::u16string_view::npos);
    EXPECT_EQ(WStrPos(u"abc", u"x"), std::u16string_view::npos);
}

}  // namespace
}  // namespace kx
