#pragma once
// Pages of compiled help files in our browsers: "ms-its:<help file>::<path
// inside it>" is read from the file with chmlib; links inside a page resolve
// against its path, so its pictures and style sheets come the same way.
#include <string>

class QWebEngineProfile;

namespace kx {

inline constexpr const char* kChmScheme = "ms-its";

// The engine takes schemes only before its first profile is made.
void RegisterChmScheme();
void InstallChmSchemeHandler(QWebEngineProfile* profile);
// "ms-its:" + help file + "::" + path ("/KARTEX/CZ/KxHome.htm").
std::string ChmPageUrl(const std::string& helpFile, const std::string& path);
// A topic of the program's help: the area (the simplified one when the user
// chose it) and the current language's folder inside the help file.
std::string ProgramHelpUrl(const std::string& helpFile, const std::string& topic);

}  // namespace kx
