// Reading stored RTF: the Rich Edit and Word forms against golden dumps,
// code pages and Unicode, and input that lies about itself.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <string>

#include "common/ui/richtext/rich_text_fixture.h"

namespace kx {
namespace {

using test::DumpOf;
using test::FixtureBytes;

// Each name picks a pair of files, for example word.rtf and word.dump. The stored bytes are read
// in binary mode and compared whole, so a changed space or line end in a dump counts as a
// difference.
TEST(RtfReader, FixturesGiveTheirGoldenDumps) {
    for (const char* name : {"richedit", "word", "objects"}) {
        SCOPED_TRACE(name);
        TRtfReadResult result;
        EXPECT_EQ(DumpOf(FixtureBytes(std::string(name) + ".rtf"), &result),
                  FixtureBytes(std::string(name) + ".dump"));
        // A matching dump is not enough: the reader must also report success and have nothing to
        // warn about on these inputs.
        EXPECT_TRUE(result.ok) << result.error;
        EXPECT_TRUE(result.warnings.empty());
    }
}

// The first run of the only paragraph, as the dump shows it.
std::string FirstRun(const std::string& rtf) {
    // The prefix "  R " is four characters long, so the result starts at the quoted text and stops
    // before the line end. If no newline follows, the length passed is huge and substr cuts it to
    // the rest of the dump. A dump without a run gives an empty string.
    const std::string dump = DumpOf(rtf);
    const size_t at = dump.find("  R ");
    return at == std::string::npos ? std::string() : dump.substr(at + 4, dump.find('\n', at) - at - 4);
}

TEST(RtfReader, CodePagesAndUnicode) {
    struct TCase {
        const char* rtf;
        const char* run;
    };
    const TCase cases[] = {
        // The font's charset wins over the document's code page.
        {"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0 A;}{\\f1\\fcharset0 B;}}\\f0\\'e8\\f1\\'e8}", "\"č\" font=A size=12"},
        {"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset204 A;}}\\'c0}", "\"А\" font=A size=12"},
        {"{\\rtf1\\ansi\\ansicpg1250{\\fonttbl{\\f0\\fcharset238 A;}}\\'e1\\'9a}", "\"áš\" font=A size=12"},
        // \u: negative numbers count from 65536, the fallbacks of \uc are skipped.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\u269\\'63x}", "\"čx\" font=A size=12"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\uc2\\u-3913 ab\\uc0\\u269 c}", "\"\xef\x82\xb7" "čc\" font=A size=12"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\uc1\\u-10179?\\u-8704?}", "\"\\ud83d\\ude00\" font=A size=12"},
        // Out of range: the replacement character, never a wrapped one.
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\u70000?x}", "\"\\ufffdx\" font=A size=12"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}\\u-99999999999?x}", "\"\\ufffdx\" font=A size=12"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0 A;}}a\\~b\\-c\\_d\\{\\}\\\\}", "\"a\\u00a0b\\u00adc\\u2011d{}\\\\\" font=A size=12"},
    };
    for (const TCase& c : cases) EXPECT_EQ(FirstRun(c.rtf), c.run) << c.rtf;
}

// Indents are stored in twentieths of a point, hence the division by 20 of the largest and
// smallest 32-bit numbers. A font size, counted in half points, ends at 1638, far below half of
// the clamped number.
TEST(RtfReader, NumbersClampTo32Bits) {
    QTextDocument document;
    ReadRtf("{\\rtf1\\li99999999999\\ri-99999999999 x\\par}", document);
    EXPECT_DOUBLE_EQ(document.begin().blockFormat().leftMargin(), 2147483647 / 20.0);
    EXPECT_DOUBLE_EQ(document.begin().blockFormat().rightMargin(), -2147483648.0 / 20.0);
    ReadRtf("{\\rtf1\\fs99999999999 x}", document);
    EXPECT_EQ(FirstRun("{\\rtf1\\fs99999999999 x}"), "\"x\" font= size=1638");
}

