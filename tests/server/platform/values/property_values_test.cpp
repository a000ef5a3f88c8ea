// Stored values by data type under a comma-decimal locale: the display
// texts follow the locale, the stored texts written back never do.
#include <gtest/gtest.h>

#include "common/logging/errors.h"
#include "common/text/format_settings.h"
#include "server/platform/values/property_values.h"
#include "support/comma_locale.h"

namespace kx {
namespace {

// Runs each test under a comma-decimal locale and hands the shared value formats back afterwards.
// The locale is a member, so it is in place before SetUp refreshes the settings that are read from
// it.
class PropertyValues : public ::testing::Test {
protected:
    void SetUp() override {
        // A machine without such a locale skips the tests with the reason, since the expected
        // commas could not appear there.
        if (!locale_.active()) GTEST_SKIP() << locale_.error();
        RefreshRegionalSettings();
        // Copied after the refresh, so that TearDown returns to the formats the test started with.
        saved_ = ValueFormats();
    }
    void TearDown() override {
        // ValueFormats() hands out shared state by reference; boolean texts set by one test would
        // otherwise reach the next one.
        ValueFormats() = saved_;
        RefreshRegionalSettings();
    }
    test::CommaLocale locale_;
    TValueFormats saved_;
};

TEST_F(PropertyValues, TextToBoolTakesDigitsAndWordsAndRefusesTheRest) {
    for (const char* yes : {"TRUE", "1", "true"}) EXPECT_TRUE(TextToBool(yes)) << yes;
    for (const char* no : {"0", "False"}) EXPECT_FALSE(TextToBool(no)) << no;
    for (const char* bad : {"2", "yes"}) {
        try {
            TextToBool(bad);
            // Reached only if no exception came; it records the failure and lets the loop go on to
            // the next text.
            ADD_FAILURE() << bad;
        } catch (const EConvertError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid text format for boolean. \"") + bad + "\"");
        }
    }
    // The first text stands for false, the second for true. They are matched without regard to
    // case: "ANO" finds "Ano".
    ValueFormats().BoolTexts = {"Ne", "Ano"};
    EXPECT_TRUE(TextToBool("ANO"));
    EXPECT_FALSE(TextToBool("ne"));
    // The variant with a default throws neither for an empty nor for an unreadable text.
    EXPECT_TRUE(TextToBoolDef("", true));
    EXPECT_FALSE(TextToBoolDef("maybe", false));
}

TEST_F(PropertyValues, DisplayTextsFollowTheLocale) {
    struct Case {
        const char* value;
        const char* valueTo;
        const char* unit;
        int type, kind;
        const char* expected;
    };
    const Case cases[] = {
        {"1.5", "", "kg", 2, 0, "1,50 (kg)"},
        {"1234.125", "", "", 2, 0, "1234,13"},
        {"1899-12-30 08:05:00", "", "", 4, 0, "8:05"},
        {"1899-12-30 17:30:00", "", "h", 4, 0, "17:30"},  // times have no unit
        {"1", "10", "ks", 1, 2, "1 - 10 (ks)"},
        {"", "10", "", 1, 2, "10"},
        {"abc", "", "", 0, 3, "abc"},
        {"1", "", "", 6, 0, ""},  // no boolean texts set
        {"", "", "kg", 2, 0, ""},
    };
    // Decimals show two places, so 1234.125 rounds to "1234,13", without a thousands separator.
    // Kind 2 joins both ends with " - ", but an empty start leaves the end alone, and an empty
    // value shows no unit either.
    for (const Case& c : cases) {
        std::string result;
        FormatPropertyValueText(c.value, c.valueTo, c.unit, c.type, c.kind, result);
        EXPECT_EQ(result, c.expected) << c.value << " type " << c.type;
    }
    ValueFormats().BoolTexts = {"Ne", "Ano"};
    std::string result;
    FormatPropertyValue("1", 6, 0, false, result);
    EXPECT_EQ(result, "Ano");
}

