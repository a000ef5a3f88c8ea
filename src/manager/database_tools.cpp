// The database list page's tool actions: backup and restore with gbak and
// the (hidden) validation and repair with gfix, on the selected entry with
// its own login from the server's list.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QTreeWidget>

#include <filesystem>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/fb_utils.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

constexpr int kRestorePageSize = 4096;

// The hourglass while a tool runs (the window keeps repainting).
class TBusyCursor {
public:
    TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

bool HasGbak(const TSrvDatabaseEntry& entry) {
    std::error_code ec;
    return fs::is_regular_file(ToolPath(entry.Utility, "gbak"), ec);
}

void WarnNoGbak(const TSrvDatabaseEntry& entry) {
    MsgDlg(mtWarning,
           "Nastavte si cestu k zálohovací aplikaci gbak.\nMožnost zadání cesty najdete v nastavení databáze v "
           "záložce Rozšířené.\nNastavení je pro každou vaši databázi zvlášť.",
           "Výchozí cesta může být např.:\n      \"" + GetDefaultToolFolder() + "\"\naktuální cesta je: '" +
               entry.Utility + "'");
}

// Success: the report offered unless the tools print to the console;
// failure: the error with its text.
void Report(const TToolRun& run, bool console, const std::string& okText) {
    if (!run.Success) {
        MsgDlg(mtError, LangConst("MT_COMMONERROR", "Chyba"), run.ErrorText);
        return;
    }
    if (!console) MsgBox(okText, LangConst("MT_INFORMATION", "Informace"), MB_OK | MB_ICONINFORMATION, run.Output);
}

std::string BackupName(const std::string& alias) {
    std::string name = alias + "_" + QDate::currentDate().toString("dd_MM_yyyy").toStdString();
    std::erase_if(name, [](char c) { return std::string_view("\\/:*?\"<>|;,").find(c) != std::string_view::npos; });
    return name + ".fbk";
}

}  // namespace

bool TfrmManager::BackupEntry(const TSrvDatabaseEntry& entry, const std::string& backupFile) {
    if (!HasGbak(entry)) {
        WarnNoGbak(entry);
        return false;
    }
    const bool console = cbShowCmdWindow_->isChecked();
    TToolRun run;
    {
        const TBusyCursor busy;
        run = GbakBackup(entry.Database, backupFile, ToolPath(entry.Utility, "gbak"), !console, entry.UserName,
                         entry.PlainPassword());
    }
    Report(run, console, LangConst("MT_DBBACKUPOK", "Záloha databáze byla úspěšně dokončena."));
    return run.Success;
}

bool TfrmManager::RestoreEntry(const TSrvDatabaseEntry& entry, const std::string& backupFile) {
    if (!HasGbak(entry)) {
        WarnNoGbak(entry);
        return false;
    }
    const bool console = cbShowCmdWindow_->isChecked();
    TToolRun run;
    {
        const TBusyCursor busy;
        run = GbakRestore(backupFile, entry.Database, ToolPath(entry.Utility, "gbak"), !console, kRestorePageSize,
                          entry.UserName, entry.PlainPassword());
    }
    Report(run, console, LangConst("MT_DBRESTOREOK", "Obnova databáze ze zálohy byla úspěšně dokončena."));
    return run.Success;
}

bool TfrmManager::RepairEntry(const TSrvDatabaseEntry& entry) {
    const std::string gfix = ToolPath(entry.Utility, "gfix");
    TToolRun run;
    {
        const TBusyCursor busy;
        run = GfixValidate(entry.Database, gfix, entry.UserName, entry.PlainPassword());
    }
    if (run.Success) {
        MsgDlg(mtInformation, LangConst("MT_DBVALIDATEOK", "Kontrola databáze nenašla žádné chyby."));
        return true;
    }
    {
        const TBusyCursor busy;
        run = GfixMend(entry.Database, gfix, entry.UserName, entry.PlainPassword());
    }
    Report(run, cbShowCmdWindow_->isChecked(), LangConst("MT_DBREPAIRREPORT", "Protokol opravy databáze"));
    return run.Success;
}

void TfrmManager::AddToolActions() {
    acBackup_ = new QAction(this);
    acBackup_->setObjectName("acBackup");
    acRestore_ = new QAction(this);
    acRestore_->setObjectName("acRestore");
    acRepair_ = new QAction(this);
    acRepair_->setObjectName("acRepair");
    acRepair_->setVisible(false);  // declared hidden: its only entry is not shown
    const auto current = [this]() -> const TSrvDatabaseEntry* {
        const int row = lvDatabases_->indexOfTopLevelItem(lvDatabases_->currentItem());
        return row >= 0 && row < static_cast<int>(entries_.size()) ? &entries_[static_cast<size_t>(row)] : nullptr;
    };
    connect(acBackup_, &QAction::triggered, this, [this, current] {
        const TSrvDatabaseEntry* entry = current();
        if (!entry) return;
        if (!HasGbak(*entry)) return WarnNoGbak(*entry);
        std::error_code ec;
        const std::string folder = fs::is_directory(settings_.DBBackUp, ec) ? settings_.DBBackUp : std::string();
        const QString file = QFileDialog::getSaveFileName(
            this, acBackup_->text(), QString::fromStdString((fs::path(folder) / BackupName(entry->Alias)).string()),
            "Firebird (*.fbk)");
        if (file.isEmpty()) return;
        settings_.DBBackUp = fs::path(file.toStdString()).parent_path().string();
        WriteKey("Server Manager", "DBBackUp", settings_.DBBackUp);
        BackupEntry(*entry, file.toStdString());
    });
    connect(acRestore_, &QAction::triggered, this, [this, current] {
        const TSrvDatabaseEntry* entry = current();
        if (!entry) return;
        if (!HasGbak(*entry)) return WarnNoGbak(*entry);
        const QString file = QFileDialog::getOpenFileName(this, acRestore_->text(),
                                                          QString::fromStdString(settings_.DBBackUp), "Firebird (*.fbk)");
        if (!file.isEmpty()) RestoreEntry(*entry, file.toStdString());
    });
    connect(acRepair_, &QAction::triggered, this, [this, current] {
        if (const TSrvDatabaseEntry* entry = current()) RepairEntry(*entry);
    });
}

void TfrmManager::TranslateToolActions() {
    acBackup_->setText(QString::fromStdString(LangConst("MNGR_BACKUP", "Zálohovat databázi ...")));
    acRestore_->setText(QString::fromStdString(LangConst("MNGR_RESTORE", "Obnovit databázi ze zálohy ...")));
    acRepair_->setText(QString::fromStdString(LangConst("MNGR_REPAIR", "Zkontrolovat a opravit databázi")));
}

}  // namespace kx::mngr
