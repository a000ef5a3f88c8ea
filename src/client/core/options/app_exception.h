#pragma once
// The application's exception handler as the client core reports to it:
// faults of event handlers and timer ticks that must not stop the caller.
// The user interface installs its own; by default the fault is logged.
#include <exception>
#include <functional>

namespace kx {

using TAppExceptionHandler = std::function<void(const std::exception& e, const void* sender)>;

void SetAppExceptionHandler(TAppExceptionHandler handler);
void HandleAppException(const std::exception& e, const void* sender);

}  // namespace kx