// Inputs and results keep the dot and the year-first date although the locale is set to commas. A
// date operand counts as days from 1899-12-30, so "1899-12-31" adds or takes off one day. Texts
// cannot be added: the first one comes back.
TEST_F(PropertyValues, ArithmeticWritesDotDecimalsAndWireDates) {
    struct Case {
        const char* a;
        const char* b;
        int type;
        const char* sum;
        const char* difference;
    };
    const Case cases[] = {
        {"7", "5", 1, "12", "2"},
        {"1.25", "0.5", 2, "1.75", "0.75"},
        {"2020-01-30", "1899-12-31", 3, "2020-01-31", "2020-01-29"},
        {"0", "1", 6, "1", "1"},
        {"abc", "x", 0, "abc", "abc"},
    };
    for (const Case& c : cases) {
        std::string sum, difference;
        AddPropertyValues(c.a, c.b, c.type, sum);
        SubtractPropertyValues(c.a, c.b, c.type, difference);
        EXPECT_EQ(sum, c.sum) << c.a;
        EXPECT_EQ(difference, c.difference) << c.a;
    }
    std::string step;
    StepPropertyValue(3, "2020-01-31", 1, step);
    EXPECT_EQ(step, "2020-02-01");
    // A decimal steps by 0.01, and the result drops its trailing zeros: 2.01 less one step is "2",
    // not "2.00".
    StepPropertyValue(2, "2.01", -1, step);
    EXPECT_EQ(step, "2");
    // As numbers 9 is below 10; as texts "9" sorts behind "10", because the first characters
    // decide.
    EXPECT_LT(ComparePropertyValues("9", "9", "10", "10", 1, 0, 0, 0), 0);
    EXPECT_GT(ComparePropertyValues("9", "9", "10", "10", 0, 0, 0, 0), 0);
    EXPECT_EQ(ComparePropertyValues("abc", "abc", "ABC", "ABC", 0, 0, 0, 0), 0);
}

TEST_F(PropertyValues, IntervalsAreCutAndJoinedByOneStep) {
    std::string from = "1", to = "10", secondFrom, secondTo;
    // from and to are both input and result: cutting 4..6 out of 1..10 shortens them to 1..3 and
    // puts the rest, 7..10, into the second pair.
    ASSERT_TRUE(SplitPropertyInterval(1, "4", "6", from, to, secondFrom, secondTo));
    EXPECT_EQ(from + ".." + to + " " + secondFrom + ".." + secondTo, "1..3 7..10");
    from = "1", to = "10";
    // A cut that covers the whole interval leaves nothing to split, so the call refuses and the
    // ends stay as they were.
    EXPECT_FALSE(SplitPropertyInterval(1, "1", "10", from, to, secondFrom, secondTo));
    EXPECT_EQ(from + ".." + to, "1..10");

    from = "1.25", to = "2";
    // 2.01 is one step of 0.01 behind 2, so the two intervals touch and become one.
    ASSERT_TRUE(MergePropertyIntervals(2, "2.01", "3", from, to));
    EXPECT_EQ(from + ".." + to, "1.25..3");
    from = "1", to = "10";
    EXPECT_FALSE(MergePropertyIntervals(1, "4", "6", from, to));  // strictly inside
    from = "5", to = "8";
    ASSERT_TRUE(MergePropertyIntervals(1, "1", "4", from, to));  // touches from below
    EXPECT_EQ(from + ".." + to, "1..8");
}

TEST_F(PropertyValues, RecordKindNamesAreExact) {
    // The case must match: "Relation" is unknown and gives 0.
    EXPECT_EQ(RecordKindFromName("relation"), 6);
    EXPECT_EQ(RecordKindFromName("Relation"), 0);
    EXPECT_EQ(RecordKindFromName("objrel"), 2);
}

}  // namespace
}  // namespace kx
