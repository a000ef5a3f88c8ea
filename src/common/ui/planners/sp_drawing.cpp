/*
 * Paints the pieces that planner views are built from: cell backgrounds, item bodies and borders,
 * shadows, marks and icons. Nothing is kept between calls but the shadow pictures. Functions that
 * take the rectangle by reference cut off the part they used, so the caller draws its text
 * afterwards in what is left. Some functions leave their own pen and brush set in the painter; the
 * mark functions restore it. QRect's right() and bottom() name the last pixel inside, hence the
 * many + 1 terms.
 */
#include "common/ui/planners/sp_drawing.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/gdi_drawing.h"
#include "common/ui/planners/sp_plan_item.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/sp_types.h"

namespace kx {
namespace {

// The shadow's alpha values, 4 by 4 per piece, rows top to bottom.
constexpr uint8_t kShadowTopRight[4][4] = {{10, 7, 4, 1}, {30, 22, 11, 4}, {60, 45, 22, 7}, {80, 60, 30, 10}};
constexpr uint8_t kShadowRight[4][4] = {{90, 68, 34, 11}, {90, 68, 34, 11}, {90, 68, 34, 11}, {90, 68, 34, 11}};
constexpr uint8_t kShadowBottomRight[4][4] = {{80, 60, 30, 10}, {60, 45, 22, 7}, {30, 22, 11, 4}, {10, 7, 4, 1}};
constexpr uint8_t kShadowBottom[4][4] = {{90, 90, 90, 90}, {68, 68, 68, 68}, {34, 34, 34, 34}, {11, 11, 11, 11}};
constexpr uint8_t kShadowBottomLeft[4][4] = {{10, 30, 60, 80}, {7, 22, 45, 60}, {4, 11, 22, 30}, {1, 4, 7, 10}};

// The format wants colours already multiplied by alpha; for black they are 0 at any alpha, so the
// pixels can be stored as they are.
QImage ShadowPiece(const uint8_t (&alpha)[4][4]) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) image.setPixel(x, y, qRgba(0, 0, 0, alpha[y][x]));
    return image;
}

// The picture of an icon entry, nullptr when the entry names none.
const QPixmap* IconPicture(int entry, const std::vector<QPixmap>& images, const std::vector<QPixmap>& states) {
    // Entries from 0 up index images directly, negative ones index states by their absolute value:
    // 2 is images[2], -1 is states[1]. As 0 belongs to images, states[0] is never used. The
    // pointer leads into the caller's vector.
    if (entry >= 0) return entry < static_cast<int>(images.size()) ? &images[entry] : nullptr;
    const int k = -entry;
    return k > 0 && k < static_cast<int>(states.size()) ? &states[k] : nullptr;
}

void Triangle(QPainter& p, int x, int y, bool up) {
    // An arrow head 9 wide and 5 high inside a 20 by 8 mark.
    const int tip = up ? y + 1 : y + 6, base = up ? y + 6 : y + 1;
    p.drawPolygon(QPolygon({QPoint(x + 6, base), QPoint(x + 14, base), QPoint(x + 10, tip)}));
}

}  // namespace

// Any style above 5 is drawn white, so an unknown value cannot read past the table.
void SPFillBar(QPainter& p, const QRect& r, uint8_t barStyle) {
    static constexpr TColor kBars[] = {0x0080FF, kSPWhite, 0xFF0000, 0x800080, kSPWhite, kSPSilver};
    const TColor c = barStyle < 6 ? kBars[barStyle] : kSPWhite;
    if (barStyle == 1) {
        // A pattern brush paints only its strokes, so the white ground has to be laid first.
        p.fillRect(r, Qt::white);
        p.fillRect(r, QBrush(ToQColor(0x0080FF), Qt::BDiagPattern));
        return;
    }
    p.fillRect(r, ToQColor(c));
}

void SPFillCellBackground(QPainter& p, const QRect& r, bool active, TColor color) {
    TColor c = BlendColors(BlendColors(color, kSPWhite), kSPWhite);
    // One more blend with white sets active cells off from the others.
    if (active) c = BlendColors(c, kSPWhite);
    p.fillRect(r, ToQColor(c));
}

void SPFillRowLine(QPainter& p, const QRect& r, bool hourLine, TColor color) {
    TColor q = BlendColors(BlendColors(color, kSPWhite), kSPWhite);
    // Mixing the column's colour in once more makes the line at a full hour differ from the lines
    // between.
    if (hourLine) q = BlendColors(color, q);
    p.fillRect(r, ToQColor(BlendColors(q, kSPSilver)));
}

void SPFillGradient(QPainter& p, const QRect& r, bool horizontal, TColor color, TColor color2) {
    FillGradientRect(&p, QRectF(r), color2, horizontal ? kGradientHorizontal : kGradientVertical, color);
}

