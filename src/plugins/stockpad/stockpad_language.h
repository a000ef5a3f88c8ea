#pragma once
// The plug-in's own language project "STOCKPAD": sources STOCKPAD.CZ,
// STOCKPAD.EN, ... beside the library, the installation's language folder
// and the per-user folder of compiled files.
#include <string>

namespace kx {

// The plug-ins folder of the installation: the library's own folder.
std::string LibraryPlugInsFolder();
// The installation root of the client program (its folder's parent).
std::string GetHostRootFolder();
// Sets the project up once (the plug-in's own language manager).
void EnsureStockpadLanguages();
// Selects the language of id (file "Stockpad." + id) when it is not the
// current one; true when it changed.
bool SelectStockpadLanguage(const std::string& langId);

}  // namespace kx
