#pragma once
// Whether a program finds its data: the language files in Langs/ of its
// installation root are what every program reads first, and they travel
// with the templates, forms and schema. A program that misses them says so
// at start, naming the folder and the setting that moves it, rather than
// failing later on one missing file.
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The installation root's Langs/ holds a language file (*.xml).
bool ProgramDataFound(const std::string& appRoot);
// The text for the user when the data are missing, else nothing. The texts
// are built in (the language files are what is missing), in English when the
// chosen language file is English's, else in Czech.
std::optional<std::string> MissingProgramDataText(std::string_view languageFile);

}  // namespace kx