TEST(RtfReader, BadInputEndsCleanly) {
    struct TCase {
        const char* name;
        std::string rtf;
        bool ok;
        const char* message;  // part of the error, or of a warning when ok
        const char* text;     // the plain text read
    };
    // The depth limit has to hold in two paths: in groups that are read and in groups skipped as
    // an unknown \* destination. The "b" after the braces is never reached, so the text read is
    // "a".
    const std::string deep = "{\\rtf1 a" + std::string(100000, '{') + "b";
    const std::string deepSkipped = "{\\rtf1 a{\\*\\x" + std::string(100000, '{') + "}";
    // The \bin count promises 999999 bytes, but ten x and two braces follow, so the count cannot
    // be trusted to move the read position.
    const std::string bin = "{\\rtf1 a{\\pict\\pngblip\\bin999999 " + std::string(10, 'x') + "}}";
    // In the last case the three bytes after "\bin3 " are "{}}", taken as data although they look
    // like braces, so "b" still belongs to the document. In the junk case bytes FF and 80 become ÿ
    // and €, and the invalid \'zz leaves "zz" in the text.
    const TCase cases[] = {
        {"100,000 groups", deep, false, "nested deeper than 1000", "a"},
        {"100,000 groups skipped", deepSkipped, false, "nested deeper than 1000", "a"},
        {"\\bin past the end", bin, false, "\\bin data run past the end", "a"},
        {"\\bin past the end, skipped", "{\\rtf1 a{\\*\\x\\bin50 b}}", false, "\\bin data run past the end", "a"},
        {"truncated", "{\\rtf1\\ansicpg1250{\\fonttbl{\\f0 A;}}\\b tu\\'e8", true, "ends inside a group", "tuč"},
        {"truncated in a picture", "{\\rtf1 a{\\pict\\pngblip 8950", true, "ends inside a group", "a"},
        {"junk after {\\rtf1", "{\\rtf1\x01\xff\x80garbage\\'zz\\'\\", true, "ends inside a group",
         "\xc3\xbf\xe2\x82\xac" "garbagezz"},
        {"stray }", "{\\rtf1 a}}} b", true, "", "a"},
        {"text after the document", "{\\rtf1 a\\par}{\\rtf1 b}", true, "", "a"},
        {"not RTF at all", "{\\rt", false, "not an RTF document", ""},
        {"the document's group a numbering", "{\\rtf1\\*\\pn\\pnlvlblt a}", true, "", ""},
        {"\\bin within the text", "{\\rtf1 a\\bin3 {}}b}", true, "", "ab"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        const TRtfReadResult result = ReadRtf(c.rtf, document);
        EXPECT_EQ(result.ok, c.ok);
        const std::string said = result.ok ? (result.warnings.empty() ? "" : result.warnings.front()) : result.error;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
        // An empty message is found in whatever string is searched, so the check above proves
        // nothing for these cases; here they must show that there was no warning.
        if (!*c.message) {
            EXPECT_TRUE(result.warnings.empty());
        }
        EXPECT_EQ(DocumentToPlain(document), c.text);
    }
}

TEST(RtfReader, PicturesOnlyDecodeWithinTheirLimit) {
    // A PNG whose header claims 100000 x 100000 pixels: not decoded, kept.
    const std::string header =
        "89504e470d0a1a0a0000000d49484452000186a0000186a0080200000027309c9f0000000c49444154789c6360a00c00"
        "0000400001b7347cef0000000049454e44ae426082";
    QTextDocument document;
    // The claimed size is 10,000 megapixels against a limit of 40. Going over it is a warning and
    // not an error, so the text around the picture is still read.
    const TRtfReadResult result = ReadRtf("{\\rtf1 a{\\pict\\pngblip " + header + "}b}", document);
    EXPECT_TRUE(result.ok);
    ASSERT_FALSE(result.warnings.empty());
    EXPECT_NE(result.warnings.front().find("40 megapixels"), std::string::npos);
    EXPECT_NE(test::DumpRichText(document).find("item=png"), std::string::npos);
    // Kept: the writer gives the group back as it was.
    EXPECT_NE(WriteRtf(document).find("{\\pict\\pngblip " + header + "}"), std::string::npos);
}

TEST(RtfReader, TheReadIsNoStepToUndo) {
    // The inputs cover a complete read, one refused as not RTF, and one that ends inside open
    // groups, because undo has to be switched back on along each of these ways out.
    for (const char* rtf : {"{\\rtf1 a\\par b}", "{\\rt", "{\\rtf1 {{{"}) {
        QTextDocument document;
        document.setPlainText(QStringLiteral("before"));
        ReadRtf(rtf, document);
        EXPECT_TRUE(document.isUndoRedoEnabled()) << rtf;
        EXPECT_FALSE(document.isUndoAvailable()) << rtf;
        // An edit made after the read must be undoable, which shows that recording really works
        // again and the history was not merely empty.
        QTextCursor(&document).insertText(QStringLiteral("x"));
        EXPECT_TRUE(document.isUndoAvailable()) << rtf;
    }
}

TEST(RtfReader, FieldsKeepTheirInstruction) {
    // Both fields show their \fldrslt text. PAGE keeps its instruction with the outer spaces
    // trimmed, while HYPERLINK with \l turns into a link to the anchor, "#kotva", and not into a
    // field.
    const std::string dump =
        DumpOf("{\\rtf1{\\fonttbl{\\f0 A;}}{\\field{\\*\\fldinst{ PAGE \\\\* MERGEFORMAT }}{\\fldrslt 3}} "
               "{\\field{\\*\\fldinst HYPERLINK \\\\l \"kotva\"}{\\fldrslt tady}}}");
    EXPECT_NE(dump.find("R \"3\" font=A size=12 field=\"PAGE \\\\* MERGEFORMAT\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("R \"tady\" font=A size=12 link=#kotva"), std::string::npos) << dump;
}

TEST(RtfReader, PlainTextLoadsAsStored) {
    struct TCase {
        std::string bytes;
        const char* text;
    };
    // The e after \xe8 is written \x65 because a plain e would be taken as another digit of the
    // hex escape. A CR LF pair counts as one line break. The bytes "{\rt", which ReadRtf refuses,
    // come through here as plain text.
    const TCase cases[] = {
        {"\xe8\x65rven\xe1\r\nt\x9a", "červená\ntš"},  // windows-1250
        {"\xef\xbb\xbf\xc4\x8d" "ervená\nx", "červená\nx"},  // UTF-8 after its mark
        {"{\\rt", "{\\rt"},
    };
    for (const TCase& c : cases) EXPECT_EQ(RichTextToPlain(c.bytes), c.text);
    // The signature is recognised in capitals too, so these bytes are read as RTF and \par becomes
    // the line break.
    EXPECT_EQ(RichTextToPlain("{\\RTF1 a\\par b}"), "a\nb");
}

}  // namespace
}  // namespace kx
