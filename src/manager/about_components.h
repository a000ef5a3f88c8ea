#pragma once
// The other components the about page lists: the programs and libraries of
// the program folder and the platform libraries below its Platforms folder.
#include <string>
#include <vector>

namespace kx::mngr {

// Sorted full paths: executables and "*.so" files of the folder, then the
// "*.so" files of <folder>/Platforms and its subfolders; the files given in
// skip (the server and the manager) are left out. A folder that cannot be
// listed ends the list there.
std::vector<std::string> ComponentFiles(const std::string& programFolder, const std::vector<std::string>& skip);

}  // namespace kx::mngr
