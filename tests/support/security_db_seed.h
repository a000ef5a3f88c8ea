#pragma once
// The embedded engine's security database of a test's programs. The engine
// keeps its accounts in <common folder>/Firebird/security3.fdb, which the
// first of our programs to attach a database makes: every test server has a
// common folder of its own, and making it took a third of a short server
// test's processor time. A test server starts instead with a copy of one
// that the setup program made once per build of the programs.
#include <filesystem>

namespace kx::test {

// Puts the copy and the mark that it is ready into commonFolder/Firebird,
// unless a security database is there already. Quietly does nothing where it
// cannot (a folder the test made unwritable): the program then makes its own.
void SeedSecurityDatabase(const std::filesystem::path& commonFolder);

}  // namespace kx::test
