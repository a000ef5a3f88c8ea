#pragma once
// The icon of the server's window and tray icon, drawn here: a server
// cabinet with a green light.
#include <QIcon>

namespace kx {

QIcon ServerIcon();

}  // namespace kx
