/*
 * Passes a caught exception to the installed handler, or to the log while none is installed.
 */
#include "client/core/options/app_exception.h"

#include "common/logging/logger.h"

namespace kx {

namespace {
TAppExceptionHandler& Handler() {
    // Built on first use, so a handler can be installed even during static initialisation.
    static TAppExceptionHandler handler;
    return handler;
}
}  // namespace

void SetAppExceptionHandler(TAppExceptionHandler handler) {
    Handler() = std::move(handler);
}

void HandleAppException(const std::exception& e, const void* sender) {
    if (Handler())
        Handler()(e, sender);
    else
        LogException(e, sender, "application");
}

}  // namespace kx
