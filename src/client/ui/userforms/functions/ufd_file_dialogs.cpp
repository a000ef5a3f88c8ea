/*
 * Holds one open and one save dialog for the whole program and prepares them for a use. Settings
 * survive from one use to the next, so each caller runs ResetUfdFileDialog before it executes a
 * dialog.
 */
#include "client/ui/userforms/functions/ufd_file_dialogs.h"

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/file_dialog.h"
#include "common/language/language_manager.h"

namespace kx {

TFileDialog& UfdOpenDialog() {
    static TFileDialog dialog(TFileDialog::fdOpen);
    return dialog;
}

TFileDialog& UfdSaveDialog() {
    static TFileDialog dialog(TFileDialog::fdSave);
    return dialog;
}

void ResetUfdFileDialog(TFileDialog& dialog, const std::string& filter, const std::string& fileName, bool save) {
    dialog.Title = save ? LangConst("MT_SAVEAS", "Uložit jako ...") : LangConst("MC_OPEN", "Otevřít");
    dialog.Filter = filter;
    // The separator is added only after a given filter; an empty one leaves "all files" as the
    // sole entry.
    if (!dialog.Filter.empty()) dialog.Filter += "|";
    dialog.Filter += LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    dialog.FilterIndex = 1;
    dialog.InitialDir.clear();
    dialog.FileName.clear();
    const std::filesystem::path path(fileName);
    std::error_code ec;
    const std::string& defaultDir = KartexConf().DefaultOpenDir;
    // The error_code overloads make a path that cannot be examined count as absent instead of
    // throwing.
    if (!fileName.empty() && std::filesystem::is_regular_file(path, ec)) {
        dialog.FileName = fileName;
    } else if (!fileName.empty() && !path.parent_path().empty() && std::filesystem::is_directory(path.parent_path(), ec)) {
        dialog.InitialDir = path.parent_path().string();
        if (save) dialog.FileName = fileName;
    } else if (!defaultDir.empty() && std::filesystem::is_directory(defaultDir, ec)) {
        dialog.InitialDir = defaultDir;
    }
}

}  // namespace kx
