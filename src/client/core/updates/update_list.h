#pragma once
// The update list the server answers to checkVersions: which of its setups
// and shortcut bundles the client offers, with the texts of their rows.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The image of a row, also its kind.
enum TUpdateImage : int { uiSetup = 0, uiShortcuts = 2 };

struct TUpdateListEntry {
    std::string Caption;
    std::string Status;  // at first the version
    std::string File;    // as the server sent it: the downloadUpdate parameter
    // A setup's version and date; a bundle's version, which is the server's
    // "yyyy-mm-dd hh:nn:ss" time stamp, so the newest row gives the next sml_lu.
    std::string Third;
    int ImageIndex = uiSetup;
    std::string Version;  // as the server sent it
};

// The entries of the document worth offering: every SHORTCUT (exact case)
// element, and the client setups (by name, any case) newer than the running
// version. A document that does not parse or has no root offers nothing.
std::vector<TUpdateListEntry> ReadUpdateList(std::string_view document, const std::string& runningVersion,
                                             const std::string& langId);

// The caption of a setup: "CZ=Aktualizace;EN=Update" gives the name of the
// language, else the English one, else the first; a text without "=" stays.
std::string SetupCaption(const std::string& text, const std::string& langId);

// The setup names a client takes.
bool IsClientSetupName(const std::string& file);

}  // namespace kx