void SPDrawItemBody(QPainter& p, const QRect& r, TColor color, bool selected, bool vertical) {
    const TColor body = color == clNone ? kSPWhite : color;
    FillGradientRect(&p, QRectF(r), body, vertical ? kGradientVertical : kGradientHorizontal, kSPWhite);
    p.setBrush(Qt::NoBrush);
    p.setPen(ToQColor(selected ? clHighlight : kSPGray));
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's width and height, so
    // both are reduced to keep the frame inside r. Selection adds a second frame within the first.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (selected) p.drawRect(r.adjusted(1, 1, -2, -2));
}

void SPDrawItemBorder(QPainter& p, const QRect& r, bool extendsAfter, bool extendsBefore, bool selected, bool rtl) {
    const int w = selected ? 2 : 1;
    const QColor c = ToQColor(selected ? clHighlight : kSPGray);
    p.fillRect(QRect(r.left(), r.top(), r.width(), w), c);
    p.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), c);
    // Before and after follow the reading direction: an item that goes on afterwards is open on
    // the right, or on the left when rtl is set. An open side gets no line, while the top and
    // bottom lines always run the full width.
    const bool openLeft = rtl ? extendsAfter : extendsBefore, openRight = rtl ? extendsBefore : extendsAfter;
    if (!openLeft) p.fillRect(QRect(r.left(), r.top(), w, r.height()), c);
    if (!openRight) p.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), c);
}

void SPDrawGlow(QPainter& p, const QRect& r) {
    // The glow takes the lowest kSPGlowHeight rows of r, and a lower rectangle gets none, since
    // the rows would stick out at the top.
    if (r.height() < kSPGlowHeight) return;
    static constexpr QRgb kRows[kSPGlowHeight] = {0xFFFFE7A8, 0xFFFFD36B, 0xFFF5B335};
    for (int i = 0; i < kSPGlowHeight; ++i)
        p.fillRect(QRect(r.left(), r.bottom() - kSPGlowHeight + 1 + i, r.width(), 1), QColor::fromRgba(kRows[i]));
}

// The shadow lies outside r, 4 pixels to the right and 4 below, so a painter clipped to r shows
// nothing of it.
void SPDrawShadow(QPainter& p, const QRect& r) {
    static const QImage topRight = ShadowPiece(kShadowTopRight), right = ShadowPiece(kShadowRight),
                        bottomRight = ShadowPiece(kShadowBottomRight), bottom = ShadowPiece(kShadowBottom),
                        bottomLeft = ShadowPiece(kShadowBottomLeft);
    // The corner pieces keep their size and the sides are stretched between them. For r at 0, 0
    // with 100 by 20 pixels, the right side is 4 by 16 at (100, 4) and the bottom side 96 by 4 at
    // (4, 20). A side of 4 pixels or less leaves nothing to stretch and is skipped.
    const int x = r.right() + 1, y = r.bottom() + 1;
    p.drawImage(QPoint(x, r.top()), topRight);
    if (y > r.top() + 4) p.drawImage(QRect(x, r.top() + 4, 4, y - r.top() - 4), right);
    p.drawImage(QPoint(x, y), bottomRight);
    if (x > r.left() + 4) p.drawImage(QRect(r.left() + 4, y, x - r.left() - 4, 4), bottom);
    p.drawImage(QPoint(r.left(), y), bottomLeft);
}

void SPDrawScrollMarks(QPainter& p, const QRect& r, bool moreAbove, bool moreBelow, bool rtl) {
    if (!moreAbove && !moreBelow) return;
    // The mark is 20 wide and sits at the end of the reading direction: right, or left with rtl.
    const int x = rtl ? r.left() : r.right() + 1 - 20;
    p.save();
    p.setPen(ToQColor(kSPGray));
    p.setBrush(ToQColor(clHighlight));
    if (moreAbove) Triangle(p, x, r.top(), true);
    if (moreBelow) Triangle(p, x, r.bottom() + 1 - 8, false);
    p.restore();
}

void SPDrawMoreMark(QPainter& p, const QRect& r, bool rtl) {
    const int x = rtl ? r.right() + 1 - 15 : r.left(), y = r.bottom() + 1 - 9;
    p.save();
    // Without a pen each dot is exactly 2 by 2; an outline would make it larger. The dots start at
    // x + 2, x + 6 and x + 10.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int i = 0; i < 3; ++i) p.drawRect(QRect(x + 2 + i * 4, y + 4, 2, 2));
    p.restore();
}

void SPDrawLeadingImage(QPainter& p, QRect& r, const QPixmap* image, bool rtl, int gap) {
    // A picture may take at most a third of the width, so that the text keeps its room: in 50
    // pixels a picture of 16 is drawn and one of 17 is not. If it is skipped, r stays as it was.
    if (!image || image->isNull() || 3 * image->width() > r.width()) return;
    // A picture that is too high is cut at the bottom, not scaled.
    const int h = std::min(image->height(), r.height());
    const int x = rtl ? r.right() + 1 - image->width() : r.left();
    p.drawPixmap(QPoint(x, r.top()), *image, QRect(0, 0, image->width(), h));
    if (rtl)
        r.setRight(x - gap - 1);
    else
        r.setLeft(x + image->width() + gap);
}

