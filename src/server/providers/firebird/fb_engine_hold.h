#pragma once
// Keeps the embedded engine of this process loaded and working from its
// first attachment to the process's end.

namespace kx::fb {

// Called after every attachment or creation; does its work once, when the
// embedded engine is loaded (remote attachments load none).
void HoldEmbeddedEngine();

}  // namespace kx::fb
