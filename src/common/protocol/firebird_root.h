#pragma once
// A Firebird root folder of our own: the system installation's files
// (plugins, messages, libraries) linked in, with a firebird.conf of ours.
// The embedded engine of our processes runs from one, and so does a
// private Firebird server (a test's, or one started beside our programs).
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

namespace kx {

// The system's Firebird installation (KX_FIREBIRD_SYSTEM_ROOT names it when
// set); raises EKxError when none is found.
std::filesystem::path FindFirebirdSystemRoot();

// firebird.conf text: ownLines first, then the system's configuration
// without the lines that set one of ownKeys.
std::string FirebirdConfigWith(const std::filesystem::path& systemRoot, const std::string& ownLines,
                               std::initializer_list<std::string_view> ownKeys);

// Fills the empty folder dir: links to the system root's entries, real files
// for the character set libraries (the engine refuses symlinked ones) and
// firebird.conf with config.
void BuildFirebirdRoot(const std::filesystem::path& dir, const std::filesystem::path& systemRoot,
                       const std::string& config);

}  // namespace kx
