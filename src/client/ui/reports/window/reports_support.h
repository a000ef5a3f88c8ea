#pragma once
// What the reports window reads from files and settings: the offline flag
// of the program's browsers, the Favorites folder, document titles, internet
// shortcuts and the exception texts of a failed query's answer.
#include <string>

namespace kx {

// Offline: the browsers load nothing but files and the program's own content.
bool IsGlobalOffline();
void SetGlobalOffline(bool offline);
// The per-user folder of ".url" shortcuts.
std::string FavoritesFolder();
// The text between the first <title> and </title> (case ignored), else empty;
// an XML file takes the title of the style sheet its xml-stylesheet names.
std::string ReadDocumentTitle(const std::string& fileName);
// The "URL" entry of section "InternetShortcut".
std::string InternetShortcutUrl(const std::string& fileName);
// The file lies inside folder once both are resolved (no ".." or link escapes).
bool IsFileInsideFolder(const std::string& fileName, const std::string& folder);
// The texts between every <_EXCEPTION> and </_EXCEPTION>, each followed by LF CR.
std::string ExceptionTexts(const std::string& text);

}  // namespace kx
