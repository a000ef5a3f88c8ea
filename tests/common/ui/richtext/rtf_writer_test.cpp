// Writing the document back as RTF: whatever the reader took in and what
// the editor shows comes back through our reader, and other readers (unrtf)
// see the text and its bold and italic words.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <string>
#include <vector>

#include "common/ui/richtext/rich_text_fixture.h"
#include "common/ui/richtext/rich_text_format.h"

namespace kx {
namespace {

using test::DumpOf;
using test::DumpRichText;
using test::FixtureBytes;

// The group that begins at the first occurrence of start, to its closing brace.
std::string GroupAt(const std::string& text, const std::string& start) {
    // The start text must itself begin with the opening brace, since the depth is counted from
    // there. With "{a{b}c}d" and start "{a" the depth goes 1, 2, 1, 0 and the result is "{a{b}c}".
    // A start that is not found, or a group that never closes, gives an empty string.
    const size_t from = text.find(start);
    if (from == std::string::npos) return {};
    int depth = 0;
    for (size_t i = from; i < text.size(); ++i) {
        // The character after a backslash is stepped over, so the escaped braces \{ and \} do not
        // change the depth.
        if (text[i] == '\\') ++i;
        else if (text[i] == '{') ++depth;
        else if (text[i] == '}' && --depth == 0) return text.substr(from, i + 1 - from);
    }
    return {};
}

// The document after writing it and reading the RTF back.
std::string RoundTripDump(const QTextDocument& document) { return DumpOf(WriteRtf(document)); }

TEST(RtfWriter, FixturesComeBackAsRead) {
    for (const char* name : {"richedit", "word", "objects"}) {
        SCOPED_TRACE(name);
        const std::string rewritten = test::Rewritten(FixtureBytes(std::string(name) + ".rtf"));
        // The rewritten RTF may differ from the fixture in its bytes; what has to agree is the
        // document it describes, measured against the same golden dump the reader is tested with.
        EXPECT_EQ(DumpOf(rewritten), FixtureBytes(std::string(name) + ".dump"));
        EXPECT_EQ(test::Rewritten(rewritten), rewritten);  // a second pass changes nothing
    }
}

TEST(RtfWriter, KeptItemsComeOutByteForByte) {
    const std::string fixture = FixtureBytes("objects.rtf");
    const std::string rewritten = test::Rewritten(fixture);
    // Each start is cut out of the fixture with GroupAt and then looked for unchanged in the
    // rewritten RTF. The surrounding text may be written differently, but the bytes of these
    // groups may not.
    for (const char* start : {"{\\object\\objemb{\\*\\objclass Excel", "{\\pict\\wmetafile8\\picw100",
                              "{\\object\\objemb{\\*\\objclass Paint"}) {
        const std::string group = GroupAt(fixture, start);
        // An empty group would be found in the rewritten text whatever it held, so a start missing
        // from the fixture has to stop the test here.
        ASSERT_FALSE(group.empty()) << start;
        EXPECT_NE(rewritten.find(group), std::string::npos) << start;
    }
}

TEST(RtfWriter, TextBeforeAnItemInItsGroupIsWrittenOnce) {
    // In both inner groups the item's keyword comes after text of the same group: "b" before
    // \object, "d" before \pict. Keeping such a group whole as well as its text would write those
    // letters twice.
    const std::string rewritten = test::Rewritten("{\\rtf1 a{b\\i\\object{\\*\\objdata 01}}c{d\\pict\\wmetafile8 0100}e}");
    EXPECT_EQ(RichTextToPlain(rewritten), "abcde");
    // Nor does text inside the item reach the document.
    EXPECT_EQ(RichTextToPlain(test::Rewritten("{\\rtf1 a{\\pict{\\field{\\fldrslt x}}0100}b}")), "ab");
    // The item gets a brace of its own directly before its keyword, without the "b\i" or the "d"
    // that preceded it in the source.
    EXPECT_NE(rewritten.find("{\\object{\\*\\objdata 01}}"), std::string::npos) << rewritten;
    EXPECT_NE(rewritten.find("{\\pict\\wmetafile8 0100}"), std::string::npos) << rewritten;
}

TEST(RtfWriter, UnderlineKindsSurvive) {
    QTextDocument document;
    QTextCursor cursor(&document);
    // The kinds are walked by number from 0, so a new kind is covered as soon as the count
    // includes it. Each one is written as a word holding its own name, next to the others in a
    // single paragraph.
    for (int kind = 0; kind < kUnderlineKindCount; ++kind) {
        QTextCharFormat format;
        SetUnderlineKind(format, TUnderlineKind(kind));
        cursor.insertText(QString::fromStdString(std::string(UnderlineKindName(TUnderlineKind(kind))) + " "), format);
    }
    QTextDocument back;
    ReadRtf(WriteRtf(document), back);
    std::vector<TUnderlineKind> kinds;
    for (auto it = back.begin().begin(); !it.atEnd(); ++it) kinds.push_back(UnderlineKindOf(it.fragment().charFormat()));
    // Neighbouring text with equal formats forms one fragment, so two kinds that came back alike
    // would make the count fall short. The check also has to come before the loop that indexes
    // kinds.
    ASSERT_EQ(kinds.size(), size_t(kUnderlineKindCount));
    for (int kind = 0; kind < kUnderlineKindCount; ++kind)
        EXPECT_EQ(kinds[size_t(kind)], TUnderlineKind(kind)) << UnderlineKindName(TUnderlineKind(kind));
}

TEST(RtfWriter, NumberingKindsAndStartsSurvive) {
    struct TCase {
        TNumbering numbering;
        int start;
    };
    // UpperAlpha 27 lies past the letter Z and UpperRoman 1999 needs a long numeral. Decimal comes
    // twice, with start 3 and later 1, so a start carried over from one list to another would
    // show.
    const TCase cases[] = {{TNumbering::Bullet, 1},     {TNumbering::Decimal, 3},     {TNumbering::LowerAlpha, 2},
                           {TNumbering::UpperAlpha, 27}, {TNumbering::LowerRoman, 4}, {TNumbering::UpperRoman, 1999},
                           {TNumbering::Decimal, 1}};
    QTextDocument document;
    QTextCursor cursor(&document);
    std::string expected;
    for (const TCase& c : cases) {
        cursor.insertText(QStringLiteral("mezi"));
        // The expected dump is built up alongside the document. This plain paragraph stands
        // between the lists and keeps each from touching the one before.
        expected += "P align=left li=0 ri=0 fi=0 list=none start=1\n  R \"mezi\" font= size=8\n";
        QTextListFormat format;
        format.setStyle(QTextListFormat::Style(ListStyleOf(c.numbering)));
        // A start of 1 is left unset, and the dump must still say start=1 for such a list.
        if (c.start != 1) format.setProperty(richtext::kListStartProperty, c.start);
        // The new block comes before createList because that call turns the current block into the
        // first item; without it "mezi" would become part of the list.
        cursor.insertBlock();
        QTextList* list = cursor.createList(format);
        cursor.insertText(QStringLiteral("jedna"));
        cursor.insertBlock();
        list->add(cursor.block());
        cursor.insertText(QStringLiteral("dva"));
        // A default block format takes the new paragraph out of the list, where a plain
        // insertBlock would carry on with the format of the item before.
        cursor.insertBlock(QTextBlockFormat());
        for (const char* text : {"jedna", "dva"})
            expected += std::string("P align=left li=0 ri=0 fi=0 list=") + NumberingName(c.numbering) +
                        " start=" + std::to_string(c.start) + "\n  R \"" + text + "\" font= size=8\n";
    }
    // The last round leaves an empty paragraph behind, so it has a P line and no R line.
    expected += "P align=left li=0 ri=0 fi=0 list=none start=1\n";
    // Written with no font: the defaults' font, which the reader names.
    std::string dump = RoundTripDump(document);
    // Each pass cuts "font=Tahoma", 11 characters, down to "font=". The replacement no longer
    // matches the search, so the loop ends.
    for (size_t at; (at = dump.find("font=Tahoma")) != std::string::npos;) dump.replace(at, 11, "font=");
    EXPECT_EQ(dump, expected);
}

TEST(RtfWriter, AlignmentsIndentsAndTabsSurvive) {
    struct TCase {
        Qt::Alignment align;
        double left, right, first;
    };
    // Distances are in points, and RTF holds twentieths: 72.5 becomes 1450 and -18 becomes -360.
    // Since these are whole numbers, they come back exactly and can be compared without a
    // tolerance. The negative first-line indent makes a hanging paragraph.
    const TCase cases[] = {{Qt::AlignLeft, 0, 0, 0},
                           {Qt::AlignHCenter, 36, 0, -18},
                           {Qt::AlignRight, 0, 72.5, 0},
                           {Qt::AlignJustify, 18, 18, 36}};
    QTextDocument document;
    QTextCursor cursor(&document);
    for (const TCase& c : cases) {
        QTextBlockFormat format;
        format.setAlignment(c.align);
        format.setLeftMargin(c.left);
        format.setRightMargin(c.right);
        format.setTextIndent(c.first);
        format.setTabPositions({QTextOption::Tab(36, QTextOption::LeftTab), QTextOption::Tab(144, QTextOption::LeftTab)});
        // A new document already has one block, which the first case uses. Because c is a
        // reference, its address tells whether it is the first array element; inserting a block
        // there as well would give five blocks and not four.
        if (&c != cases) cursor.insertBlock();
        cursor.setBlockFormat(format);
        cursor.insertText(QStringLiteral("a\tb"));
    }
    QTextDocument back;
    ReadRtf(WriteRtf(document), back);
    // The count must hold before the blocks are walked in step with the cases, since next() past
    // the last block gives an invalid one.
    ASSERT_EQ(back.blockCount(), 4);
    QTextBlock block = back.begin();
    for (const TCase& c : cases) {
        const QTextBlockFormat format = block.blockFormat();
        EXPECT_EQ(format.alignment(), c.align);
        EXPECT_EQ(format.leftMargin(), c.left);
        EXPECT_EQ(format.rightMargin(), c.right);
        EXPECT_EQ(format.textIndent(), c.first);
        ASSERT_EQ(format.tabPositions().size(), 2);
        EXPECT_EQ(format.tabPositions()[1].position, 144);
        block = block.next();
    }
}

TEST(RtfWriter, NoCharacterIsLost) {
    // The text mixes letters outside code page 1250, a character that needs a surrogate pair,
    // RTF's own braces and backslash, a tab, a line separator, non-breaking and soft characters, a
    // control character and the object replacement character. Some literals are split because a
    // following d, e or f would be read as part of the hex escape.
    const QString text = QString::fromUtf8(
        "Příliš žluťoučký kůň \xc3\xa8 \xce\xb1\xce\xb2 \xf0\x9f\x98\x80 {a}\\b\tc\xe2\x80\xa8" "d\xc2\xa0" "e\xc2\xad"
        "f\xe2\x80\x91g\x01h\xef\xbf\xbc");
    QTextDocument document;
    QTextCursor(&document).insertText(text);
    QTextDocument back;
    ReadRtf(WriteRtf(document), back);
    // Reading just the first block is deliberate: the line separator must come back as a character
    // within the paragraph and not split it in two.
    EXPECT_EQ(back.begin().text(), text);
}

TEST(RtfWriter, FormatsAndLinksSurvive) {
    QTextDocument document;
    QTextCursor cursor(&document);
    // Each piece starts from the same Arial 11 format and changes what it is about, so a
    // difference in the dump points to that one property. The second parameter is auto because
    // each lambda passed has its own type.
    const auto add = [&](const char* text, auto change) {
        QTextCharFormat format;
        format.setFontFamilies({QStringLiteral("Arial")});
        format.setFontPointSize(11);
        change(format);
        cursor.insertText(QString::fromUtf8(text), format);
    };
    add("tučné", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); });
    add("kurzíva", [](QTextCharFormat& f) { f.setFontItalic(true); });
    add("škrt", [](QTextCharFormat& f) { f.setFontStrikeOut(true); });
    add("barva", [](QTextCharFormat& f) { f.setForeground(QColor(0x12, 0x34, 0x56)); });
    add("pozadí", [](QTextCharFormat& f) { f.setBackground(QColor(0xff, 0xff, 0)); });
    add("nahoře", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); });
    add("dole", [](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); });
    add("odkaz", [](QTextCharFormat& f) {
        f.setAnchor(true);
        f.setAnchorHref(QStringLiteral("https://example.cz/a?b=1#c"));
    });
    add("pole", [](QTextCharFormat& f) { f.setProperty(richtext::kFieldInstructionProperty, QStringLiteral("PAGE")); });
    add("Times", [](QTextCharFormat& f) {
        f.setFontFamilies({QStringLiteral("Times New Roman")});
        // RTF counts font sizes in half points, so 10.5 is stored as 21 and survives without
        // rounding.
        f.setFontPointSize(10.5);
    });
    // The expected value is the dump of the document itself, so the comparison covers just what
    // the dump prints.
    EXPECT_EQ(RoundTripDump(document), DumpRichText(document));
}

