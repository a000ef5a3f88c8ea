/*
 * Supplies one shared set of gradient and border colours, and paints such gradients through
 * FillGradientRect.
 */
#include "common/ui/controls/pager_styler.h"

#include "common/ui/controls/gdi_drawing.h"

namespace kx {

const TPagerStyler& OfficePagerStyler() {
    // Built on the first call; later calls return a reference to the same object, so callers need
    // not copy or free it.
    static const TPagerStyler styler{
        {RGBColor(255, 255, 255), RGBColor(214, 228, 247)},  // glow button
        {RGBColor(255, 248, 220), RGBColor(255, 215, 130)},  // hot
        {RGBColor(255, 210, 140), RGBColor(250, 165, 60)},   // pressed
        {RGBColor(255, 246, 214), RGBColor(255, 214, 128)},  // hot tab
        {RGBColor(234, 242, 255), RGBColor(180, 208, 245)},  // selected tab
        RGBColor(101, 147, 207),
        RGBColor(219, 150, 40),
    };
    return styler;
}

void FillStylerGradient(QPainter* painter, const QRectF& rect, const TStylerGradient& gradient) {
    // From is the top colour and To the bottom one.
    FillGradientRect(painter, rect, gradient.From, kGradientVertical, gradient.To);
}

}  // namespace kx
