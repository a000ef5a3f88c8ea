// The tab control's colour helpers against values worked out by hand, and
// its gradient fill.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/tabs/pw_tab_colours.h"

namespace kx {
namespace {

TEST(PwTabControlColours, HelpersGiveTheHandWorkedValues) {
    int h = 0, l = 0, s = 0;
    pwtab::ColorToHLS(RGBColor(240, 155, 20), h, l, s);
    EXPECT_EQ(h, 25);
    EXPECT_EQ(l, 122);
    EXPECT_EQ(s, 211);
    struct TCase {
        const char* What;
        TColor Got, Expected;
    };
    const TCase cases[] = {
        // Hue 25 + 120, full saturation, luminance 140.
        {"complement", pwtab::ComplementColor(RGBColor(240, 155, 20), 140), RGBColor(43, 119, 255)},
        // A full turn is 239: hue 239 is red, 240 lies a little past it.
        {"hue 239", pwtab::HLSToColor(239, 120, 240), RGBColor(255, 0, 0)},
        {"hue 240", pwtab::HLSToColor(240, 120, 240), RGBColor(255, 6, 0)},
        {"grey has no hue", pwtab::HLSToColor(0, 120, 0), RGBColor(128, 128, 128)},
        {"blend 0", pwtab::BlendColors(RGBColor(200, 100, 0), RGBColor(10, 50, 255), 0), RGBColor(10, 50, 255)},
        {"blend 128", pwtab::BlendColors(RGBColor(200, 100, 0), RGBColor(10, 50, 255), 128), RGBColor(105, 75, 127)},
        {"blend 255", pwtab::BlendColors(RGBColor(200, 100, 0), RGBColor(10, 50, 255), 255), RGBColor(200, 100, 0)},
        // Halves with the low bit of each channel dropped.
        {"average", pwtab::AverageColors(RGBColor(0x40, 0x80, 0xFF), RGBColor(0x30, 0x20, 0x10)), RGBColor(0x38, 0x50, 0x87)},
        // Luminance stops at 255 (beyond white on the 240 scale).
        {"lighten at the limit", pwtab::LightenColor(RGBColor(200, 100, 50), 1000), pwtab::LightenColor(RGBColor(200, 100, 50), 255)},
        {"lighten to white", pwtab::LightenColor(RGBColor(200, 100, 50), 1000), RGBColor(255, 255, 255)},
        {"darken to black", pwtab::DarkenColor(RGBColor(200, 100, 50), 1000), RGBColor(0, 0, 0)},
        {"adjust 0", pwtab::AdjustColor(RGBColor(1, 2, 3), 0), RGBColor(1, 2, 3)},
        {"adjust negative", pwtab::AdjustColor(RGBColor(200, 100, 50), -20), pwtab::DarkenColor(RGBColor(200, 100, 50), 20)},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Got, c.Expected) << c.What;
}

TEST(PwTabControlColours, GradientRunsInFixedPointSteps) {
    // Upward over 4 rows from 0 to 100: increment (100 × 65536) div 4, so
    // the bottom row holds colour1 and each row up a quarter more.
    QImage image(3, 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        pwtab::FillGradient(p, QRect(0, 0, 3, 4), pwtab::kGradientUpward, 1, RGBColor(0, 0, 0), RGBColor(100, 0, 0));
    }
    const int expected[4] = {75, 50, 25, 0};  // top row first
    for (int y = 0; y < 4; ++y) EXPECT_EQ(image.pixelColor(1, y).red(), expected[y]) << y;
    // Leftward over 3 columns from 0 to 10: (10 × 65536) div 3 per column.
    {
        QPainter p(&image);
        pwtab::FillGradient(p, QRect(0, 0, 3, 4), pwtab::kGradientLeftward, 1, RGBColor(0, 0, 0), RGBColor(0, 10, 0));
    }
    EXPECT_EQ(image.pixelColor(2, 0).green(), 0);
    EXPECT_EQ(image.pixelColor(1, 0).green(), 3);
    EXPECT_EQ(image.pixelColor(0, 0).green(), 6);
    // An empty rectangle draws nothing.
    QImage untouched = image;
    {
        QPainter p(&image);
        pwtab::FillGradient(p, QRect(0, 0, 0, 4), pwtab::kGradientUpward, 1, RGBColor(9, 9, 9), RGBColor(9, 9, 9));
    }
    EXPECT_EQ(image, untouched);
}

}  // namespace
}  // namespace kx
