// The database list page's (hidden) create action: a new database file from
// the template of its platform, registered in the server's list and then
// opened in the entry dialog for the rest of its settings.
#include <QAction>
#include <QFileDialog>
#include <QTreeWidget>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_ui.h"
#include "client/ui/connections/login_dialog.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/database_template.h"
#include "manager/fb_utils.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

QString FilterText(const TTemplatePlatform& platform) {
    return QString::fromStdString(LangFormat("FF_DB_ALLDB", {platform.Name, platform.Extension},
                                             "Databáze %s (*%s)"));
}

}  // namespace

bool TfrmManager::CreateDatabaseFile(const std::string& file, int platformId) {
    const TTemplatePlatform* platform = FindTemplatePlatform(platformId);
    if (!platform) return false;
    std::error_code ec;
    // An existing file is registered as it is: nothing is copied over it.
    const bool exists = fs::exists(file, ec);
    std::string user, password;
    if (exists) {
        user = "SYSDBA";
    } else {
        const std::string templateFile = TemplateDatabaseFile(*platform);
        if (!fs::is_regular_file(templateFile, ec)) {
            MsgDlg(mtError, LangConst("MT_CREATEDBFROMTMPL", "Šablona databáze nebyla nalezena."), templateFile);
            return false;
        }
        // The login proposed: that of the selected entry (or the first).
        const std::vector<TSrvDatabaseEntry> selected = SelectedEntries();
        const TSrvDatabaseEntry* source =
            !selected.empty() ? &selected.front() : entries_.empty() ? nullptr : &entries_.front();
        TConnectionRec rec;
        rec.Server = LangConst("STR_LOCALHOSTALIAS", "localhost");
        rec.DatabaseName = file;
        rec.Alias = fs::path(file).stem().string();
        TLoginPart login;
        login.DatabaseName = file;
        login.Alias = rec.Alias.str();
        if (source) {
            login.UserName = source->UserName;
            login.Password = source->Password;
        }
        if (login.UserName.empty()) login.UserName = "SYSDBA";
        if (!LoginDialog(rec, login, acCreate_->text().toStdString(), acCreate_->statusTip().toStdString(),
                         ComputerDisplayName(ComputerName()), this))
            return false;
        try {
            CopyTemplateDatabase(templateFile, file);
        } catch (const std::exception& e) {
            MsgDlg(mtError, LangConst("MT_CREATEDBERROR", "Databázi nelze vytvořit."), e.what());
            return false;
        }
        user = login.UserName.str();
        password = login.Password.str();
    }
    const std::string text = TemplateDatabaseText(*platform, file, ComputerDisplayName(ComputerName()),
                                                  IsFirebirdServerInstalled(), IsInterBaseServerInstalled());
    const TSrvDatabaseEntry entry = TemplateDatabaseEntry(*platform, file, text, user, password);
    if (!SaveEntry(entry, "")) return false;
    for (int i = 0; i < lvDatabases_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = lvDatabases_->topLevelItem(i);
        if (row->text(0).toStdString() != entry.Alias) continue;
        lvDatabases_->clearSelection();
        lvDatabases_->setCurrentItem(row);
        row->setSelected(true);
        lvDatabases_->scrollToItem(row);
        EditEntry();
        break;
    }
    return true;
}

void TfrmManager::AddCreateAction() {
    acCreate_ = new QAction(this);
    acCreate_->setObjectName("acCreate");
    acCreate_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    // Declared disabled and hidden: nothing in the window offers it.
    acCreate_->setEnabled(false);
    acCreate_->setVisible(false);
    connect(acCreate_, &QAction::triggered, this, [this] {
        QStringList filters;
        for (int id = 1; id <= 3; ++id) filters << FilterText(*FindTemplatePlatform(id));
        QString chosen = filters[1];
        const QString file = QFileDialog::getSaveFileName(this, acCreate_->statusTip(), {}, filters.join(";;"), &chosen);
        if (file.isEmpty()) return;
        CreateDatabaseFile(file.toStdString(), static_cast<int>(filters.indexOf(chosen)) + 1);
    });
}

void TfrmManager::TranslateCreateAction() {
    acCreate_->setText(QString::fromStdString(LangConst("MNGR_CREATE", "Vytvořit databázi ...")));
    acCreate_->setStatusTip(QString::fromStdString(LangConst("MNGR_CREATE_HINT", "Vytvoří novou databázi ze šablony")));
}

}  // namespace kx::mngr
