#pragma once
// Small value types shared by the planner views.
#include <cstdint>
#include <string>

#include "common/text/colour_utils.h"

namespace kx {

// One millisecond as a date-time value: the tolerance of slot edges.
inline constexpr double kSPOneMs = 1.0 / 86'400'000.0;
// Colours of lines and frames.
inline constexpr TColor kSPGray = 0x808080;
inline constexpr TColor kSPWhite = 0xFFFFFF;
inline constexpr TColor kSPSilver = 0xC0C0C0;
inline constexpr TColor kSPBtnShadow = SystemColor(16);

enum TSPGroupBy { grNone, grResource, grDate };
enum TSPWeekStart { wsMonday, wsSunday };
enum TSPClockFormat { cfLocaleDefault, cf12Hour, cf24Hour };

// Filter flags: timed items, all-day items, private items.
enum TSPFilterFlag : uint8_t { flNormal = 1, flAllDay = 2, flPrivate = 4 };
inline constexpr uint8_t kSPFilterAll = flNormal | flAllDay | flPrivate;

// Item parts under a point.
enum TSPItemPart {
    ipNone = 0,
    ipLeftEdge = 1,
    ipTopEdge = 2,
    ipRightEdge = 3,
    ipBottomEdge = 4,
    ipMoveGrip = 5,
    ipBody = 6
};

// A cell range; row -1 is the all-day row.
struct TSPCellRange {
    int FirstCol = 0, FirstRow = 0, LastCol = 0, LastRow = 0;
    bool operator==(const TSPCellRange&) const = default;
};

// One column of the cells; Left and Right are set by the layout.
struct TSPPlannerColumn {
    std::string Header, ShortHeader;
    int ImageIndex = -1;
    TColor BackColor = clNone;
    int Left = 0, Right = 0;
};

}  // namespace kx
