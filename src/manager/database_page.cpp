// The database list page's exchange actions: the selected entries as a
// tdml file, or mailed without their database texts through the user's
// mail program (xdg-email).
#include <QAction>
#include <QFileDialog>
#include <QTreeWidget>

#include <cstring>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/process_utils.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/manager_window.h"
#include "manager/tdml_export.h"

namespace kx::mngr {

std::vector<TSrvDatabaseEntry> TfrmManager::SelectedEntries() const {
    std::vector<TSrvDatabaseEntry> chosen;
    for (int i = 0; i < lvDatabases_->topLevelItemCount(); ++i)
        if (lvDatabases_->topLevelItem(i)->isSelected() && i < static_cast<int>(entries_.size()))
            chosen.push_back(entries_[static_cast<size_t>(i)]);
    return chosen;
}

bool TfrmManager::ExportSelected(const std::string& fileName, bool withNames) {
    try {
        ExportDBListToFile(fileName, SelectedEntries(), ComputerDisplayName(ComputerName()), settings_.Port,
                           settings_.Encoding, withNames);
        return true;
    } catch (const std::exception& e) {
        MsgDlg(mtError, LangConst("MBC_CONNSAVEERROR", "Seznam databází nelze uložit."), e.what());
        return false;
    }
}

void TfrmManager::AddDatabaseActions() {
    acExportCon_ = new QAction(this);
    acExportCon_->setObjectName("acExportCon");
    acPublishCon_ = new QAction(this);
    acPublishCon_->setObjectName("acPublishCon");
    lvDatabases_->setContextMenuPolicy(Qt::ActionsContextMenu);
    lvDatabases_->addAction(acExportCon_);
    lvDatabases_->addAction(acPublishCon_);
    AddToolActions();
    auto enable = [this] {
        const bool any = !lvDatabases_->selectedItems().isEmpty();
        acExportCon_->setEnabled(any);
        acPublishCon_->setEnabled(any);
    };
    connect(lvDatabases_, &QTreeWidget::itemSelectionChanged, this, enable);
    enable();
    connect(acExportCon_, &QAction::triggered, this, [this] {
        const std::string proposed = ComputerDisplayName(ComputerName()) + "." + kTdmlExtension;
        const QString file = QFileDialog::getSaveFileName(this, acExportCon_->text(), QString::fromStdString(proposed),
                                                          "Seznam připojení (*.tdml)");
        if (!file.isEmpty()) ExportSelected(file.toStdString(), true);
    });
    connect(acPublishCon_, &QAction::triggered, this, [this] {
        const std::string name = ComputerDisplayName(ComputerName()) + "." + kTdmlExtension;
        const std::string file = GetTempFolder() + name;
        if (!ExportSelected(file, false)) return;
        TChildProcess mailer;
        const int error = mailer.Start(TProcessStart{
            .Argv = {"xdg-email", "--subject", LangConst("STR_SendTDMLSubj", "Seznam databází serveru"), "--body",
                     LangFormat("STR_SendTDMLText", {name, name}, "V příloze je seznam databází %s (%s)."),
                     "--attach", file},
            .CurrentDir = {},
            .StdHandle = -1,
            .Environment = {}});
        if (error != 0) MsgDlg(mtError, LangConst("MBC_CONNSAVEERROR", "Seznam databází nelze uložit."), std::strerror(error));
    });
}

void TfrmManager::TranslateDatabaseActions() {
    TranslateToolActions();
    acExportCon_->setText(QString::fromStdString(LangConst("MNGR_EXPORTCON", "Exportovat seznam připojení ...")));
    acPublishCon_->setText(QString::fromStdString(LangConst("MNGR_PUBLISHCON", "Odeslat seznam připojení e-mailem ...")));
}

}  // namespace kx::mngr
