#pragma once
// The frames an objects window shows in its preview for values that are no
// stored documents: a code-list value (special kind 4), a date, a time, a
// date and time (kinds 3 to 5, ranges with special kind 2) and a barcode
// (kind 13). Each change the user makes is handed to the owner as the write
// into the value (in the wire form), which the owner runs when it is ready.
#include <functional>

class QWidget;

namespace kx {

struct TObjPropData;

// Whether the value has one of these frames (the document host shows the rest).
bool HasValueFrame(const TObjPropData& value);
// The frame for value, or null when the focused column shows none (a time
// range's fourth column). column: the grid's focused column, 2 being the
// range's end.
using TValueChange = std::function<void(const std::function<void()>& write)>;
QWidget* CreateValueFrame(QWidget* parent, TObjPropData& value, int column, TValueChange changed);

}  // namespace kx
