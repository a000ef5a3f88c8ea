/*
 * Writes a Qt text document as one RTF string in two passes. The first gathers fonts and colours;
 * the header then lists them, and the second pass writes each block with its formats, numbering
 * and fragments. CollectTables has to run before any output, because font and colour numbers in
 * the text are positions in the lists it fills. Everything is appended to out_, which Run moves
 * out at the end, so a writer serves for one run, as WriteRtf uses it.
 */
#include "common/ui/richtext/rtf_writer.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

#include <algorithm>
#include <cstdint>

#include "common/text/charset_code_page.h"
#include "common/ui/richtext/rtf_writer_impl.h"

namespace kx {

namespace rtf {

namespace {

// Rounding makes values from the reader come back unchanged: \li720 is read as 36 points and
// written as 720 again.
int Twips(double points) { return qRound(points * 20); }

// WriteNumbering deals with Bullet and None before it calls this, so the default stands for
// Decimal.
const char* NumberingWord(TNumbering numbering) {
    switch (numbering) {
        case TNumbering::LowerAlpha: return "\\pnlcltr";
        case TNumbering::UpperAlpha: return "\\pnucltr";
        case TNumbering::LowerRoman: return "\\pnlcrm";
        case TNumbering::UpperRoman: return "\\pnucrm";
        default: return "\\pndec";
    }
}

QString FamilyOf(const QTextCharFormat& format) {
    const QStringList families = format.fontFamilies().toStringList();
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace

TRtfWriter::TRtfWriter(const QTextDocument& document, const TRtfDefaults& defaults)
    : document_(document), defaults_(defaults) {
    // The fonts' text is written in their code page: the default charset's
    // when it has one, else windows-1250 (the documents of this system).
    if (CharsetToCodePage(defaults.charset) > 0 && defaults.charset != 2) charset_ = defaults.charset;
    // Taken from the charset chosen above, not from the defaults, so that the font names are
    // encoded in the charset that \fcharset declares.
    codePage_ = CharsetToCodePage(charset_);
}

std::string TRtfWriter::Run() {
    CollectTables();
    WriteHeader();
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) WriteBlock(block);
    out_ += "}\r\n";
    return std::move(out_);
}

void TRtfWriter::CollectTables() {
    // The default font must be number 0: \deff0 names it, and FontIndex returns 0 for text without
    // a family.
    fonts_.append(QString::fromStdString(defaults_.fontName));
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
        if (block.textList() && NumberingOf(block.textList()->format().style()) == TNumbering::Bullet &&
            symbolFont_ < 0) {
            // Its number is not known yet, as later blocks may still add text fonts. With three of
            // them, numbered 0 to 2, it becomes 3 after the loop.
            symbolFont_ = -2;  // numbered after the text fonts
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString family = FamilyOf(format);
            if (!family.isEmpty() && !fonts_.contains(family)) fonts_.append(family);
            for (const int property : {int(QTextFormat::ForegroundBrush), int(QTextFormat::BackgroundBrush)}) {
                if (!format.hasProperty(property)) continue;
                const QColor colour = format.brushProperty(property).color();
                if (!colours_.contains(colour)) colours_.append(colour);
            }
        }
    }
    if (symbolFont_ == -2) symbolFont_ = int(fonts_.size());
}

int TRtfWriter::FontIndex(const QTextCharFormat& format) const {
    const QString family = FamilyOf(format);
    return family.isEmpty() ? 0 : std::max<int>(0, int(fonts_.indexOf(family)));
}

// Entry 0 of the written table is the empty, automatic one, so the first colour is 1. A colour not
// in the list gives -1 + 1 = 0, which is automatic too.
int TRtfWriter::ColourIndex(const QColor& colour) const { return int(colours_.indexOf(colour)) + 1; }

void TRtfWriter::WriteHeader() {
    out_ += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\deflang1029{\\fonttbl";
    for (qsizetype i = 0; i < fonts_.size(); ++i) {
        out_ += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(charset_) + " ";
        AppendRtfText(out_, fonts_[i], codePage_);
        out_ += ";}";
    }
    if (symbolFont_ >= 0) out_ += "{\\f" + std::to_string(symbolFont_) + "\\fnil\\fcharset2 Symbol;}";
    out_ += "}\r\n";
    if (!colours_.isEmpty()) {
        // The lone ";" is entry 0, on which the + 1 in ColourIndex depends.
        out_ += "{\\colortbl ;";
        for (const QColor& colour : colours_)
            out_ += "\\red" + std::to_string(colour.red()) + "\\green" + std::to_string(colour.green()) + "\\blue" +
                    std::to_string(colour.blue()) + ";";
        out_ += "}\r\n";
    }
    out_ += "\\viewkind4\\uc1";
}

void TRtfWriter::WriteBlock(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    // Formats carry over from paragraph to paragraph in RTF, so each starts with a reset and then
    // names only what differs from it. Left alignment needs no word.
    out_ += "\\pard";
    const Qt::Alignment align = format.alignment();
    if (align & Qt::AlignHCenter) out_ += "\\qc";
    else if (align & Qt::AlignRight) out_ += "\\qr";
    else if (align & Qt::AlignJustify) out_ += "\\qj";
    if (Twips(format.leftMargin()) != 0) out_ += "\\li" + std::to_string(Twips(format.leftMargin()));
    if (Twips(format.rightMargin()) != 0) out_ += "\\ri" + std::to_string(Twips(format.rightMargin()));
    if (Twips(format.textIndent()) != 0) out_ += "\\fi" + std::to_string(Twips(format.textIndent()));
    for (const QTextOption::Tab& tab : format.tabPositions()) out_ += "\\tx" + std::to_string(Twips(tab.position));
    WriteNumbering(block);
    // Without the space, text starting with 5 after \li720 would read as \li7205. After a
    // numbering group the space would show as text, hence the test for "}".
    if (out_.back() != '}') out_ += ' ';  // ends the last control word
    for (auto it = block.begin(); !it.atEnd(); ++it) WriteFragment(it.fragment());
    SwitchField(QString());
    EndParagraphFormats();
    out_ += "\\par\r\n";
}

void TRtfWriter::WriteNumbering(const QTextBlock& block) {
    const QTextList* list = block.textList();
    if (!list) return;
    const TNumbering numbering = NumberingOf(list->format().style());
    if (numbering == TNumbering::None) return;
    if (numbering == TNumbering::Bullet) {
        const std::string font = "\\f" + std::to_string(symbolFont_);
        // \pntext holds the marker for readers that don't know \pn and is skipped by those that
        // do.
        out_ += "{\\pntext" + font + "\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf" + std::to_string(symbolFont_) +
                "\\pnindent0{\\pntxtb\\'b7}}";
        return;
    }
    const int start = ListStartOf(list->format());
    // The sum is made in 64 bits and capped, as a start of 2147483647 would overflow at the second
    // item. With a start of 5, the third item has item number 2 and the label 7.
    const int64_t number = int64_t(start) + list->itemNumber(block);  // a start near the 32-bit end
    out_ += "{\\pntext\\f0 " + NumberLabel(numbering, int(std::min<int64_t>(number, INT32_MAX))) + ".\\tab}";
    // \pnstart gives the start of the list, not the number of this item, so ListOf returns the
    // same key for each item when the text is read back.
    out_ += "{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart" + std::to_string(start) + NumberingWord(numbering) +
            "{\\pntxta.}}";
}

}  // namespace rtf

std::string WriteRtf(const QTextDocument& document, const TRtfDefaults& defaults) {
    return rtf::TRtfWriter(document, defaults).Run();
}

}  // namespace kx
