// The database list page's tool actions: backup and restore with gbak and
// the (hidden) validation and repair with gfix, on the selected entry with
// the login the user confirms (the entry's own login proposed).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFileDialog>
#include <QTreeWidget>

#include <filesystem>

#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_ui.h"
#include "client/ui/connections/login_dialog.h"
#include "client/ui/shortcuts/input_memo.h"
#include "client/ui/templates/progress_form.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/database_in_use.h"
#include "manager/fb_utils.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

constexpr int kRestorePageSize = 4096;
constexpr const char* kRestoreInUse =
    "Databázi má otevřenou server nebo jiný program, obnova ze zálohy ji proto nemůže nahradit. Zastavte nejprve "
    "server a obnovu spusťte znovu.";


// Tests just that a regular file is there; a file system error counts as absent. The execute
// permission is tested later, when GbakBackup or GbakRestore call ToolExists, so a gbak without it
// passes here and fails there with an error text.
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

// Success: the report offered unless the tools print to the console (No
// drops it); failure: the error with its text.
void Report(const TToolRun& run, bool console, const std::string& okText, const std::string& reportTitle) {
    if (!run.Success) {
        MsgDlg(mtError, LangConst("MT_COMMONERROR", "Chyba"), run.ErrorText);
        return;
    }
    // With the console chosen the callers run gbak without capture, so run.Output is empty and
    // there is no report to offer.
    if (console) return;
    // Without a question (the repair) the report comes at once.
    if (!okText.empty() &&
        MsgBox(okText, LangConst("MT_INFORMATION", "Informace"), MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    ShowMemoText(reportTitle, "", "", "information", true, Qt::ScrollBarAlwaysOn, run.Output);
}

// The login dialog for the entry, its own login proposed; the entry then
// carries the login typed. False when cancelled.
bool AskToolLogin(TSrvDatabaseEntry& entry, QWidget* parent) {
    // The entry is changed only after the dialog is accepted. The callers hand in their own
    // by-value copy, so a login typed here serves this one run and does not reach the entry in the
    // list.
    TConnectionRec rec;
    rec.Server = LangConst("STR_LOCALHOSTALIAS", "localhost");
    rec.DatabaseName = entry.Database;
    rec.Alias = entry.Alias;
    TLoginPart login;
    login.DatabaseName = entry.Database;
    login.Alias = entry.Alias;
    login.UserName = entry.UserName;
    login.Password = entry.Password;
    login.Role = entry.Role;
    login.IsCommon = true;  // the role is kept as typed, not chosen from the groups
    if (!LoginDialog(rec, login, {}, {}, "localhost", parent)) return false;
    entry.UserName = login.UserName.str();
    // The password returns to the same field it was proposed from. Callers must therefore call
    // PlainPassword after this function, not before, or the tool would run with the old login.
    entry.Password = login.Password.str();
    entry.Role = login.Role.str();
    return true;
}

// The progress window over the list while a tool runs, and the hourglass.
class TToolProgress {
public:
    // Constructor and destructor form a pair: the override cursor is pushed here and popped there,
    // so leaving the block by an exception also closes the window and restores the cursor. Copying
    // is deleted because a second destructor would pop a cursor it never pushed.
    TToolProgress(const std::string& alias, const std::string& text, QWidget* over) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ShowProgressForm(alias, text, over, false, 100, 2);
    }
    ~TToolProgress() {
        // The window may already be gone, hence the null test; otherwise the bar is filled before
        // closing.
        if (TfrmProgress* progress = ProgressFormWindow()) progress->ProgressBar->setValue(100);
        CloseProgressForm();
        QApplication::restoreOverrideCursor();
    }
    TToolProgress(const TToolProgress&) = delete;
    TToolProgress& operator=(const TToolProgress&) = delete;
};

std::string BackupName(const std::string& alias) {
    std::string name = alias + "_" + QDate::currentDate().toString("dd_MM_yyyy").toStdString();
    // These characters are erased, not replaced: alias "a/b:c" gives "abc_" followed by day, month
    // and year. Removing the slash matters most, because the name is appended to a folder path and
    // a slash would turn part of it into another folder.
    std::erase_if(name, [](char c) { return std::string_view("\\/:*?\"<>|;,").find(c) != std::string_view::npos; });
    return name + ".fbk";
}

}  // namespace

// Checks for gbak first, so the user is not asked for a login that could not be used. Returns
// false both for a cancelled dialog and for a failed run; the failed run has then been shown by
// Report.
bool TfrmManager::BackupEntry(TSrvDatabaseEntry entry, const std::string& backupFile) {
    if (!HasGbak(entry)) {
        WarnNoGbak(entry);
        return false;
    }
    if (!AskToolLogin(entry, this)) return false;
    const bool console = cbShowCmdWindow_->isChecked();
    // Declared outside the block so that the result outlives the progress window. The block ends
    // before Report, otherwise its message box would open under the hourglass with the progress
    // window still up.
    TToolRun run;
    {
        const TToolProgress progress(entry.Alias, LangConst("PG_DBBACKUP", "Zálohování databáze ..."), lvDatabases_);
        run = GbakBackup(entry.Database, backupFile, ToolPath(entry.Utility, "gbak"), !console, entry.UserName,
                         entry.PlainPassword());
    }
    Report(run, console, LangConst("MT_DBBACKUPOK", "Záloha databáze byla úspěšně dokončena."),
           entry.Alias + " - " + LangConst("MT_DBBACKUPREPORT", "Protokol zálohy databáze"));
    return run.Success;
}

