/*
 * Checks number text in both directions. FloatToStrGeneral writes a plain or exponent form,
 * TryStrToFloat and TryStrToInt read strictly and report failure by their result, and FormatFloat
 * applies a pattern with the separators of the settings.
 */
#include "common/text/float_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx {
namespace {

// A grouping separator of several bytes makes the "#,##0.00" row fail if it is handled as a single
// char.
FormatSettings CzechNumberSettings() {
    FormatSettings s;
    s.decimalSeparator = ",";
    s.thousandSeparator = "\u202F";  // narrow no-break space, several bytes
    return s;
}

TEST(FloatFormat, GeneralText) {
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads 0.3. The exponent form
    // starts at 1E15 and below 0.0001.
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},          {0.5, "0.5"},         {-0.5, "-0.5"},        {1234.5678, "1234.5678"},
        {0.1 + 0.2, "0.3"}, {1e15, "1E15"},       {123456789012345.0, "123456789012345"},
        {1e20, "1E20"},    {1.5e-7, "1.5E-7"},   {0.0001, "0.0001"},    {0.00001, "1E-5"},
        {-2.5e-10, "-2.5E-10"}, {100, "100"},    {1.0 / 3, "0.333333333333333"},
        {NAN, "NAN"},      {INFINITY, "INF"},    {-INFINITY, "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStrGeneral(c.value), c.text) << c.text;
    EXPECT_EQ(FloatToStrGeneral(1.5, ","), "1,5");
}

TEST(FloatFormat, StrictReading) {
    double v = 0;
    EXPECT_TRUE(TryStrToFloat(" -1,5e3 ", v, CzechNumberSettings()));
    EXPECT_EQ(v, -1500);
    EXPECT_TRUE(TryStrToFloat("+2", v, CzechNumberSettings()));
    EXPECT_EQ(v, 2);
    EXPECT_TRUE(TryStrToFloat(",5", v, CzechNumberSettings()));
    EXPECT_EQ(v, 0.5);
    // "1.5" fails because the settings' separator is a comma, and "1e400" because it overflows a
    // double.
    for (const char* bad : {"", " ", "1.5", "1 000", "1,5x", "e5", "1e", "--1", "1e400", "nan", "inf", ","})
        EXPECT_FALSE(TryStrToFloat(bad, v, CzechNumberSettings())) << bad;
    int i = 0;
    EXPECT_TRUE(TryStrToInt(" -42 ", i));
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(TryStrToInt("+7", i));
    EXPECT_EQ(i, 7);
    // 2147483648 is one above the largest 32-bit int.
    for (const char* bad : {"", "1.0", "2147483648", "1 2", "++1", "0x10"}) EXPECT_FALSE(TryStrToInt(bad, i)) << bad;
}

TEST(FloatFormat, Patterns) {
    // The section is chosen after rounding: 0.01 under "0.0" becomes zero and takes the third
    // section, "nula". The second section brings its own sign, so -1.25 gives (1,3) without a
    // minus.
    struct Case {
        const char* pattern;
        double value;
        const char* text;
    } cases[] = {
        {"0.00", 1234.5, "1234,50"},
        {"#,##0.00", 1234567.891, "1\u202F234\u202F567,89"},
        {"0.00", 0.125, "0,13"},  // half away from zero
        {"0.00", 1.005, "1,01"},  // on the 15-digit decimal form, as users expect
        {"0.##", 1, "1"},
        {"#.##", 0.5, ",5"},
        {"0", -0.4, "0"},
        {"0", -2.5, "-3"},
        {"000", 7, "007"},
        {"0.00E+00", 12345, "1,23E+04"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"\"Kč \"0.00", 5, "Kč 5,00"},
        {"0.0 %", 12.34, "12,3 %"},
        {"0.0;(0.0);nula", -1.25, "(1,3)"},
        {"0.0;(0.0);nula", 0.01, "nula"},
        {"", 2.5, "2,5"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value, CzechNumberSettings()), c.text) << c.pattern;
}

}  // namespace
}  // namespace kx
