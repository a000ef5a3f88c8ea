/*
 * Checks two sets of case helpers: one changes and matches ASCII letters alone, the other follows
 * Unicode rules for UTF-8 text.
 */
#include "common/text/text_case.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

TEST(TextCase, AsciiRulesLeaveOtherLettersAlone) {
    EXPECT_TRUE(SameTextAscii("getObjectProperty", "GETOBJECTPROPERTY"));
    EXPECT_FALSE(SameTextAscii("Čas", "čas"));  // identifiers are ASCII
    EXPECT_FALSE(SameTextAscii("ab", "abc"));
    EXPECT_LT(CompareTextAscii("abc", "ABD"), 0);
    EXPECT_GT(CompareTextAscii("b", "A"), 0);
    EXPECT_EQ(AsciiUpperCase("info=ž"), "INFO=ž");
}

TEST(TextCase, UserTextsUseUnicodeRules) {
    EXPECT_EQ(UpperCaseUser("žluťoučký kůň"), "ŽLUŤOUČKÝ KŮŇ");
    EXPECT_EQ(LowerCaseUser("ĎÁBELSKÉ ÓDY"), "ďábelské ódy");
    EXPECT_EQ(UpperCaseUser("straße"), "STRASSE");
    EXPECT_TRUE(SameTextUser("Příliš", "PŘÍLIŠ"));
    // ß folds to "ss", so texts of different length can be equal; accents still count, as the next
    // line shows.
    EXPECT_TRUE(SameTextUser("Straße", "STRASSE"));
    EXPECT_FALSE(SameTextUser("cesta", "čéšťa"));
    EXPECT_LT(CompareTextUser("a", "B"), 0);
    EXPECT_EQ(FoldCaseSimple(U'Ř'), U'ř');
    // The text ends inside a two-byte character.
    EXPECT_THROW(UpperCaseUser("a\xC3"), EConvertError);
}

}  // namespace
}  // namespace kx
