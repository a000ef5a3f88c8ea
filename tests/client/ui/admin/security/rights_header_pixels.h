#pragma once
// Pixel checks for the rights grids: styler colours within a tolerance and
// the ink of a letter's box on a header's second line.
#include <cstdlib>

#include <QColor>
#include <QImage>

#include "common/ui/controls/colour_drawing.h"

namespace kx::test {

inline bool NearStyler(const QColor& shown, TColor expected, int tolerance = 20) {
    const QColor e = ToQColor(expected);
    return std::abs(shown.red() - e.red()) <= tolerance && std::abs(shown.green() - e.green()) <= tolerance &&
           std::abs(shown.blue() - e.blue()) <= tolerance;
}

// Dark pixels of a letter's box on the header's second line; the text of a
// disabled header is grey, lighter than `darker` would count by default.
inline int LetterInk(const QImage& header, int x, int top, int height, int darker = 110) {
    int ink = 0;
    for (int dx = 0; dx < 8; ++dx)
        for (int y = top; y < top + height; ++y) ink += header.pixelColor(x + dx, y).lightness() < darker;
    return ink;
}

}  // namespace kx::test
