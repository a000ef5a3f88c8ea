/*
 * Finds the installation's folders and switches the plug-in's language project, which is set up by
 * the first selection.
 */
#include "plugins/stockpad/stockpad_language.h"

#include <filesystem>
#include <system_error>

#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

std::string LibraryPlugInsFolder() { return GetAppRootFolder() + "PlugIns/"; }

std::string GetHostRootFolder() {
    std::error_code ec;
    // The link names the running client, not this library: /opt/app/bin/client gives /opt/app/. If
    // it cannot be read, the application root is used.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return GetAppRootFolder();
    return program.parent_path().parent_path().string() + "/";
}

void EnsureStockpadLanguages() {
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    // Mask "STOCKPAD.*": every language the plug-in ships, not Czech alone.
    LanguageManager().Initialize("STOCKPAD", LibraryPlugInsFolder(), "STOCKPAD.*", GetHostRootFolder() + "Langs/",
                                 ExpandEnvStr(GetUserDataFolder(TSpecialFolder::AppData)) + "Langs/");
}

bool SelectStockpadLanguage(const std::string& langId) {
    EnsureStockpadLanguages();
    // Case is ignored, so "cz" while "CZ" is current loads nothing and returns false.
    if (SameTextAscii(langId, LanguageManager().GetLangID())) return false;
    LanguageManager().SetLanguage("Stockpad." + langId);
    return true;
}

}  // namespace kx
