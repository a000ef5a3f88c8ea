/*
 * Loads, saves and merges shortcut list files. Loading merges a file into the list given and
 * reports a failure through the warning callback, while saving throws. ImportShortCutUpdates joins
 * the two: for each update file it loads, saves the whole list, and only then deletes the file.
 */
#include "client/ui/shortcuts/shortcut_list_files.h"

#include <filesystem>
#include <system_error>

#include "client/core/caches/shortcut_list.h"
#include "common/files/trusted_files.h"
#include "common/language/language_manager.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

// The extension is compared in lower case, so "A.SML" counts too.
bool IsShortCutFile(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == ".sml";
}

std::string LoadFailureText(const std::string& fileName) {
    return LangConst("STR_SHORTCUTS_LOAD_ERROR", "Chyba načtení zástupců") + "\\n \"" + fileName + "\".";
}

}  // namespace

std::string ShortCutsFileName(const std::string& desktopsFolder, const std::string& langId) {
    return (fs::path(desktopsFolder) / ("Shortcuts_" + langId + ".sml")).string();
}

bool LoadShortCuts(TKX_ShortCutList& list, const std::string& fileName, const TShortCutWarning& warn) {
    const std::string full = fs::absolute(fileName).string();
    std::error_code ec;
    fs::create_directories(fs::path(full).parent_path(), ec);
    // A missing file is no failure: the list stays as it is and no warning is given.
    if (!fs::exists(full, ec)) return true;
    std::string error;
    if (list.LoadFromFile(full, error)) return true;
    if (warn) warn(LoadFailureText(full), error);
    return false;
}

void SaveShortCuts(TKX_ShortCutList& list, const std::string& fileName) {
    if (!list.Modified) return;
    const std::string full = fs::absolute(fileName).string();
    // Throws when the folder can't be made, unlike the same step in LoadShortCuts, which ignores
    // the error and goes on.
    fs::create_directories(fs::path(full).parent_path());
    if (!list.SaveToFile(full))
        throw std::runtime_error(LangConst("MT_COMMONERROR", "Chyba") + ": " + full);
}

bool HasShortCutUpdates(const std::string& folder) {
    std::error_code ec;
    // With the error code, a missing or unreadable folder gives an empty iteration, hence false,
    // instead of an exception.
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec) && IsShortCutFile(entry.path().string())) return true;
    return false;
}

int ImportShortCutUpdates(TKX_ShortCutList& list, const std::string& folder, const std::string& listFile,
                          const TShortCutWarning& warn) {
    std::vector<std::string> refused;
    int merged = 0;
    for (const std::string& file : TrustedFolderFiles(folder, refused)) {
        if (!IsShortCutFile(file) || !LoadShortCuts(list, file, warn)) continue;
        // SaveShortCuts returns early for an unmodified list; without this the update file could
        // be deleted with its merge unwritten.
        list.Modified = true;
        try {
            SaveShortCuts(list, listFile);
        } catch (const std::exception& e) {
            if (warn) warn(e.what(), file);
            // The merge stays in the list in memory, so a later save in this loop can still write
            // it.
            continue;  // the update stays until the list that holds it is written
        }
        std::error_code ec;
        fs::remove(file, ec);
        ++merged;
    }
    for (const std::string& line : refused)
        if (warn) warn(LoadFailureText(line.substr(0, line.find(": "))), line);
    return merged;
}

}  // namespace kx
