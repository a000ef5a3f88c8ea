#pragma once
// The setup windows of --wizard, --dbs-wizard and --list live in the setup
// library (libSchemer.so, carried by the client's packages); the command
// line loads it for them only, so that it links no GUI itself.
#include <string>

#include "schemer/schemer_exports.h"

namespace kx::schemer::cli {

struct TSetupWindows {
    decltype(&dbSetup) DbSetup = nullptr;
    decltype(&dbsSetup) DbsSetup = nullptr;
    decltype(&insSetup) InsSetup = nullptr;
};

// The library folder + libSchemer.so.
std::string SetupLibraryFile();
// Raises std::runtime_error naming the library when it cannot be loaded or
// lacks an entry point.
TSetupWindows LoadSetupWindows();

}  // namespace kx::schemer::cli
