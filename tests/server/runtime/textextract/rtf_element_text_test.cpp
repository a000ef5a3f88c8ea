// The text extraction's RTF reader: what each construct contributes.
#include "server/runtime/textextract/rtf_element_text.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(RtfElementText, TableOfConstructs) {
    struct Case {
        const char* rtf;
        bool lowerCase;
        std::string expected;
    };
    const Case cases[] = {
        // A bold group: x, the byte E1 and y, in that order.
        {R"({\b x\'e1y})", true, "x\xE1y"},
        // A font table entry contributes nothing.
        {R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}A})", false, "A"},
        // \par is a line break; longer words that begin with it are not.
        {R"({\rtf1\pard one\par two})", false, "one\r\ntwo"},
        // Upper-case hexadecimal digits count 0: E1 is the byte 1.
        {R"({\b \'E1})", false, std::string("\x01", 1)},
        // An escape without any hexadecimal digit is no value.
        {R"({\b a\'zzb})", false, "ab"},
        // Lower case by the windows-1250 rules.
        {R"({\b ABC\'c8})", true, "abc\xE8"},
        // Bytes outside printable ASCII are skipped.
        {"{\\b a\tb\xC3\xA9}", false, "ab"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_TRUE(RtfToText(c.rtf, out, c.lowerCase)) << c.rtf;
        EXPECT_EQ(out, c.expected) << c.rtf;
    }
}

TEST(RtfElementText, DeepNestingEndsTheReadingButNotTheProgram) {
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "{\\b x";
    std::string out;
    EXPECT_FALSE(RtfToText(deep, out, false));
    EXPECT_FALSE(out.empty());  // what was read is kept
    std::string words;
    for (int i = 0; i < 100000; ++i) words += "\\b";
    out.clear();
    EXPECT_FALSE(RtfToText(words, out, false));
}

}  // namespace
}  // namespace kx