TEST(RtfWriter, PicturesWithoutTheirBytesAreWrittenAsPng) {
    QTextDocument document;
    QImage image(5, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    // An image inserted from memory has no stored file bytes to give back, so the writer has to
    // encode it; the kind read back below shows that it chose PNG.
    QTextCursor(&document).insertImage(image);
    QTextDocument back;
    ReadRtf(WriteRtf(document), back);
    const QTextCharFormat format = back.begin().begin().fragment().charFormat();
    ASSERT_TRUE(format.isImageFormat());
    EXPECT_EQ(format.stringProperty(richtext::kPictureKindProperty), u"png");
    const QImage shown =
        back.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
    EXPECT_EQ(shown.size(), QSize(5, 4));
    // PNG loses no colour, so the pixel can be compared exactly.
    EXPECT_EQ(shown.pixel(2, 2), QColor(Qt::red).rgb());
}

TEST(RtfWriter, TheHeaderIsRichEditsWithTheDefaults) {
    QTextDocument document;
    document.setPlainText(QStringLiteral("x"));
    const std::string rtf = WriteRtf(document, {"Arial", 10, 1});
    // rfind with position 0 can match just at the beginning, which makes this a test of the
    // prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029{\\fonttbl{\\f0\\fnil\\fcharset238 Arial;}}", 0),
              0u)
        << rtf;
    // The text has no size of its own, so it takes the default of 10 points, written as 20 half
    // points.
    EXPECT_NE(rtf.find("\\viewkind4\\uc1\\pard \\fs20 x\\par"), std::string::npos) << rtf;
}