// Goes through the same steps as BackupEntry, with a test for an open database before the login.
// That test spares the user a long run; GbakRestore repeats it before starting gbak and again
// before replacing the file, as the database may be opened in the meantime.
bool TfrmManager::RestoreEntry(TSrvDatabaseEntry entry, const std::string& backupFile) {
    if (!HasGbak(entry)) {
        WarnNoGbak(entry);
        return false;
    }
    // Sessions of the server would go on writing into the replaced file.
    if (IsDatabaseFileInUse(entry.Database)) {
        MsgDlg(mtError, LangConst("MNGR_RESTOREINUSE", kRestoreInUse), entry.Database);
        return false;
    }
    if (!AskToolLogin(entry, this)) return false;
    const bool console = cbShowCmdWindow_->isChecked();
    TToolRun run;
    {
        const TToolProgress progress(entry.Alias, LangConst("PG_DBRESTORE", "Obnova databáze ze zálohy ..."),
                                     lvDatabases_);
        // The order is source, then target: the backup file comes first here, while GbakBackup
        // takes the database first. Swapping them would name the backup as the file to replace.
        run = GbakRestore(backupFile, entry.Database, ToolPath(entry.Utility, "gbak"), !console, kRestorePageSize,
                          entry.UserName, entry.PlainPassword());
    }
    Report(run, console, LangConst("MT_DBRESTOREOK", "Obnova databáze ze zálohy byla úspěšně dokončena."),
           entry.Alias + " - " + LangConst("MT_DBRESTOREREPORT", "Protokol obnovy databáze"));
    return run.Success;
}

// Validates first and mends only if the validation did not succeed, asking for the login once for
// both runs. A missing gfix makes both calls return without starting anything, and Report shows
// the error of the second one.
bool TfrmManager::RepairEntry(TSrvDatabaseEntry entry) {
    if (!AskToolLogin(entry, this)) return false;
    const std::string gfix = ToolPath(entry.Utility, "gfix");
    TToolRun run;
    {
        const TToolProgress progress(entry.Alias, LangConst("PG_DBVALIDATE", "Kontrola databáze ..."), lvDatabases_);
        run = GfixValidate(entry.Database, gfix, entry.UserName, entry.PlainPassword());
    }
    // Success here means exit code 0 and no output but blanks, see GfixValidate.
    if (run.Success) {
        MsgDlg(mtInformation, LangConst("MT_DBVALIDATEOK", "Kontrola databáze nenašla žádné chyby."));
        return true;
    }
    {
        const TToolProgress progress(entry.Alias, LangConst("PG_DBREPAIR", "Oprava databáze ..."), lvDatabases_);
        // Overwrites the validation result, so the report and the return value below speak of the
        // mending alone.
        run = GfixMend(entry.Database, gfix, entry.UserName, entry.PlainPassword());
    }
    Report(run, cbShowCmdWindow_->isChecked(), {}, LangConst("MT_DBREPAIRREPORT", "Protokol opravy databáze"));
    return run.Success;
}

// Creates the three actions without captions; TranslateToolActions sets those and must run after
// this, since it uses the pointers assigned here.
void TfrmManager::AddToolActions() {
    acBackup_ = new QAction(this);
    acBackup_->setObjectName("acBackup");
    acRestore_ = new QAction(this);
    acRestore_->setObjectName("acRestore");
    acRepair_ = new QAction(this);
    acRepair_->setObjectName("acRepair");
    acRepair_->setVisible(false);  // declared hidden: its only entry is not shown
    // Looks up the entry when an action is triggered, not when it is connected, so it follows the
    // selection. It can give null, which each handler tests.
    const auto current = [this] { return EntryOf(lvDatabases_->currentItem()); };
    connect(acBackup_, &QAction::triggered, this, [this, current] {
        const TSrvDatabaseEntry* entry = current();
        if (!entry) return;
        if (!HasGbak(*entry)) return WarnNoGbak(*entry);
        std::error_code ec;
        // A stored folder that no longer exists is dropped, and the dialog is then proposed the
        // file name alone.
        const std::string folder = fs::is_directory(settings_.DBBackUp, ec) ? settings_.DBBackUp : std::string();
        const QString file = QFileDialog::getSaveFileName(
            this, acBackup_->text(), QString::fromStdString((fs::path(folder) / BackupName(entry->Alias)).string()),
            "Firebird (*.fbk)");
        if (file.isEmpty()) return;
        // Remembered as soon as a file is chosen, so the folder is kept even if the login is
        // cancelled or gbak fails. The restore below starts in this folder but does not change it.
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
    // The backup and restore handlers read these captions as the titles of their file dialogs, so
    // a new language reaches the dialogs too.
    acBackup_->setText(QString::fromStdString(LangConst("MNGR_BACKUP", "Zálohovat databázi ...")));
    acRestore_->setText(QString::fromStdString(LangConst("MNGR_RESTORE", "Obnovit databázi ze zálohy ...")));
    acRepair_->setText(QString::fromStdString(LangConst("MNGR_REPAIR", "Zkontrolovat a opravit databázi")));
}

}  // namespace kx::mngr
