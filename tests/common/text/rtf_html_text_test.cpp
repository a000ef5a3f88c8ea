// The readable text of stored RTF and HTML values, and text escaped for HTML.
#include <gtest/gtest.h>

#include <sstream>

#include "common/text/charset_code_page.h"
#include "common/text/rtf_html_text.h"

namespace kx {
namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(RtfToText, TableOfDocuments) {
    const TextCase cases[] = {
        // Two words on two lines; text before \pard is not part of it.
        {R"({\rtf1\ansi before{\fonttbl{\f0\fcharset238 Arial;}}\pard one\par two})", "one\r\ntwo"},
        // A word other than ansi after rtf1: nothing.
        {R"({\rtf1\mac\pard text})", ""},
        // Escapes in the font's code page: 238 is windows-1250, 204 windows-1251.
        {R"({\rtf1\ansi{\fonttbl{\f0\fcharset238 Arial;}{\f1\fcharset204 Arial;}}\pard\f0 \'e8\f1 \'e4})", "čд"},
        // Hidden text up to the closing brace is dropped.
        {R"({\rtf1\ansi\pard shown {\v hidden} end})", "shown  end"},
        // Unicode characters, the following fallback character skipped; negative numbers wrap.
        {R"({\rtf1\ansi\pard a\u269?b\u-3913?c})", "ačb\xEF\x82\xB7" "c"},
        // Symbols and quotes.
        {R"({\rtf1\ansi\pard x\tab y\~z\_w\lquote q\rdblquote})", "x\ty z-w'q\""},
        // A bad escape skips that value only.
        {R"({\rtf1\ansi\pard a\'zzb})", "ab"},
        // Not RTF: as it is.
        {"plain text", "plain text"},
        {"{\\rt", "{\\rt"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(RtfToText(c.input, false), c.expected) << c.input;
    EXPECT_EQ(RtfToText(R"({\rtf1\ansi\pard a\par <b>})", true), "a<BR>\r\n&lt;b&gt;");
}

TEST(RtfToText, CharsetTable) {
    EXPECT_EQ(CharsetToCodePage(238), 1250);
    EXPECT_EQ(CharsetToCodePage(204), 1251);
    EXPECT_EQ(CharsetToCodePage(0), 1252);
    EXPECT_EQ(CharsetToCodePage(1), -1);
    EXPECT_EQ(CharsetToCodePage(999), -1);
}

TEST(TextToHtml, BlanksBreaksAndEntities) {
    const TextCase cases[] = {
        {"a\n  b", "a<BR>\r\n&nbsp;&nbsp;b"},
        {"a  b", "a &nbsp;b"},
        {"x\r\ny", "x<BR>\r\ny"},
        {"\"&<>\"", "&quot;&amp;&lt;&gt;&quot;"},
        {"\t€ ©", "&nbsp;&nbsp;&euro; &copy;"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(TextToHtml(c.input), c.expected) << c.input;
}

TEST(HtmlToText, TableOfDocuments) {
    const TextCase cases[] = {
        {"<html><head><style>p {color: red}</style></head><body>one<P>two</body>", "one\r\ntwo"},
        {"<title>T</title>a &AMP;lt; b", "a < b"},
        {"<ul><li>first<li>second</ul>", "- first\r\n\t- second"},
        {"  many    blanks\n\nhere  ", "many blanks here"},
        {"x&nbsp;&sect;&euro;<br/>y", "x §€\r\ny"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(HtmlToText(c.input, false), c.expected) << c.input;
    // UTF-16LE with its byte-order mark, and windows-1250 bytes.
    const std::string utf16("\xFF\xFE<\0b\0>\0\x0D\x01", 10);
    std::istringstream stream(utf16);
    EXPECT_EQ(HtmlStreamToText(stream, false), "č");
    EXPECT_EQ(HtmlToText("\xE8<br>", false), "č");
    EXPECT_EQ(HtmlToText("<p>a b", true), "a b");
}

}  // namespace
}  // namespace kx
