// The entry point of libKxSrv4Window.so, which KxSrv4 loads where a desktop
// exists.
#include "server/ui/server_window.h"
#include "server/ui/server_window_link.h"

extern "C" __attribute__((visibility("default"))) kx::TServerDesktop* KxSrvOpenDesktop(int32_t abi) {
    if (abi != kx::kServerWindowAbi) return nullptr;
    try {
        return kx::OpenServerDesktop().release();
    } catch (...) {
        return nullptr;  // nothing may leave an entry point; the server runs headless
    }
}
