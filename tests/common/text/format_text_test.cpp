/*
 * Checks FormatText, which fills printf-like placeholders from a list of typed arguments. One
 * table holds the exact text expected, the other the formats and arguments that must throw
 * EConvertError.
 */
#include "common/text/format_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(FormatText, FormatsPlaceholders) {
    struct Case {
        const char* format;
        FormatArgs args;
        const char* expected;
    };
    // Width and precision of %s count characters, not bytes, so "ž" gets three blanks to reach 4.
    // %f rounds the binary value, giving 2.2 for 2.25. An index moves the position for what
    // follows: after %0:s a plain %s takes argument 1.
    const Case cases[] = {
        {"%s: %d položek", {"Sklad", 12}, "Sklad: 12 položek"},
        {"100%% %s", {"hotovo"}, "100% hotovo"},
        {"[%5d][%-5d][%.3d]", {42, 42, -7}, "[   42][42   ][-007]"},
        {"[%4s][%-4s][%.2s]", {"ž", "ž", "žluť"}, "[   ž][ž   ][žl]"},
        {"%x %.4x %p", {255, 10, 1}, "FF 000A 0000000000000001"},
        {"%u", {-1}, "18446744073709551615"},
        {"%f %.1f %.0f %f", {1.005, 2.25, 2.5, 3}, "1.00 2.2 2 3.00"},
        {"%e", {1234.5}, "1.23450000000000E+003"},
        {"%g %g", {0.5, 1e20}, "0.5 1e+20"},
        {"%n %.0n %m", {-1234567.891, 999.0, 1000}, "-1,234,567.89 999 1,000.00"},
        {"%1:s %0:s %s", {"a", "b"}, "b a b"},
        {"%*d|%-*s|%.*s", {4, 7, 3, "ab", 2, "xyz"}, "   7|ab |xy"},
        {"%D %S", {5, "x"}, "5 x"},
        {"no placeholders", {}, "no placeholders"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.format, c.args), c.expected) << c.format;
}

TEST(FormatText, MismatchRaises) {
    struct Case {
        const char* format;
        FormatArgs args;
    };
    // Text and numbers are not converted into each other, so "%f" refuses "1.5" as text, although
    // it accepts the integer 3 above.
    const Case cases[] = {
        {"%d", {"text"}},  {"%s", {5}},          {"%f", {"1.5"}},    {"%s %s", {"one"}},
        {"%q", {1}},       {"%", {1}},           {"%5:s", {"a"}},    {"%99999999d", {1}},
        {"%*d", {"w", 1}}, {"%.99999999f", {1.0}},
    };
    for (const Case& c : cases) EXPECT_THROW(FormatText(c.format, c.args), EConvertError) << c.format;
}

}  // namespace
}  // namespace kx
