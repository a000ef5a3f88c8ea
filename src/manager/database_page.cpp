// The database list page's exchange actions: the selected entries as a
// tdml file, or mailed without their database texts through the user's
// mail program (xdg-email), and the import of such a file.
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QTreeWidget>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <filesystem>

#include "common/files/folders.h"
#include "common/files/process_utils.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/database_dialog.h"
#include "manager/manager_window.h"
#include "manager/tdml_export.h"
#include "manager/tdml_import.h"
#include "client/ui/connections/reg_db_list_dialog.h"

namespace kx::mngr {

std::vector<TSrvDatabaseEntry> TfrmManager::SelectedEntries() const {
    std::vector<TSrvDatabaseEntry> chosen;
    for (int i = 0; i < lvDatabases_->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = lvDatabases_->topLevelItem(i);
        if (const TSrvDatabaseEntry* entry = EntryOf(row); entry && row->isSelected()) chosen.push_back(*entry);
    }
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

bool TfrmManager::ImportDBList(const std::string& fileName) {
    XmlDocument doc;
    const TConnectionList list = ReadConnectionListFile(fileName, doc);
    if (!list.Valid) return false;
    // The server's list finds its entries by alias: a row without one cannot be registered.
    std::vector<TListedDatabase> rows;
    for (const TListedDatabase& row : list.Databases)
        if (!row.Alias.empty()) rows.push_back(row);
    if (rows.empty()) return false;
    TfrmRegDBList dialog(this);
    dialog.Load(list.Server, rows, true, acImportCon_->statusTip().toStdString(), false);
    dialog.HideOptions();
    if (dialog.exec() != QDialog::Accepted) return false;
    std::vector<TSrvDatabaseEntry> entries;
    for (const TListedDatabase& row : dialog.Checked()) entries.push_back(ImportedEntry(row));
    if (entries.empty()) return false;
    try {
        SaveServerDatabasesToFile(GetServerDbListFileName(), entries, settings_.Port);
    } catch (const std::exception& e) {
        // Nothing was written: the list stays as it was.
        MsgDlg(mtError, LangConst("MBC_CONNSAVEERROR", "Seznam databází nelze uložit."), e.what());
        return false;
    }
    ReadDBList();
    return true;
}

void TfrmManager::ImportConnectionsFrom(const std::string& fileName) {
    // The client keeps its own copy of the server's databases open.
    if (ClientProgramRuns()) {
        MsgDlg(mtWarning, LangConst("MT_DBOP_CLIENTRUN", "Na tomto počítači běží klientský program Kartex4. "
                                                          "Ukončete jej a akci opakujte."));
        return;
    }
    if (fileName.empty()) return;
    if (std::FILE* file = std::fopen(fileName.c_str(), "rb")) {
        std::fclose(file);
    } else {
        MsgDlg(mtError, fileName + ": " + std::strerror(errno));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ImportDBList(fileName);
    QApplication::restoreOverrideCursor();
}

namespace {

// The import's filter, which the export dialog shares.
QString TdmlFileFilter() {
    return QString::fromStdString(LangConst("MNGR_TDMLFILTER", "Seznam připojení (*.tdml);;Všechny soubory (*)"));
}

void WarnManualPlatform(const TSrvDatabaseEntry& entry) {
    if (entry.Platform != "InterBase 6" && entry.Platform != "Firebird")
        MsgDlg(mtWarning, "Zvolená platforma dočasně vyžaduje ruční instalaci.");
}

}  // namespace

bool TfrmManager::SaveEntry(const TSrvDatabaseEntry& entry, const std::string& oldAlias) {
    try {
        SaveServerDatabaseToFile(GetServerDbListFileName(), entry, oldAlias, settings_.Port);
    } catch (const std::exception& e) {
        MsgDlg(mtError, LangConst("MBC_CONNSAVEERROR", "Seznam databází nelze uložit."), e.what());
        return false;
    }
    ReadDBList();
    return true;
}

void TfrmManager::AddEntry() {
    TSrvDatabaseEntry entry;
    entry.Platform = "Firebird";
    entry.CharSet = "WIN1250";
    entry.CheckTasks = "0";
    if (!DatabaseDialog(entry, this)) return;
    WarnManualPlatform(entry);
    SaveEntry(entry, "");
}

void TfrmManager::EditEntry() {
    const TSrvDatabaseEntry* shown = EntryOf(lvDatabases_->currentItem());
    if (!shown) return;
    TSrvDatabaseEntry entry = *shown;
    const std::string oldAlias = entry.Alias;
    if (!DatabaseDialog(entry, this)) return;
    WarnManualPlatform(entry);
    SaveEntry(entry, oldAlias);
}

void TfrmManager::RemoveEntry() {
    const std::vector<TSrvDatabaseEntry> chosen = SelectedEntries();
    if (chosen.size() != 1) return;
    try {
        RemoveServerDatabaseFromFile(GetServerDbListFileName(), chosen.front().Database, chosen.front().Alias);
    } catch (const std::exception& e) {
        MsgDlg(mtError, LangConst("MBC_CONNSAVEERROR", "Seznam databází nelze uložit."), e.what());
        return;
    }
    const int row = lvDatabases_->indexOfTopLevelItem(lvDatabases_->selectedItems().front());
    ReadDBList();
    const int count = lvDatabases_->topLevelItemCount();
    if (count > 0) {
        lvDatabases_->clearSelection();
        QTreeWidgetItem* next = lvDatabases_->topLevelItem(std::min(row, count - 1));
        lvDatabases_->setCurrentItem(next);
        next->setSelected(true);
    }
}

void TfrmManager::AddDatabaseActions() {
    AddCreateAction();
    acAdd_ = new QAction(this);
    acAdd_->setObjectName("acAdd");
    acAdd_->setShortcut(Qt::Key_Insert);
    acEdit_ = new QAction(this);
    acEdit_->setObjectName("acEdit");
    acEdit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    acRemove_ = new QAction(this);
    acRemove_->setObjectName("acRemove");
    acRemove_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
    connect(acAdd_, &QAction::triggered, this, &TfrmManager::AddEntry);
    connect(acEdit_, &QAction::triggered, this, &TfrmManager::EditEntry);
    connect(acRemove_, &QAction::triggered, this, &TfrmManager::RemoveEntry);
    connect(lvDatabases_, &QTreeWidget::itemDoubleClicked, this, &TfrmManager::EditEntry);
    acExportCon_ = new QAction(this);
    acExportCon_->setObjectName("acExportCon");
    acPublishCon_ = new QAction(this);
    acPublishCon_->setObjectName("acPublishCon");
    lvDatabases_->setContextMenuPolicy(Qt::ActionsContextMenu);
    acImportCon_ = new QAction(this);
    acImportCon_->setObjectName("acImportCon");
    connect(acImportCon_, &QAction::triggered, this, [this] {
        if (ClientProgramRuns()) return ImportConnectionsFrom({});
        const QString file = QFileDialog::getOpenFileName(this, acImportCon_->text(), {}, TdmlFileFilter());
        if (!file.isEmpty()) ImportConnectionsFrom(file.toStdString());
    });
    AddToolActions();
    PlaceDatabaseActions();
    auto enable = [this] {
        const auto selected = lvDatabases_->selectedItems();
        const bool any = !selected.isEmpty();
        acExportCon_->setEnabled(any);
        acPublishCon_->setEnabled(any);
        acEdit_->setEnabled(any);
        acRemove_->setEnabled(selected.size() == 1);
        // The tools never touch the common database.
        const TSrvDatabaseEntry* entry = any ? EntryOf(lvDatabases_->currentItem()) : nullptr;
        const bool tools = entry && !entry->IsCommonDb();
        for (QAction* a : {acBackup_, acRestore_, acRepair_}) a->setEnabled(tools);
    };
    connect(lvDatabases_, &QTreeWidget::itemSelectionChanged, this, enable);
    enable();
    connect(acExportCon_, &QAction::triggered, this, [this] {
        const std::string proposed = ComputerDisplayName(ComputerName()) + "." + kTdmlExtension;
        const QString file = QFileDialog::getSaveFileName(this, acExportCon_->text(), QString::fromStdString(proposed),
                                                          TdmlFileFilter());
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

void TfrmManager::PlaceDatabaseActions() {
    const auto separator = [this](bool visible = true) {
        auto* line = new QAction(this);
        line->setSeparator(true);
        line->setVisible(visible);
        return line;
    };
    // The pop-up menu's order; the repair item and its separator are hidden.
    for (QAction* a : {acCreate_, acAdd_, acEdit_, acRemove_, separator(), acPublishCon_, acExportCon_, acImportCon_,
                       separator(), acBackup_, acRestore_, separator(false), acRepair_})
        lvDatabases_->addAction(a);
}

void TfrmManager::TranslateDatabaseActions() {
    TranslateToolActions();
    TranslateViewMenu();
    TranslateCreateAction();
    acAdd_->setText(QString::fromStdString(LangConst("MNGR_ADD", "Přidat databázi ...")));
    acEdit_->setText(QString::fromStdString(LangConst("MNGR_EDIT", "Upravit databázi ...")));
    acRemove_->setText(QString::fromStdString(LangConst("MNGR_REMOVE", "Odebrat databázi")));
    acExportCon_->setText(QString::fromStdString(LangConst("MNGR_EXPORTCON", "Exportovat seznam připojení ...")));
    acPublishCon_->setText(QString::fromStdString(LangConst("MNGR_PUBLISHCON", "Odeslat seznam připojení e-mailem ...")));
    acImportCon_->setText(QString::fromStdString(LangConst("MNGR_IMPORTCON", "Importovat seznam připojení ...")));
    acImportCon_->setStatusTip(QString::fromStdString(
        LangConst("MNGR_IMPORTCON_HINT", "Vyberte databáze ze seznamu připojení, které se přidají na server")));
}

}  // namespace kx::mngr
