// The help button: the manager's help file of the current language, opened
// through the desktop as the client opens its manual.
#include <QPushButton>

#include "common/files/folders.h"
#include "common/files/process_utils.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "manager/manager_window.h"

namespace kx::mngr {

void TfrmManager::UpdateHelpFile() {
    std::string project = LanguageManager().ProjectName();
    for (char& c : project)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    helpFile_ = ExpandEnvStr(GetUserDataFolder(TSpecialFolder::CommonAppData) + "Help/" + project + "_" +
                             LanguageManager().GetLangID() + ".chm");
}

void TfrmManager::OpenHelp() {
    const int result = ShellExecute("Open", helpFile_, {});
    if (result > 32) return;
    // The system's reason and the file looked for tell the user what is missing.
    std::string reason;
    ShellExecErrorText(result, reason);
    MsgDlg(mtError,
           LangFormat("MC_SHELLEXECERROR", {btHelp_->text().remove('&').toStdString()}, "Soubor \"%s\" nelze otevřít."),
           "Windows error " + std::to_string(result) + "\n" + reason + "\n" + helpFile_);
}

}  // namespace kx::mngr
