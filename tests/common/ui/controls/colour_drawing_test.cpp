/*
 * Paints gradients into a small in-memory image and reads pixels back, then checks tagged text and
 * text shortening through the strings they hand out. The painter is ended before any pixel is
 * read. One result string is passed through successive shortening calls, so a call that left it
 * untouched would be noticed.
 */
#include "common/ui/controls/colour_drawing.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace kx {
namespace {

TEST(ColourDrawing, GradientBands) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    EXPECT_FALSE(GradientFillRect(&p, image.rect(), 0, 0, RGBColor(200, 0, 0), 0));
    // A single band takes the end colour, not the start colour 0.
    EXPECT_TRUE(GradientFillRect(&p, QRect(0, 0, 40, 20), 1, 0, RGBColor(200, 100, 50), 0));
    EXPECT_TRUE(GradientFillRect(&p, QRect(0, 20, 40, 20), 4, RGBColor(0, 0, 0), RGBColor(100, 0, 0), 1));
    p.end();
    EXPECT_EQ(image.pixelColor(5, 5), QColor(200, 100, 50));
    EXPECT_EQ(image.pixelColor(39, 19), QColor(200, 100, 50));
    // Columns of 10 pixels: 25, 50, 75, 100 of red.
    for (int band = 0; band < 4; ++band) EXPECT_EQ(image.pixelColor(band * 10 + 5, 30).red(), 25 * (band + 1));
}

TEST(ColourDrawing, TaggedText) {
    QImage image(200, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(Qt::black);
    const QFont before = p.font();
    std::string plain;
    int width = 0;
    // The unrecognised tag x stays as text; the line break and the other tags drop out, and the
    // colour left open before the C must not remain in the painter's pen.
    DrawTaggedText(&p, QRect(0, 0, 200, 60), 0, "<b>A</b>B<x>\r\n<c:Red>C", false, plain, width, false);
    EXPECT_EQ(plain, "AB<x>C");
    EXPECT_GT(width, 2);
    EXPECT_EQ(p.font(), before);
    EXPECT_EQ(p.pen().color(), QColor(Qt::black));
    p.end();

    DrawTaggedText(nullptr, QRect(0, 0, 10, 10), 0, "<i>x</i>y", false, plain, width, true);
    EXPECT_EQ(plain, "xy");
}

TEST(ColourDrawing, MinimizeTextToWidth) {
    QFontMetrics metrics(QFont("Sans", 10));
    std::string result = "stale";
    // Without metrics nothing can be measured, so "stale" is replaced by an empty result.
    MinimizeTextToWidth("short", nullptr, 100, kEndEllipsis, result);
    EXPECT_EQ(result, "");
    const std::string longText = "/home/user/documents/some/deep/folder/file name.txt";
    MinimizeTextToWidth(longText, &metrics, 120, kEndEllipsis, result);
    EXPECT_LE(metrics.horizontalAdvance(QString::fromStdString(result)), 120);
    EXPECT_EQ(result.rfind("/home", 0), 0u);
    MinimizeTextToWidth(longText, &metrics, 120, kPathEllipsis, result);
    EXPECT_NE(result.find(".txt"), std::string::npos);
    MinimizeTextToWidth("short", &metrics, 1000, kEndEllipsis, result);
    EXPECT_EQ(result, "short");
}

}  // namespace
}  // namespace kx
