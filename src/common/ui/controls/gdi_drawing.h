#pragma once
// Smooth scaling of window thumbnails and the gradient fills of the rights
// grids' rows and headers.
#include <QImage>
#include <QRectF>

#include "common/text/colour_utils.h"

class QPainter;

namespace kx {

// A 24-bit copy of source, smoothly scaled to round(width × factor) by
// round(factor × height), halves rounded to even.
void ScaleBitmap(const QImage& source, QImage& target, double factor);

// Linear gradient modes: 0 horizontal, 1 vertical, 2 forward and 3 backward
// diagonal.
inline constexpr int kGradientHorizontal = 0;
inline constexpr int kGradientVertical = 1;
// Fills rect solid with first when both colours are equal, else with a
// gradient from first to second in the mode; colours drawn opaque.
void FillGradientRect(QPainter* painter, const QRectF& rect, TColor first, int gradientMode, TColor second);

}  // namespace kx
