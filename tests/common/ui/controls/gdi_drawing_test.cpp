// Thumbnail scaling sizes and the gradient fill of the rights grids.
#include <gtest/gtest.h>

#include <QPainter>

#include "common/ui/controls/gdi_drawing.h"

namespace kx {
namespace {

TEST(GdiDrawing, ScaledSizesRoundHalvesToEven) {
    struct TCase {
        int width, height;
        double factor;
        int expectedWidth, expectedHeight;
    };
    const TCase cases[] = {{5, 3, 0.5, 2, 2}, {7, 5, 0.5, 4, 2}, {4, 4, 1.5, 6, 6}, {10, 10, 0.25, 2, 2}};
    for (const TCase& c : cases) {
        QImage source(c.width, c.height, QImage::Format_ARGB32);
        source.fill(Qt::red);
        QImage target;
        ScaleBitmap(source, target, c.factor);
        EXPECT_EQ(target.width(), c.expectedWidth) << c.width << " x " << c.factor;
        EXPECT_EQ(target.height(), c.expectedHeight) << c.height << " x " << c.factor;
        EXPECT_EQ(target.format(), QImage::Format_RGB888);
        EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::red));
    }
    // The target starts as a valid picture, so a null one afterwards shows that the old content
    // was replaced: 1 * 0.2 rounds to 0 pixels.
    QImage target(3, 3, QImage::Format_RGB888);
    ScaleBitmap(QImage(1, 1, QImage::Format_RGB888), target, 0.2);
    EXPECT_TRUE(target.isNull());
}

TEST(GdiDrawing, EqualColoursFillSolidOthersAVerticalGradient) {
    QImage image(10, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        FillGradientRect(&painter, QRectF(0, 0, 5, 20), RGBColor(0, 0, 255), kGradientVertical, RGBColor(0, 0, 255));
        FillGradientRect(&painter, QRectF(5, 0, 5, 20), RGBColor(0, 0, 0), kGradientVertical, RGBColor(255, 255, 255));
    }
    for (int y = 0; y < 20; ++y) EXPECT_EQ(image.pixelColor(2, y), QColor(0, 0, 255)) << y;
    // The bounds are loose because the end rows need not hold the pure end colours: sampled at its
    // middle, row 0 would be about 0.5 / 20 * 255 = 6 and row 19 about 249.
    EXPECT_LT(image.pixelColor(7, 0).red(), 30);
    EXPECT_GT(image.pixelColor(7, 19).red(), 225);
    EXPECT_EQ(image.pixelColor(5, 10), image.pixelColor(9, 10));  // vertical: rows are even
    EXPECT_LT(image.pixelColor(7, 5).red(), image.pixelColor(7, 15).red());
}

}  // namespace
}  // namespace kx