// The white line runs one pixel beside the dark one, to the right for a vertical line and below
// for any other.
void SPEtchedLine(QPainter& p, int x1, int y1, int x2, int y2) {
    p.setPen(ToQColor(kSPBtnShadow));
    p.drawLine(x1, y1, x2, y2);
    p.setPen(Qt::white);
    if (x1 == x2)
        p.drawLine(x1 + 1, y1, x2 + 1, y2);
    else
        p.drawLine(x1, y1 + 1, x2, y2 + 1);
}

void SPDrawIcons(QPainter& p, QRect& r, const TSPPlanIcons& icons, const std::vector<QPixmap>& images,
                 const std::vector<QPixmap>& states, bool rtl) {
    if (icons.Count() == 0 || (images.empty() && states.empty())) return;
    // The cell is as large as the largest picture in both lists, not just those this item uses, so
    // icons line up alike in all items.
    int w = 0, h = 0;
    for (const auto* list : {&images, &states})
        for (const QPixmap& pm : *list) {
            w = std::max(w, pm.width());
            h = std::max(h, pm.height());
        }
    if (w <= 0 || h <= 0) return;
    int column = 0, y = r.top(), lastColumn = -1;
    for (int i = 0; i < icons.Count(); ++i) {
        const QPixmap* pm = IconPicture(icons.Items(i), images, states);
        if (!pm) continue;
        // Icons fill a column downwards, then the next one. With cells 16 high in 40 pixels, the
        // third would end at 48 and moves on. The first icon never moves, so a low rectangle still
        // shows one, cut to its height.
        if (lastColumn >= 0 && y + h > r.bottom() + 1) {
            ++column;
            y = r.top();
        }
        const int x = rtl ? r.right() + 1 - (column + 1) * w : r.left() + column * w;
        // A column that does not fit in full ends the drawing; the remaining icons are dropped.
        if (x < r.left() || x + w > r.right() + 1) break;
        p.drawPixmap(QPoint(x, y), *pm, QRect(0, 0, pm->width(), std::min(pm->height(), r.bottom() + 1 - y)));
        lastColumn = column;
        y += h;
    }
    // With no icon drawn, r keeps its full width. Otherwise it loses the columns used and a small
    // gap, two columns of 16 moving the left edge by 34, but it never shrinks past its opposite
    // edge.
    if (lastColumn < 0) return;
    if (rtl)
        r.setRight(std::max(r.left(), r.right() + 1 - (lastColumn + 1) * w - 1));
    else
        r.setLeft(std::min(r.right(), r.left() + (lastColumn + 1) * w + 2));
}

void SPPrintIcons(QPainter& p, QRect& r, const TSPPlanIcons& icons, const std::vector<QPixmap>& images,
                  const std::vector<QPixmap>& states, TColor back, bool rtl, int size, int gap) {
    if (icons.Count() == 0 || size <= 0) return;
    for (int i = 0; i < icons.Count(); ++i) {
        const QPixmap* pm = IconPicture(icons.Items(i), images, states);
        if (!pm) continue;
        if (r.width() < size) break;
        // The picture is first laid on a cell filled with the item's colour, so the printer gets
        // an opaque picture and has no transparency to handle.
        QPixmap cell(pm->size());
        cell.fill(ToQColor(back));
        {
            // The inner block ends this painter before cell is drawn; a pixmap should not be used
            // as a source while a painter is still active on it.
            QPainter q(&cell);
            q.drawPixmap(0, 0, *pm);
        }
        // Each picture is scaled to a square of the given size, whatever its own proportions, and
        // r then moves on past it for the next one.
        const QRect square(rtl ? r.right() + 1 - size : r.left(), r.top(), size, size);
        p.drawPixmap(square, cell);
        if (rtl)
            r.setRight(r.right() - size - gap);
        else
            r.setLeft(r.left() + size + gap);
    }
}

std::string SPResourceCaption(const TSPPlannerResource& resource, const QRect& r, bool vertical, int charWidth,
                              int textHeight) {
    const std::string& name = resource.Name();
    if (resource.ShortName().empty()) return name;
    // Three characters are added as a margin. A name of 12 at 7 pixels each needs 105: written
    // vertically, that much height; otherwise the width times the number of text lines, so 60 by
    // 30 with lines of 14 offers 120 and shows the full name.
    const int need = (static_cast<int>(name.size()) + 3) * charWidth;
    const bool fits = vertical ? r.height() >= need
                               : r.width() * (textHeight > 0 ? r.height() / textHeight : 0) >= need;
    return fits ? name : resource.ShortName();
}

}  // namespace kx
