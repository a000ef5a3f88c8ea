#pragma once
// A plug-in's own language project: its sources (<PROJECT>.CZ, .EN, ...)
// beside the library, the installation's language folder and the per-user
// folder of compiled files, in the library's own language manager.
#include <string>
#include <string_view>

namespace kx {

// The folder of the library itself (the installation's PlugIns folder).
std::string LibraryPlugInsFolder();
// The installation root of the client program (its folder's parent, or the
// data folder of an installed client).
std::string GetHostRootFolder();
// Sets the project up, once per library.
void InitPlugInLanguages(std::string_view project);
// Selects the language of id (the source filePrefix + "." + id) when id is
// not the current language's; true when it did.
bool SelectPlugInLanguage(std::string_view project, std::string_view filePrefix, const std::string& langId);

}  // namespace kx
