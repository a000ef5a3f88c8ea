#pragma once
// The security database of the embedded engine.

namespace kx::fb {

// Creates the empty security database that our Firebird root names, once per
// process, when it does not exist yet. Raises FbError when it cannot.
void EnsureSecurityDatabase();

}  // namespace kx::fb
