/*
 * Draws gradients and rotated, centred and tagged text with QPainter, and converts between TColor
 * and QColor. The functions share no state; those that change the painter's transform, font or pen
 * save it first and restore it before returning. Layout starts from the font the painter has at
 * the call, so callers set it beforehand.
 */
#include "common/ui/controls/colour_drawing.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

#include "common/ui/model/component_model.h"

namespace kx {

QColor ToQColor(TColor color) {
    const TColor c = ColorToRGB(color);
    return QColor(RedOf(c), GreenOf(c), BlueOf(c));
}

// The alpha value is dropped, and a system colour that went through ToQColor comes back as its
// plain RGB value.
TColor FromQColor(const QColor& color) { return RGBColor(color.red(), color.green(), color.blue()); }

bool GradientFillRect(QPainter* painter, const QRect& r, int count, TColor colorFrom, TColor colorTo,
                      uint8_t direction) {
    // The count is checked first: below 1 the result is false even without a painter, while a
    // missing painter or an unknown direction gives true with nothing drawn.
    if (count < 1) return false;
    if (!painter || direction > 1) return true;
    const int extent = direction == 0 ? r.height() : r.width();
    for (const TGradientBand& band : GradientBands(extent, count, colorFrom, colorTo)) {
        const QRect area = direction == 0 ? QRect(r.left(), r.top() + band.from, r.width(), band.to - band.from)
                                          : QRect(r.left() + band.from, r.top(), band.to - band.from, r.height());
        painter->fillRect(area, ToQColor(band.color));
    }
    return true;
}

void DrawRotatedText(QPainter* painter, const QRect& r, int angle, std::string_view text) {
    painter->save();
    const int height = painter->fontMetrics().height();
    // At 90 degrees the text runs upwards and its line height extends to the right of the origin,
    // so half the font height is taken off the middle. With left 0, width 20 and font height 14
    // the origin is at x = 3 and the line covers 3 to 17.
    painter->translate(r.left() + r.width() / 2 - height / 2, r.bottom());
    painter->rotate(-angle);
    painter->drawText(QPoint(0, painter->fontMetrics().ascent()), ToQString(text));
    painter->restore();
}

void DrawTextCentered(QPainter* painter, std::string_view text, const QRect& r, bool wordWrap) {
    const QString t = ToQString(text);
    if (!wordWrap) {
        const QString line = painter->fontMetrics().elidedText(t, Qt::ElideRight, r.width());
        painter->drawText(r, Qt::AlignCenter | Qt::TextSingleLine, line);
        return;
    }
    const QRect measured = painter->fontMetrics().boundingRect(r, Qt::AlignCenter | Qt::TextWordWrap, t);
    // Text taller than r sticks out equally above and below: with top 0, height 20 and a measured
    // height of 32 it starts at -6.
    const QRect placed(r.left() + r.width() / 2 - measured.width() / 2,
                       r.top() + r.height() / 2 - measured.height() / 2, measured.width(), measured.height());
    painter->drawText(placed, Qt::AlignCenter | Qt::TextWordWrap, t);
}

void DrawTaggedText(QPainter* painter, const QRect& r, uint16_t state, std::string_view text, bool selected,
                    std::string& plainText, int& width, bool measureOnly) {
    plainText.clear();
    width = r.left();
    const std::vector<TTaggedToken> tokens = ParseTaggedText(text);
    if (!painter) {
        for (const auto& t : tokens)
            if (t.kind == TTaggedToken::Text) plainText += t.text;
        return;
    }
    painter->save();
    if (selected) {
        painter->setBrush(QGuiApplication::palette().color(QPalette::Highlight));
        painter->setPen(QGuiApplication::palette().color(QPalette::HighlightedText));
    }
    if (painter->brush().style() != Qt::NoBrush && !measureOnly) painter->fillRect(r, painter->brush());
    QFont font = painter->font();
    int x = r.left() + 2;
    int y = r.top();
    const int lineStart = x;
    std::string lineText;
    // Measuring takes the same path as drawing, so x advances by the same amounts; measureOnly
    // leaves out just the painting.
    auto flush = [&](const std::string& piece) {
        if (piece.empty()) return;
        const QString q = ToQString(piece);
        if (!measureOnly) painter->drawText(QPoint(x, y + painter->fontMetrics().ascent()), q);
        x += painter->fontMetrics().horizontalAdvance(q);
        plainText += piece;
        lineText += piece;
    };
    for (const auto& t : tokens) {
        switch (t.kind) {
            case TTaggedToken::Text: flush(t.text); continue;
            case TTaggedToken::BoldOn: font.setBold(true); break;
            case TTaggedToken::BoldOff: font.setBold(false); break;
            case TTaggedToken::ItalicOn: font.setItalic(true); break;
            case TTaggedToken::ItalicOff: font.setItalic(false); break;
            case TTaggedToken::UnderlineOn: font.setUnderline(true); break;
            case TTaggedToken::UnderlineOff: font.setUnderline(false); break;
            case TTaggedToken::Colour:
                // Selected text takes colour tags whatever bit 0 says. A tag that yields no colour
                // leaves the pen as it is.
                if (!((state & 1) && !selected))
                    if (const auto c = TaggedTextColor(t.text)) painter->setPen(ToQColor(*c));
                continue;
            case TTaggedToken::LineBreak:
                // An empty line is given the height of a "W", or consecutive breaks would not move
                // down.
                y += painter->fontMetrics().boundingRect(ToQString(lineText.empty() ? "W" : lineText)).height();
                x = lineStart;
                lineText.clear();
                continue;
        }
        // Only the font tags get here. The painter needs the new font at once, as the next piece
        // is measured with its metrics.
        painter->setFont(font);
    }
    width = x - r.left() + 2;
    painter->restore();
}

void MinimizeTextToWidth(std::string_view text, const QFontMetrics* metrics, int maxWidth, uint8_t style,
                         std::string& result) {
    result.clear();
    if (!metrics || text.empty() || maxWidth <= 0) return;
    // Any style other than kPathEllipsis shortens at the end.
    result = FromQString(
        metrics->elidedText(ToQString(text), style == kPathEllipsis ? Qt::ElideMiddle : Qt::ElideRight, maxWidth));
}

}  // namespace kx
