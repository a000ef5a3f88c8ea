#include "common/text/colour_hsl240.h"

#include <algorithm>
#include <cmath>

namespace kx {
namespace {

// One channel of the standard HSL-to-RGB conversion.
double HueToChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

int Scaled240(double value) { return static_cast<int>(std::lround(value * 240)); }

}  // namespace

THSL240 ColorToHSL240(TColor color) {
    const TColor c = ColorToRGB(color);
    const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    if (mx == mn) return {0, 0, Scaled240(l)};
    const double d = mx - mn;
    const double s = l > 0.5 ? d / (2 - mx - mn) : d / (mx + mn);
    double h = mx == r ? (g - b) / d + (g < b ? 6 : 0) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    return {Scaled240(h / 6), Scaled240(s), Scaled240(l)};
}

TColor HSL240ToColor(int hue, int saturation, int lightness) {
    const double h = hue / 239.0, s = saturation / 240.0, l = lightness / 240.0;
    double r = l, g = l, b = l;
    if (s != 0) {
        const double q = l < 0.5 ? l * (1 + s) : l + s - l * s;
        const double p = 2 * l - q;
        r = HueToChannel(p, q, h + 1.0 / 3);
        g = HueToChannel(p, q, h);
        b = HueToChannel(p, q, h - 1.0 / 3);
    }
    auto channel = [](double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return RGBColor(channel(r), channel(g), channel(b));
}

TColor LightenColor240(TColor color, int amount) {
    const THSL240 hsl = ColorToHSL240(color);
    return HSL240ToColor(hsl.Hue, hsl.Saturation, std::min(hsl.Lightness + amount, 255));
}

TColor DarkenColor240(TColor color, int amount) {
    const THSL240 hsl = ColorToHSL240(color);
    return HSL240ToColor(hsl.Hue, hsl.Saturation, std::max(hsl.Lightness - amount, 0));
}

}  // namespace kx
