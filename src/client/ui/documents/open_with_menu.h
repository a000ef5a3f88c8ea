#pragma once
// Menu helpers: the open-with choices of a file extension and the copying
// of a menu tree under another menu.
#include <QObject>
#include <string>
#include <string_view>

class QAction;
class QMenu;

namespace kx {

// Appends one action per application that opens files of the extension:
// its text is the application's name, its tool tip and status tip hold the
// command line without file placeholders (the caller appends the file).
// The default application comes first, is the menu's default action and is
// named "open". This program is never offered. Nothing is appended for an
// empty or unknown extension, nor for programs, desktop entries and scripts.
void FillOpenWithMenu(std::string_view ext, QMenu& items);
// The command line an open-with action starts.
std::string OpenWithCommand(const QAction& action);
// Starts the action's command on the file (appended as one argument),
// detached. False, starting nothing, for a program, desktop entry or script
// (by name or content) or when the command cannot start.
bool StartOpenWith(const QAction& action, const std::string& fileName);

// Clears dest; copies source's own properties to dest unless skipRoot; then
// copies every action of source, in order, into new actions owned by owner
// (submenus into new menus under dest, with their actions in turn).
void CopyMenuItems(QObject* owner, const QMenu& source, QMenu& dest, bool skipRoot);
// Copies what a user sees and triggers: texts, icon, check state, enabled,
// visible, shortcuts, font, data, separator; triggering dest triggers the
// handlers of source.
void CopyMenuItemProps(const QAction& source, QAction& dest);

}  // namespace kx
