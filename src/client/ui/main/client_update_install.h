#pragma once
// Installing what the update dialog offers: shortcut packages give their
// date to "updates.ini", installers start with the user's language, the
// client installer last and alone. A downloaded setup starts only when its
// detached signature ("<file>.p7s") checks against the publisher
// certificate shipped with the program; otherwise the user reads in his
// language that it was not installed and what to do, the technical reason
// goes to the log, and a downloaded setup is refused (see refused_updates.h).
#include <functional>
#include <string>
#include <vector>

namespace kx {

enum TClientUpdateKind : int { cukClient = 0, cukInstaller = 1, cukShortcuts = 2 };

struct TClientUpdateItem {
    int Kind = cukInstaller;  // the item's image in the dialog
    std::string File;         // in the updates folder
    std::string Date;         // a package's date, "yyyy-mm-dd hh:nn:ss"
    bool Checked = false;
    std::string Version;      // a setup's version as offered
};

struct TClientUpdateServices {
    // Starts the file with the parameters; false when it did not start.
    std::function<bool(const std::string& file, const std::string& params)> Start;
    // A line of the connections console: event ("update", "updateclient",
    // "refused") and file (after a refusal the file and the reason).
    std::function<void(const std::string& event, const std::string& file)> Log;
    // A line of the message console.
    std::function<void(const std::string& text)> Error;
    std::string LangId;
    std::string PublisherCertificate;  // empty: the one installed with the program
};

struct TClientUpdateResult {
    bool ClientStarted = false;
    // The newest date of the chosen shortcut packages (written as last_check).
    std::string NewestPackage;
};

// The dialog was confirmed: the checked items, last first, then the first
// checked client installer.
TClientUpdateResult InstallConfirmedUpdates(const std::vector<TClientUpdateItem>& items, const std::string& folder,
                                            const TClientUpdateServices& services);
// The dialog was cancelled: the checked items' files (and a setup's
// signature) are deleted, each only as the file of that name inside the
// updates folder.
void DeleteCancelledUpdates(const std::vector<TClientUpdateItem>& items, const std::string& folder);
// Starts the program as a plain process of the user (no shell, no
// elevation) with the blank-separated parameters, in its own folder.
bool StartUpdateProgram(const std::string& file, const std::string& params);
// The shortcut time stamp of folder's "updates.ini" ([Shortcuts] last_check).
void WriteShortcutsCheck(const std::string& folder, const std::string& stamp);
// <per-user local data>/Updates/Client/, absolute, with the trailing delimiter.
std::string ClientUpdatesDir();

// The add-ons a library import brought into the common updates folder, last
// first. A shortcut file (".sml") of its "Shortcuts/" is copied into
// userFolder, where the caller merges it; any other that lies in the common
// folder starts, once its signature checks, with "/LANG=" and the language.
// A location with a folder part or ".." is refused with an error line.
// True when a shortcut file was copied.
bool TakeImportedAddOns(const std::vector<std::string>& locations, const std::string& commonFolder,
                        const std::string& userFolder, const TClientUpdateServices& services);

// What the user reads about a setup that was not installed for its
// signature; removed: its downloaded file was deleted and the version is not
// offered again.
std::string RefusedSetupText(const std::string& name, bool removed);

// folder + the file-name part of name; empty for a name without one.
std::string UpdateFileInFolder(const std::string& folder, const std::string& name);

}  // namespace kx
