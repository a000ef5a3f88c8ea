#pragma once
// The status window of program mode, from the window library beside the
// server's libraries (libKxSrv4Window.so, carried by the client's
// packages). It is loaded only where DISPLAY or WAYLAND_DISPLAY is set.
#include <memory>
#include <string>

#include "server/runtime/server_host.h"

namespace kx {

// The window library's file: the library folder + libKxSrv4Window.so.
std::string ServerWindowLibraryFile();
// The window loop, or nullptr (the server runs headless) without a
// desktop, without a tray, or when the library is not installed or is of
// another build; a library that is there but cannot load is reported on
// stderr.
std::unique_ptr<TServerWindowLoop> LoadServerWindow();

}  // namespace kx
