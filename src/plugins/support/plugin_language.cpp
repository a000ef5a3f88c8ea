#include "plugins/support/plugin_language.h"

#include <filesystem>
#include <system_error>

#include "common/files/folders.h"
#include "common/files/install_layout.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

std::string LibraryPlugInsFolder() {
    // The library's own folder (the installation's PlugIns folder, or the
    // folder a library was put in): its sources lie beside it.
    return std::filesystem::path(GetModulePath()).parent_path().string() + "/";
}

std::string GetHostRootFolder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return GetAppRootFolder();
    if (const auto layout = InstallLayoutOf(program.string())) return layout->Data;
    return program.parent_path().parent_path().string() + "/";
}

void InitPlugInLanguages(std::string_view project) {
    static bool initialised = false;
    if (initialised) return;
    initialised = true;
    // Every language the plug-in ships ("<PROJECT>.*"), not its Czech source alone.
    LanguageManager().Initialize(project, LibraryPlugInsFolder(), std::string(project) + ".*",
                                 GetHostRootFolder() + "Langs/",
                                 ExpandEnvStr(GetUserDataFolder(TSpecialFolder::AppData)) + "Langs/");
}

bool SelectPlugInLanguage(std::string_view project, std::string_view filePrefix, const std::string& langId) {
    InitPlugInLanguages(project);
    if (SameTextAscii(langId, LanguageManager().GetLangID())) return false;
    LanguageManager().SetLanguage(std::string(filePrefix) + "." + langId);
    return true;
}

}  // namespace kx
