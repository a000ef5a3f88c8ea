#pragma once
// The security database of the embedded engine.

namespace kx::fb {

// Makes the security database that our Firebird root names ready for
// accounts, once per process: creates it when it does not exist yet and lets
// the engine's user manager make its tables, under a file lock that other
// processes wait on. Raises FbError when it cannot.
void EnsureSecurityDatabase();

}  // namespace kx::fb
