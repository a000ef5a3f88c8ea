#pragma once
// Which windows have a tool bar (component "ToolBar") and a list menu
// (component "pumList") whose settings the desktop file keeps, and the tool
// bar's place: left (vertical), top (horizontal) or hidden, the values of
// the desktop key "VisAlign".
class QMenu;
class QToolBar;
class QWidget;

namespace kx {

enum TToolBarPosition : int { tbpLeft = 0, tbpTop = 1, tbpHidden = 2 };

// The main window, or one of its child windows of a class that keeps its
// own tool bar out of the desktop file.
bool HasDesktopToolBar(QWidget* window);
QToolBar* FindDesktopToolBar(QWidget* window);
bool HasDesktopListMenu(QWidget* window);
QMenu* FindDesktopListMenu(QWidget* window);

// Moves the bar to the position; a bar already there stays as it is. The
// owner's bevel "bvlToolBar" shows and hides with it. True when something
// changed (force only makes the buttons take their natural size again).
bool SetToolBarPosition(QToolBar* bar, int position, bool force);

}  // namespace kx
