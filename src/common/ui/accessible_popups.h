#pragma once
// Menus that pop up (context menus, the menus of buttons and tool bars, the
// drop-downs of custom buttons) in the accessibility tree. Qt's application
// object leaves popup windows out of its children, so a menu that no menu
// bar item owns would be unreachable by name; here the application lists
// every shown popup menu after its windows, each with its items, their
// names, roles and actions as Qt's own menus give them.
namespace kx {

// Once per program, after the QApplication exists; later calls do nothing.
void InstallAccessiblePopups();

}  // namespace kx
