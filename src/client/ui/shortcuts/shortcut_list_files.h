#pragma once
// The user's shortcut list on disk: one file per language in the desktops
// folder, and the shortcut files a client update leaves in the common
// updates folder, merged into the list at start.
#include <functional>
#include <string>
#include <vector>

namespace kx {

class TKX_ShortCutList;

// folder + "Shortcuts_" + language id + ".sml".
std::string ShortCutsFileName(const std::string& desktopsFolder, const std::string& langId);

// A warning for the start messages: its text and the detail.
using TShortCutWarning = std::function<void(const std::string& text, const std::string& detail)>;

// Merges the file into the list (creating its folder when missing); a file
// that does not load gives the warning "Chyba načtení zástupců" with the
// load error as detail. False when it did not load.
bool LoadShortCuts(TKX_ShortCutList& list, const std::string& fileName, const TShortCutWarning& warn);
// Writes the list when it was changed; throws when the file cannot be written.
void SaveShortCuts(TKX_ShortCutList& list, const std::string& fileName);

// Merges every "*.sml" of the updates folder that belongs to the user or
// root and that no one else may write. A merged file is deleted once the
// list holding it is written to listFile; a file that fails to load stays
// (reported) for a later look. Refused files are reported too. Returns the
// number of files merged.
// Whether the updates folder holds a shortcut file at all.
bool HasShortCutUpdates(const std::string& folder);
int ImportShortCutUpdates(TKX_ShortCutList& list, const std::string& folder, const std::string& listFile,
                          const TShortCutWarning& warn);

}  // namespace kx
