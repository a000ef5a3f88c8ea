// The general page's notice of downloaded server installers and the button
// that stops the server, asks about the backup and starts the newest one
// (only when its publisher's signature checks).
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "common/files/signed_file.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/manager_window.h"
#include "manager/server_control.h"
#include "manager/server_updates.h"

namespace kx::mngr {

void TfrmManager::ShowServerUpdates() {
    std::string text;
    for (const TServerUpdate& u : FindServerUpdates(TVersionInfo(ServerProgramPath()).GetFileVersion()))
        text += u.FileName + "\r\n";
    lbUpdate_->setText(QString::fromStdString(text));
    lbUpdate_->setVisible(!text.empty());
    btnUpdate_->setVisible(!text.empty());
}

void TfrmManager::InstallUpdate() {
    if (serverState_ == 1) {
        StateButtonClicked();
        WaitForStopThenInstall();
        return;
    }
    if (MsgDlg(mtQuestion, "Provedli jste před aktualizací zálohu databází?") != IDYES) return;
    const std::string first = lbUpdate_->text().toStdString().substr(0, lbUpdate_->text().toStdString().find("\r\n"));
    std::string error;
    if (StartSignedInstaller(ServerInstallerFolder() + first, PublisherCertificateFile(), error)) close();
    else MsgDlg(mtError, LangFormat("MC_SHELLEXECERROR", {ServerInstallerFolder() + first}, "Soubor \"%s\" nelze otevřít."), error);
}

void TfrmManager::WaitForStopThenInstall() {
    QTimer::singleShot(250, this, [this] {
        if (serverState_ == 0) InstallUpdate();
        else WaitForStopThenInstall();
    });
}

}  // namespace kx::mngr
