#pragma once
// The colours of the office look of pagers, which the rights grids and the
// security manager's users list also draw their headers and rows with: the
// glow buttons of the header, the tab gradients of hot, drop-target and
// selected rows, and the frames of selected cells.
#include <QRectF>

#include "common/text/colour_utils.h"

class QPainter;

namespace kx {

struct TStylerGradient {
    TColor From = 0, To = 0;
};

struct TPagerStyler {
    TStylerGradient GlowButton, GlowButtonHot, GlowButtonPressed;
    TStylerGradient TabHot, TabSelected;
    TColor BorderSelected = 0, BorderSelectedHot = 0;
};

const TPagerStyler& OfficePagerStyler();

// Fills rect with the gradient, top to bottom.
void FillStylerGradient(QPainter* painter, const QRectF& rect, const TStylerGradient& gradient);

}  // namespace kx
