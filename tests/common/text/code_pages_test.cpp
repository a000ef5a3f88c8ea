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
    EXPECT_EQ(StringToWideString("a\x98z", 1250), u"a\u0098z");  // unassigned: the C1 control, as Windows does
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

TEST(CodePages, WStrPos) {
    EXPECT_EQ(WStrPos(u"abcabc", u"ca"), 2u);
    EXPECT_EQ(WStrPos(u"abc", u""), std::u16string_view::npos);
    EXPECT_EQ(WStrPos(u"ab", u"abc"), std::u16string_view::npos);
    EXPECT_EQ(WStrPos(u"abc", u"x"), std::u16string_view::npos);
}

}  // namespace
}  // namespace kx