// Runs unrtf over RTF bytes; its output.
std::string Unrtf(const char* mode, const std::string& rtf) {
    QProcess process;
    process.start(QStringLiteral("unrtf"), {QString::fromLatin1(mode)});
    // The message is returned as if it were output, so the searches in the test fail and print the
    // reason when the program is not installed.
    if (!process.waitForStarted()) return "unrtf did not start";
    process.write(rtf.data(), qint64(rtf.size()));
    // Closing the channel gives unrtf the end of its input; without it the program could go on
    // waiting for more.
    process.closeWriteChannel();
    process.waitForFinished();
    return process.readAllStandardOutput().toStdString();
}

TEST(RtfWriter, UnrtfReadsOurOutput) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat plain, bold, italic;
    bold.setFontWeight(QFont::Bold);
    italic.setFontItalic(true);
    cursor.insertText(QStringLiteral("Plain words "), plain);
    cursor.insertText(QStringLiteral("strong"), bold);
    cursor.insertText(QStringLiteral(" and "), plain);
    cursor.insertText(QString::fromUtf8("kurzíva"), italic);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("second line"), plain);
    const std::string rtf = WriteRtf(document);
    const std::string text = Unrtf("--text", rtf);
    // The search stops at "kurz" so that it does not depend on how the text mode prints í. The
    // HTML mode below checks the whole word with its entity.
    EXPECT_NE(text.find("Plain words strong and kurz"), std::string::npos) << text;
    EXPECT_NE(text.find("second line"), std::string::npos) << text;
    const std::string html = Unrtf("--html", rtf);
    EXPECT_NE(html.find("<b>strong</b>"), std::string::npos) << html;
    EXPECT_NE(html.find("<i>kurz&iacute;va</i>"), std::string::npos) << html;
}

}  // namespace
}  // namespace kx
