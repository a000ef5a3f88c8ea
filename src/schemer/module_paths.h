#pragma once
// Where the setup library and its host program live.
#include <string>

namespace kx::schemer {

// Full file name of the loaded setup library (libSchemer.so); empty when the
// system cannot tell.
std::string LibraryFileName();
// Its folder with a trailing '/'; the provider library and the default
// settings are looked up there.
std::string LibraryFolder();
// Full file name of the running program.
std::string ProgramFileName();
// The program's own folder with a trailing '/': KX_PROGRAM_DIR when set,
// else the settings folder of an installed program, else the folder of the
// executable.
std::string ProgramFolder();

}  // namespace kx::schemer
