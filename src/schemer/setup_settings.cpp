#include "schemer/setup_settings.h"

#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx::schemer {

std::string SetupSettingsFileName() { return GetModuleRelativeFileName("Schemer.ini"); }

std::string PresetAdminPassword() {
    try {
        return TIniDocument::Load(SetupSettingsFileName()).ReadString("Setup", "AdminPassword", "quillbark");
    } catch (const EIniError&) {
        return "quillbark";
    }
}

}  // namespace kx::schemer
