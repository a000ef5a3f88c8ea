#pragma once
// How a group header row of the filters window's sheet is painted: a
// gradient from 6 pixels below its top, grey (darker while focused) towards
// the sheet's colour, and a grey line along its bottom edge.
#include <QBrush>
#include <QColor>

namespace kx {

// Group header rows are this high.
constexpr int kGroupHeaderHeight = 22;

// The background of a header row of the given height, relative to the
// painted rectangle.
QBrush GroupHeaderBrush(bool focused, const QColor& sheet, int height = kGroupHeaderHeight);

}  // namespace kx
