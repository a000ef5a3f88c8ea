#pragma once
// Shift+F10 opens the focused control's context menu, as the Menu key does.
// Users of the program's other desktops press it by habit, and keyboards
// without a Menu key have no other way; Qt's X11 platform knows only the
// Menu key.
class QApplication;

namespace kx {

// Installs the application-wide filter (once; later calls do nothing).
void InstallKeyboardContextMenu(QApplication& app);

}  // namespace kx
