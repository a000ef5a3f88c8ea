/*
 * Converts colours between red-green-blue and a hue, luminance and saturation form, mixes them,
 * and paints banded gradients. Lightening, darkening and complementing go out through ColorToHLS,
 * change some of the three numbers and come back through HLSToColor, while blending and averaging
 * work on the channels directly. Nothing here keeps state, and colours pass through ColorToRGB
 * before their channels are read.
 */
#include "common/ui/tabs/pw_tab_colours.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/ui/controls/colour_drawing.h"

namespace kx::pwtab {
namespace {

int PwRoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

uint8_t HlsChannelByte(double value) {
    return static_cast<uint8_t>(std::clamp(PwRoundHalfEven(std::min(value, 1.0) * 255.0), 0, 255));
}

}  // namespace

void ColorToHLS(TColor color, int& hue, int& luminance, int& saturation) {
    const TColor c = ColorToRGB(color);
    const double r = RedOf(c) / 255.0, g = GreenOf(c) / 255.0, b = BlueOf(c) / 255.0;
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b});
    const double l = (mx + mn) / 2;
    double h = 0, s = 0;
    if (mx != mn) {
        const double d = mx - mn;
        // The divisor switches at half luminance so that s can reach 1 on both sides. Orange (240,
        // 155, 20) has l = 0.51 and d = 0.863, so s = 0.863 / 0.98 = 0.88, stored as 211.
        s = l < 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        if (r == mx)
            h = (g - b) / d;
        else if (g != mx)
            h = 4 + (r - g) / d;
        else
            h = 2 + (b - r) / d;
        h /= 6;
        // With red largest and blue above green, h comes out negative; a full turn brings it back
        // into 0..1.
        if (h < 0) h += 1;
    }
    hue = PwRoundHalfEven(h * 240);
    saturation = PwRoundHalfEven(s * 240);
    luminance = PwRoundHalfEven(l * 240);
}

TColor HLSToColor(int hue, int luminance, int saturation) {
    const double l = luminance / 240.0, s = saturation / 240.0;
    const double t2 = l < 0.5 ? l * (1 + s) : l + s - l * s;
    if (t2 <= 0) return RGBColor(0, 0, 0);
    const double t1 = 2 * l - t2;
    const double h6 = hue / 239.0 * 6;
    const int sector = static_cast<int>(h6);
    const double v = (t2 - t1) * (h6 - sector);
    double r, g, b;
    switch (sector) {
        case 1: r = t2 - v, g = t2, b = t1; break;
        case 2: r = t1, g = t2, b = t1 + v; break;
        case 3: r = t1, g = t2 - v, b = t2; break;
        case 4: r = t1 + v, g = t1, b = t2; break;
        case 5: r = t2, g = t1, b = t2 - v; break;
        // Sectors 0 and 6 share this case: hue 239 gives h6 = 6 and v = 0, the same colour as hue
        // 0.
        default: r = t2, g = t1 + v, b = t1; break;
    }
    return RGBColor(HlsChannelByte(r), HlsChannelByte(g), HlsChannelByte(b));
}

TColor LightenColor(TColor color, int n) {
    int h, l, s;
    ColorToHLS(color, h, l, s);
    // Sums from 241 to 255 exceed the scale; HlsChannelByte then cuts the channels to 255, which
    // gives white.
    return HLSToColor(h, std::min(l + n, 255), s);
}

TColor DarkenColor(TColor color, int n) {
    int h, l, s;
    ColorToHLS(color, h, l, s);
    return HLSToColor(h, std::max(l - n, 0), s);
}

TColor AdjustColor(TColor color, int n) {
    if (n < 0) return DarkenColor(color, -n);
    if (n > 0) return LightenColor(color, n);
    return color;
}

TColor ComplementColor(TColor color, int luminance) {
    int h, l, s;
    ColorToHLS(color, h, l, s);
    // 120 is half of the 240 scale. The branch keeps the hue in range: 25 becomes 145 and 145
    // becomes 25.
    return HLSToColor(h < 120 ? h + 120 : h - 120, luminance, 240);
}

TColor BlendColors(TColor fore, TColor back, int alpha) {
    const TColor f = ColorToRGB(fore), k = ColorToRGB(back);
    const float a = static_cast<float>(alpha) / 255.0f;
    auto mix = [a](uint8_t x, uint8_t y) {
        const float v = static_cast<float>(x) * a + static_cast<float>(y) * (1.0f - a);
        return static_cast<uint8_t>(std::clamp(static_cast<int>(std::nearbyint(v)), 0, 255));
    };
    return RGBColor(mix(RedOf(f), RedOf(k)), mix(GreenOf(f), GreenOf(k)), mix(BlueOf(f), BlueOf(k)));
}

TColor AverageColors(TColor color1, TColor color2) {
    const uint32_t a = static_cast<uint32_t>(ColorToRGB(color1)), b = static_cast<uint32_t>(ColorToRGB(color2));
    // Shifting the packed word slides each byte's low bit into the byte below; the 7F mask clears
    // it, and two halves of at most 127 cannot carry into a neighbour.
    return static_cast<TColor>(((a >> 1) & 0x7F7F7F7Fu) + ((b >> 1) & 0x7F7F7F7Fu));
}

void FillGradient(QPainter& painter, const QRect& rect, int kind, int step, TColor colour1, TColor colour2) {
    if (rect.width() <= 0 || rect.height() <= 0) return;
    const TColor c1 = ColorToRGB(colour1), c2 = ColorToRGB(colour2);
    const bool vertical = kind == kGradientUpward;
    if (!vertical && kind != kGradientLeftward) {
        painter.fillRect(rect, ToQColor(c2));
        return;
    }
    const int n = vertical ? rect.height() : rect.width();
    const int from[3] = {RedOf(c1), GreenOf(c1), BlueOf(c1)};
    const int to[3] = {RedOf(c2), GreenOf(c2), BlueOf(c2)};
    int64_t increment[3];
    // Dividing by n makes the last pixel stop one step before colour2: 0 to 255 over 100 pixels
    // adds 167116 a pixel and reaches 252 at pixel 99.
    for (int k = 0; k < 3; ++k) increment[k] = (static_cast<int64_t>(to[k] - from[k]) * 65536) / n;
    auto colourAt = [&](int i) {
        uint8_t v[3];
        for (int k = 0; k < 3; ++k) v[k] = static_cast<uint8_t>(((static_cast<int64_t>(from[k]) << 16) + increment[k] * i) >> 16);
        return RGBColor(v[0], v[1], v[2]);
    };
    // Larger values are turned into a band size: 64 becomes 255 / 64 + 1 = 4 pixels.
    if (step > 8) step = 255 / step + 1;
    const int join = std::max(step - 1, 0);
    painter.save();
    painter.setPen(Qt::NoPen);
    // Pixel 0 is the bottom row (upward) or the rightmost column (leftward).
    for (int i = 0; i < n;) {
        const TColor c = colourAt(i);
        int end = i + 1 + join;
        while (end < n && colourAt(end) == c) ++end;
        end = std::min(end, n);
        const int len = end - i;
        // QRect's bottom and right are inclusive, so the band for pixels i to end - 1 starts at
        // bottom - end + 1.
        const QRect band = vertical ? QRect(rect.left(), rect.bottom() - end + 1, rect.width(), len)
                                    : QRect(rect.right() - end + 1, rect.top(), len, rect.height());
        painter.fillRect(band, ToQColor(c));
        i = end;
    }
    painter.restore();
}

}  // namespace kx::pwtab
