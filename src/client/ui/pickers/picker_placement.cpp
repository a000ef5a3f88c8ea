/*
 * Computes picker rectangles as plain arithmetic and writes the last one to the desktop file. Both
 * placing functions first settle a rectangle and then shift it through KeepPickerInside, which
 * moves the window but doesn't resize it.
 */
#include "client/ui/pickers/picker_placement.h"

#include <exception>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx {
namespace {

// QRect's right() and bottom() are inclusive; the stored edges are not.
int WorkRight(const QRect& r) { return r.x() + r.width(); }
int WorkBottom(const QRect& r) { return r.y() + r.height(); }

// The left edge comes last and so wins for a window too wide to fit. With the work area ending at
// 1920, a window from 1700 to 2100 moves by 180 to 1520 and 1920.
void KeepPickerInside(TPickerRect& r, const QRect& workArea, bool clampLeft) {
    if (r.Bottom > WorkBottom(workArea)) {
        const int d = r.Bottom - WorkBottom(workArea);
        r.Top -= d;
        r.Bottom -= d;
    }
    if (r.Right > WorkRight(workArea)) {
        const int d = r.Right - WorkRight(workArea);
        r.Left -= d;
        r.Right -= d;
    }
    if (clampLeft && r.Left < 0) {
        // Right must be moved while Left still holds the overhang: -30 and 370 become 0 and 400.
        r.Right -= r.Left;
        r.Left = 0;
    }
}

}  // namespace

TPickerRect CenteredPickerRect(QSize screen, QSize window) {
    TPickerRect r;
    r.Left = screen.width() / 2 - window.width() / 2;
    r.Top = screen.height() / 2 - window.height() / 2;
    r.Right = r.Left + window.width();
    r.Bottom = r.Top + window.height();
    return r;
}

TPickerRect PlacePickerAtPoint(const TPickerRect& remembered, QPoint point, const QRect& workArea) {
    // Both coordinates must be 0. For (0, 50) and a width of 300 the right edge goes to 0, and the
    // clamp then shifts the window to 0 and 300.
    if (point.x() == 0 && point.y() == 0) return remembered;
    TPickerRect r = remembered;
    const int width = r.Right - r.Left, height = r.Bottom - r.Top;
    if (point.x() < 0) {
        r.Left = -point.x();
        r.Right = r.Left + width;
    } else {
        r.Right = point.x();
        r.Left = r.Right - width;
    }
    r.Top = point.y();
    r.Bottom = r.Top + height;
    KeepPickerInside(r, workArea, true);
    return r;
}

TPickerRect PlacePickerInRect(const TPickerRect& given, QSize window, QSize screen, const QRect& workArea,
                              bool clampLeft) {
    TPickerRect r = given;
    // A point with Left or Top equal to 0 fails this test and, being an empty rectangle, is
    // centred instead.
    if (r.Left != 0 && r.Top != 0 && r.Right == 0 && r.Bottom == 0) {
        r.Right = r.Left + window.width();
        r.Bottom = r.Top + window.height();
    } else if (r.Right <= r.Left || r.Bottom <= r.Top) {
        r = CenteredPickerRect(screen, window);
    }
    KeepPickerInside(r, workArea, clampLeft);
    return r;
}

void SavePickerSection(const std::string& section, const QRect& bounds,
                       const std::function<void(TIniDocument&)>& more) {
    const std::string file = (std::filesystem::path(ClientFolders().DesktopsFolder) / "_Last_.dsk").string();
    try {
        IniUpdate(file, [&](TIniDocument& ini) {
            ini.WriteInteger(section, "Left", bounds.x());
            ini.WriteInteger(section, "Top", bounds.y());
            // Stored one past the edge: x 100 and width 400 give 500, where QRect::right() would
            // give 499.
            ini.WriteInteger(section, "Right", bounds.x() + bounds.width());
            ini.WriteInteger(section, "Bottom", bounds.y() + bounds.height());
            if (more) more(ini);
        });
    } catch (const std::exception&) {
    }
}

}  // namespace kx
