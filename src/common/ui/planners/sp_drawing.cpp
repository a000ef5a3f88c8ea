#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/sp_types.h"

#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/gdi_drawing.h"

namespace kx {
namespace {


}  // namespace

void SPFillBar(QPainter& p, const QRect& r, uint8_t barStyle) {
    static constexpr TColor kBars[] = {0x0080FF, kSPWhite, 0xFF0000, 0x800080, kSPWhite, kSPSilver};
    const TColor c = barStyle < 6 ? kBars[barStyle] : kSPWhite;
    if (barStyle == 1) {
        p.fillRect(r, Qt::white);
        p.fillRect(r, QBrush(ToQColor(0x0080FF), Qt::BDiagPattern));
        return;
    }
    p.fillRect(r, ToQColor(c));
}

void SPFillCellBackground(QPainter& p, const QRect& r, bool active, TColor color) {
    TColor c = BlendColors(BlendColors(color, kSPWhite), kSPWhite);
    if (active) c = BlendColors(c, kSPWhite);
    p.fillRect(r, ToQColor(c));
}

void SPFillRowLine(QPainter& p, const QRect& r, bool hourLine, TColor color) {
    TColor q = BlendColors(BlendColors(color, kSPWhite), kSPWhite);
    if (hourLine) q = BlendColors(color, q);
    p.fillRect(r, ToQColor(BlendColors(q, kSPSilver)));
}

void SPDrawItemBody(QPainter& p, const QRect& r, TColor color, bool selected, bool vertical) {
    const TColor body = color == clNone ? kSPWhite : color;
    FillGradientRect(&p, QRectF(r), body, vertical ? kGradientVertical : kGradientHorizontal, kSPWhite);
    p.setBrush(Qt::NoBrush);
    p.setPen(ToQColor(selected ? clHighlight : kSPGray));
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (selected) p.drawRect(r.adjusted(1, 1, -2, -2));
}

}  // namespace kx
