#pragma once
// The drawing routines all planner views share: cell and row-line fills,
// the time bar fills by bar style, an item's body and frame, the glow of
// the hot item, the drop shadow and the marks of items out of sight.
#include <QPixmap>
#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

#include "common/text/colour_utils.h"

class QPainter;

namespace kx {

class TSPPlannerResource;
class TSPPlanIcons;

// An item's icons in a column at the leading side of r (a new column when
// the next would reach the bottom); r then starts past them.
void SPDrawIcons(QPainter& p, QRect& r, const TSPPlanIcons& icons, const std::vector<QPixmap>& images,
                 const std::vector<QPixmap>& states, bool rtl);
// The icons on paper: squares of size in a row at the leading side, with
// gap after each; the first that does not fit ends the row.
void SPPrintIcons(QPainter& p, QRect& r, const TSPPlanIcons& icons, const std::vector<QPixmap>& images,
                  const std::vector<QPixmap>& states, TColor back, bool rtl, int size, int gap);

// The time bar fill of a bar style (0 orange, 1 hatched, 2 blue, 3 purple,
// 4 white, 5 silver; others white).
void SPFillBar(QPainter& p, const QRect& r, uint8_t barStyle);
// A cell's background: color lightened twice, the working part once more.
void SPFillCellBackground(QPainter& p, const QRect& r, bool active, TColor color);
// A line between rows; hour lines darker.
void SPFillRowLine(QPainter& p, const QRect& r, bool hourLine, TColor color);
// A two-colour gradient from color2 at the top (or left) to color.
void SPFillGradient(QPainter& p, const QRect& r, bool horizontal, TColor color, TColor color2);
// An item's body from its colour (clNone as white) to white, framed; a
// selected item gets the highlight frame twice.
void SPDrawItemBody(QPainter& p, const QRect& r, TColor color, bool selected, bool vertical);
// The frame of a bar: two pixels of highlight when selected, else one of
// grey; the sides the item runs on beyond are left open.
void SPDrawItemBorder(QPainter& p, const QRect& r, bool extendsAfter, bool extendsBefore, bool selected, bool rtl);
// The warm band along the bottom of the item under the mouse (3 pixels).
void SPDrawGlow(QPainter& p, const QRect& r);
// A soft shadow 4 pixels wide right of and below r.
void SPDrawShadow(QPainter& p, const QRect& r);
// Arrows in the trailing corner telling of items above or below the rows.
void SPDrawScrollMarks(QPainter& p, const QRect& r, bool moreAbove, bool moreBelow, bool rtl);
// The mark of items that did not fit (15 by 7 at the bottom's leading side).
void SPDrawMoreMark(QPainter& p, const QRect& r, bool rtl);
inline constexpr int kSPGlowHeight = 3;
// A sunken line: button shadow, then white one pixel further on.
void SPEtchedLine(QPainter& p, int x1, int y1, int x2, int y2);

// An image at the leading side of r when three of its widths fit (at most
// r's height high); r then starts gap pixels after it.
void SPDrawLeadingImage(QPainter& p, QRect& r, const QPixmap* image, bool rtl, int gap);

// The caption of a resource in r: its name, or its short name when the name
// does not fit (vertical: down the rect's height).
std::string SPResourceCaption(const TSPPlannerResource& resource, const QRect& r, bool vertical, int charWidth,
                              int textHeight);

}  // namespace kx
