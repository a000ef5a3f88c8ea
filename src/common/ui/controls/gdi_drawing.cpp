/*
 * Scales an image into a 24-bit copy and fills rectangles with a plain colour or a linear
 * gradient, keeping no state between calls.
 */
#include "common/ui/controls/gdi_drawing.h"

#include <QLinearGradient>
#include <QPainter>

#include <cmath>

#include "common/ui/controls/colour_drawing.h"

namespace kx {
namespace {

// Nearest integer, halves to even (the current rounding mode is to nearest).
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }

QColor OpaqueColour(TColor color) {
    QColor c = ToQColor(color);
    // With alpha fixed at 255, the equality test in FillGradientRect depends on the red, green and
    // blue values alone.
    c.setAlpha(255);
    return c;
}

}  // namespace

// A 101 × 51 image at factor 0.5 gives 50.5 and 25.5, which round to 50 × 26. A null source or a
// size that rounds to zero or less leaves target null.
void ScaleBitmap(const QImage& source, QImage& target, double factor) {
    const int width = RoundHalfEven(source.width() * factor);
    const int height = RoundHalfEven(factor * source.height());
    if (width <= 0 || height <= 0 || source.isNull()) {
        target = QImage();
        return;
    }
    target = source.scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_RGB888);
}

void FillGradientRect(QPainter* painter, const QRectF& rect, TColor first, int gradientMode, TColor second) {
    if (!painter) return;
    const QColor from = OpaqueColour(first), to = OpaqueColour(second);
    if (from == to) {
        painter->fillRect(rect, from);
        return;
    }
    QLinearGradient gradient;
    switch (gradientMode) {
    case kGradientHorizontal: gradient = QLinearGradient(rect.topLeft(), rect.topRight()); break;
    case 2: gradient = QLinearGradient(rect.topLeft(), rect.bottomRight()); break;
    case 3: gradient = QLinearGradient(rect.topRight(), rect.bottomLeft()); break;
    // Mode 1 and any unknown mode run from top to bottom.
    default: gradient = QLinearGradient(rect.topLeft(), rect.bottomLeft()); break;
    }
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter->fillRect(rect, gradient);
}

}  // namespace kx
