#pragma once
// Colours in the model of the Windows colour dialog: hue, saturation and
// lightness each 0..240. Used to shade the solutions button by database type.
#include "common/text/colour_utils.h"

namespace kx {

struct THSL240 {
    int Hue = 0, Saturation = 0, Lightness = 0;
};

// The colour's RGB value as hue, saturation and lightness, each × 240, rounded.
THSL240 ColorToHSL240(TColor color);
// Hue / 239, saturation and lightness / 240; channels limited to 1.
TColor HSL240ToColor(int hue, int saturation, int lightness);
// Lightness + amount, limited to 255 (so a light colour turns white).
TColor LightenColor240(TColor color, int amount);
// Lightness − amount, limited to 0.
TColor DarkenColor240(TColor color, int amount);

}  // namespace kx
