/*
 * Turns a rich text document into lines of text that tests can compare. DumpRichText walks the
 * blocks in document order, writes each paragraph's line, then joins neighbouring fragments whose
 * attribute strings are equal. The comparison uses the printed attributes, not the Qt formats, so
 * a format difference that is not printed does not split a run. Run texts and field instructions
 * pass through JsonString, which keeps line breaks and invisible characters from disturbing the
 * line structure.
 */
#include "common/ui/kxrtf/rich_text_dump.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>

#include <cstdio>

#include "common/ui/richtext/rich_text_format.h"

namespace kx::test {

namespace {

// Up to ten significant digits without trailing zeros: 12.0 gives "12" and 10.5 gives "10.5".
// Rounding noise beyond the tenth digit does not reach the dump.
std::string Points(double value) { return QString::number(value, 'g', 10).toStdString(); }

const char* AlignName(Qt::Alignment align) {
    if (align & Qt::AlignHCenter) return "center";
    if (align & Qt::AlignRight) return "right";
    if (align & Qt::AlignJustify) return "justify";
    return "left";
}

std::string ParagraphLine(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    // Null for a paragraph outside a list, which is then dumped with the None numbering and start
    // 1.
    const QTextList* list = block.textList();
    const TNumbering numbering = list ? NumberingOf(list->format().style()) : TNumbering::None;
    return std::string("P align=") + AlignName(format.alignment()) + " li=" + Points(format.leftMargin()) +
           " ri=" + Points(format.rightMargin()) + " fi=" + Points(format.textIndent()) +
           " list=" + NumberingName(numbering) + " start=" + std::to_string(list ? ListStartOf(list->format()) : 1);
}

std::string ItemAttributes(const QTextCharFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    const std::string size = " " + Points(image.width()) + "x" + Points(image.height());
    const std::string kind = image.stringProperty(richtext::kPictureKindProperty).toStdString();
    // The presence of the kept RTF property alone decides between item and picture. Only a picture
    // has the fallback name "image" for an empty kind.
    if (image.hasProperty(richtext::kKeptRtfProperty)) return " item=" + kind + size;
    return " picture=" + (kind.empty() ? std::string("image") : kind) + size;
}

std::string RunAttributes(const QTextCharFormat& format) {
    // Images return here, so their lines carry no font, colour or link attributes.
    if (format.isImageFormat()) return ItemAttributes(format);
    const QStringList families = format.fontFamilies().toStringList();
    std::string out = " font=" + (families.isEmpty() ? std::string() : families.first().toStdString()) +
                      " size=" + Points(format.fontPointSize());
    // Weights above Bold also print as b, while DemiBold prints nothing.
    if (format.fontWeight() >= QFont::Bold) out += " b";
    if (format.fontItalic()) out += " i";
    if (format.fontStrikeOut()) out += " strike";
    if (UnderlineKindOf(format) != TUnderlineKind::None)
        out += std::string(" ul=") + UnderlineKindName(UnderlineKindOf(format));
    // Tests whether the brush was set, not its colour: explicit black text prints fg=#000000,
    // while text without a colour prints no fg.
    if (format.hasProperty(QTextFormat::ForegroundBrush))
        out += " fg=" + format.foreground().color().name().toStdString();
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        out += " bg=" + format.background().color().name().toStdString();
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) out += " super";
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) out += " sub";
    if (format.isAnchor() && !format.anchorHref().isEmpty()) out += " link=" + format.anchorHref().toStdString();
    if (format.hasProperty(richtext::kFieldInstructionProperty))
        out += " field=" + JsonString(format.stringProperty(richtext::kFieldInstructionProperty).toStdString());
    return out;
}

}  // namespace

std::string JsonString(const std::string& utf8) {
    const QString text = QString::fromStdString(utf8);
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += c;
        } else if (u == u'\t') {
            out += QStringLiteral("\\t");
        } else if (u == u'\n') {
            out += QStringLiteral("\\n");
        } else if (u < 0x20 || u == 0x00A0 || u == 0x00AD || u == 0x2011 || u == 0x2028 || u == 0x2029 ||
                   u == 0xFFFC || u == 0xFFFD || c.isSurrogate()) {
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QChar(u'0'));
        } else {
            out += c;
        }
    }
    out += u'"';
    return out.toStdString();
}

std::string DumpRichText(const QTextDocument& document) {
    std::string out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += ParagraphLine(block) + "\n";
        std::string text, attributes;
        const auto flush = [&] {
            // Writes nothing before the first fragment, when both strings are still empty. A
            // paragraph without fragments therefore has only its P line.
            if (!text.empty() || !attributes.empty()) out += "  R " + JsonString(text) + attributes + "\n";
            text.clear();
            attributes.clear();
        };
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const std::string these = RunAttributes(fragment.charFormat());
            // Flushing must come before attributes is replaced, because the pending text belongs
            // to the old ones. An image fragment flushes even when its attributes equal the
            // previous ones, so two like images in separate fragments get a line each.
            if (these != attributes || fragment.charFormat().isImageFormat()) flush();
            attributes = these;
            text += fragment.text().toStdString();
        }
        // The last run has no following fragment to flush it.
        flush();
    }
    return out;
}

}  // namespace kx::test
