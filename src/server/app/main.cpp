// KxSrv4, the application server: headless, or in program mode on a
// desktop with a tray, with its status window and tray icon.
#include "server/app/window/window_library.h"
#include "server/engines/engine_install.h"
#include "server/runtime/server_host.h"

int main(int argc, char** argv) {
    kx::InstallServerEngines();
    return kx::RunServerProgram(argc, argv, kx::LoadServerWindow);
}
