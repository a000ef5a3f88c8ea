#pragma once
// Drawing helpers of lists, headers, bars and tabs over QPainter: gradient
// bands, rotated and centred texts, texts with inline formatting tags and
// texts shortened with an ellipsis. Colour arithmetic: common/colour_utils.h.
#include <QColor>
#include <QRect>

#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/colour_utils.h"

class QFontMetrics;
class QPainter;

namespace kx {

QColor ToQColor(TColor color);  // system colours resolved
TColor FromQColor(const QColor& color);

// Count bands from colorFrom (one step past it) to colorTo; direction 0:
// rows, 1: columns, else nothing. False when count is below 1.
bool GradientFillRect(QPainter* painter, const QRect& r, int count, TColor colorFrom, TColor colorTo,
                      uint8_t direction);
// Text turned by angle degrees (counter-clockwise), starting at the bottom
// of r, centred across it: 90 gives the caption of a side tab.
void DrawRotatedText(QPainter* painter, const QRect& r, int angle, std::string_view text);
// One line centred with an end ellipsis, or wrapped and centred.
void DrawTextCentered(QPainter* painter, std::string_view text, const QRect& r, bool wordWrap);
// Text with <b> <i> <u> (and closing) tags, <c:colour> and CR LF breaks.
// plainText gets the text without tags; width the width drawn (from r's
// left + 2). Without a painter nothing is drawn or measured. The painter's
// font and pen come back as they were. With state bit 0 set and not
// selected, colour tags are ignored.
void DrawTaggedText(QPainter* painter, const QRect& r, uint16_t state, std::string_view text, bool selected,
                    std::string& plainText, int& width, bool measureOnly);
// Ellipsis styles of MinimizeTextToWidth.
inline constexpr uint8_t kPathEllipsis = 0;
inline constexpr uint8_t kEndEllipsis = 1;
// The text shortened to maxWidth with an ellipsis in the middle (path) or at
// the end; empty when metrics or text is missing or maxWidth is not positive.
void MinimizeTextToWidth(std::string_view text, const QFontMetrics* metrics, int maxWidth, uint8_t style,
                         std::string& result);

}  // namespace kx
