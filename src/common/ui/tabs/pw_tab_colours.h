#pragma once
// Colour arithmetic and the gradient fill of the tab control and its
// presets. Colours are resolved to red-green-blue first (system colours
// included). Hue, luminance and saturation run on the 0..240 scale.
#include <QRect>

#include "common/text/colour_utils.h"

class QPainter;

namespace kx::pwtab {

void ColorToHLS(TColor color, int& hue, int& luminance, int& saturation);
// The hue is read as 239 to a full turn, so hue 240 lies just past red.
TColor HLSToColor(int hue, int luminance, int saturation);
// Luminance raised by n, at most 255 / lowered by n, at least 0.
TColor LightenColor(TColor color, int n);
TColor DarkenColor(TColor color, int n);
// Darker for a negative n, lighter for a positive one.
TColor AdjustColor(TColor color, int n);
// The hue turned by a third, full saturation, the given luminance.
TColor ComplementColor(TColor color, int luminance);
// fore over back at alpha 0..255.
TColor BlendColors(TColor fore, TColor back, int alpha);
// Half of each, the low bits dropped.
TColor AverageColors(TColor color1, TColor color2);

// Gradient kinds the tab control asks for.
inline constexpr int kGradientUpward = 2;    // colour1 on the bottom row, colour2 on the top
inline constexpr int kGradientLeftward = 5;  // colour1 on the right column, colour2 on the left
// A linear run in 16.16 fixed-point steps; step groups pixels into bands
// (1: every colour change starts a band). Other kinds fill flat with colour2.
void FillGradient(QPainter& painter, const QRect& rect, int kind, int step, TColor colour1, TColor colour2);

}  // namespace kx::pwtab
