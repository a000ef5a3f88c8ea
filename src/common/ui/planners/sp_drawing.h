#pragma once
// The drawing routines all planner views share: cell and row-line fills,
// the time bar fills by bar style, an item's body and frame.
#include <QRect>

#include <cstdint>

#include "common/text/colour_utils.h"

class QPainter;

namespace kx {

// The time bar fill of a bar style (0 orange, 1 hatched, 2 blue, 3 purple,
// 4 white, 5 silver; others white).
void SPFillBar(QPainter& p, const QRect& r, uint8_t barStyle);
// A cell's background: color lightened twice, the working part once more.
void SPFillCellBackground(QPainter& p, const QRect& r, bool active, TColor color);
// A line between rows; hour lines darker.
void SPFillRowLine(QPainter& p, const QRect& r, bool hourLine, TColor color);
// An item's body from its colour (clNone as white) to white, framed; a
// selected item gets the highlight frame twice.
void SPDrawItemBody(QPainter& p, const QRect& r, TColor color, bool selected, bool vertical);

}  // namespace kx
