#pragma once
// Where a picker window opens: at a caller's point (class and property
// pickers) or in a caller's rectangle (relation, icon and theme pickers),
// kept inside the desktop work area.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>
#include <string>

namespace kx {

// Edges as stored: right and bottom are one past the window.
struct TPickerRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool operator==(const TPickerRect&) const = default;
};

// The window centred on the screen with its designed size.
TPickerRect CenteredPickerRect(QSize screen, QSize window);

// At a point: (0,0) keeps the remembered rectangle as it is. Otherwise a
// negative X puts the left edge at -X, any other X the right edge at X, the
// top at Y; then the bottom, the right and (not the top) the left edge at 0
// are kept inside the work area.
TPickerRect PlacePickerAtPoint(const TPickerRect& remembered, QPoint point, const QRect& workArea);

// In a rectangle: a point given as (Left, Top) with Right and Bottom 0 gets
// the window's size; an empty one centres the window on the screen; the
// result is kept inside the work area by its bottom and right edges, and by
// its left edge at 0 when clampLeft.
TPickerRect PlacePickerInRect(const TPickerRect& given, QSize window, QSize screen, const QRect& workArea,
                              bool clampLeft);

class TIniDocument;

// Updates the picker's section of the desktop file "_Last_.dsk": "Left",
// "Top", "Right", "Bottom" of the window, then whatever more writes. A file
// that cannot be written loses only the remembered place.
void SavePickerSection(const std::string& section, const QRect& bounds,
                       const std::function<void(TIniDocument&)>& more = {});

}  // namespace kx
