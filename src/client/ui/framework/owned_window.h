#pragma once

#include <QRect>

class QWidget;

namespace kx {

// Child windows of the main window are windows of their own on the desktop.
// On X11 they are transients of the program's window group (a window owned by
// another child window: of that window), so that the window manager keeps
// them above the main window, as child windows inside it would be, a click on
// the main window's menu never buries them, and minimising one leaves the main
// window up. After KeepWindowsAboveMain every window of the program but the
// main window gets this hint as it shows.
void KeepWindowsAboveMain(QWidget& main);
// The hint for one window, now (the filter above calls it).
void KeepAboveOwner(QWidget& window);

// Brings the window to the top and gives it the focus, as the user asked
// for it (a window tab, an entry of the Windows menu).
void RaiseAndActivate(QWidget& window);

// A maximised child window fills its owner's work area (below the menu and
// tool bars, above the status bar), not the screen: the window manager's
// maximised state is traded for that place, and the window remembers that
// it stands for a maximised one and where its normal place was.
bool IsAreaMaximized(const QWidget& window);
// Called when the window became maximised; area empty: nothing changes.
void MaximizeIntoArea(QWidget& window, const QRect& area);
// Back to the normal place; false when the window was not area-maximised.
bool RestoreFromArea(QWidget& window);
// The normal place of an area-maximised window; invalid for any other.
QRect AreaNormalPlace(const QWidget& window);
// Maximised by either way.
bool IsShownMaximized(const QWidget& window);

}  // namespace kx
