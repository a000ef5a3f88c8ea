#pragma once
// Where the setup library and its host program live.
#include <string>

namespace kx::schemer {

// Full file name of the loaded setup library (libSchemer.so); empty when the
// system cannot tell.
std::string LibraryFileName();
// Its folder with a trailing '/' (installed: the libraries' folder, also for
// the command line that links the setup code); the provider library and the
// default settings are looked up there.
std::string LibraryFolder();
// Full file name of the running program.
std::string ProgramFileName();
// The program's own folder with a trailing '/': KX_PROGRAM_DIR when set,
// else the settings folder of an installed program, else the folder of the
// executable.
std::string ProgramFolder();
// The folder of the library's own log backup: the logs folder of an
// installed program, whose settings folder is not the service's to write,
// else ProgramFolder() (KX_PROGRAM_DIR always wins).
std::string LogBackupFolder();

}  // namespace kx::schemer
