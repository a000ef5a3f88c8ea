
/*
 * Checks two windows-1250 helpers: the conversion from UTF-8 that reports a loss instead of hiding
 * it, and the case folding of single bytes with the comparison that ignores case. The conversion
 * also supplies the bytes for the case test, which pairs upper and lower letters by position.
 */
#include <gtest/gtest.h>

#include "common/logging/errors.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

TEST(Cp1250Text, ExactConversionRefusesWhatTheCodePageLacks) {
    struct Case {
        std::string utf8;
        bool fits;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"Žluťoučký kůň €", true},
        {"日本", false},
        {"a?b", true},
        {"plán ☃", false},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(TryUtf8ToCp1250(c.utf8, out), c.fits) << c.utf8;
        // A real "?" in the text, as in "a?b", must not be mistaken for a replaced character; when
        // the text fits, both conversions agree.
        if (c.fits) EXPECT_EQ(out, Utf8ToCp1250(c.utf8)) << c.utf8;
    }
    std::string out;
    // Malformed UTF-8 raises, whereas a valid character missing from the code page just returns
    // false.
    EXPECT_THROW(TryUtf8ToCp1250("bad \xC3", out), EConvertError);
}

TEST(Cp1250Text, LowerCaseFollowsTheCodePage) {
    // Every upper-case letter of the code page and its lower-case partner.
    const std::string upper = "ABCZŠŚŤŽŹŁĄŞŻĽŔÁÂĂÄĹĆÇČÉĘËĚÍÎĎĐŃŇÓÔŐÖŘŮÚŰÜÝŢ";
    const std::string lower = "abczšśťžźłąşżľŕáâăäĺćçčéęëěíîďđńňóôőöřůúűüýţ";
    std::string upperBytes, lowerBytes;
    ASSERT_TRUE(TryUtf8ToCp1250(upper, upperBytes));
    ASSERT_TRUE(TryUtf8ToCp1250(lower, lowerBytes));
    // The loop indexes both strings, so a length mismatch has to stop the test here.
    ASSERT_EQ(upperBytes.size(), lowerBytes.size());
    for (size_t i = 0; i < upperBytes.size(); ++i) {
        EXPECT_EQ(Cp1250LowerCase(upperBytes[i]), lowerBytes[i]) << i;
        EXPECT_EQ(Cp1250LowerCase(lowerBytes[i]), lowerBytes[i]) << i;
    }
    // Signs, digits, "×", "ß" and the unassigned bytes have no other case.
    for (char b : std::string("1 ?\xD7\xDF\x81\x83\x88\x90\x98\x80\xA7", 12)) EXPECT_EQ(Cp1250LowerCase(b), b);

    EXPECT_EQ(CompareTextCp1250("\xC8", "\xE8"), 0);  // Č, č
    EXPECT_LT(CompareTextCp1250("c", "\xE8"), 0);
    EXPECT_LT(CompareTextCp1250("ab", "ABC"), 0);
    // By byte value "B" (66) would come before "a" (97); folding the case first puts it after.
    EXPECT_GT(CompareTextCp1250("B", "a"), 0);
}

}  // namespace
}  // namespace kx
