#include "manager/database_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <filesystem>

#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/fb_utils.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxStoredPassword = 50;

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

QLineEdit* Field(const char* name, int maxLength) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    return edit;
}

QCheckBox* Box(const char* name) {
    auto* box = new QCheckBox;
    box->setObjectName(name);
    return box;
}

std::string FileStem(const std::string& path) { return fs::path(path).stem().string(); }

}  // namespace

TfrmDatabase::TfrmDatabase(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDatabase");
    setWindowTitle(Q(LangConst("MNGR_DATABASE", "Databáze")));
    edDatabase_ = Field("edDatabase", 255);
    btnBrowse_ = new QPushButton("...");
    btnBrowse_->setObjectName("btnBrowse");
    cbPlatform_ = new QComboBox;
    cbPlatform_->setObjectName("cbPlatform");
    for (const char* name : kPlatformNames) cbPlatform_->addItem(name);
    edAlias_ = Field("edAlias", 50);
    edCharSet_ = Field("edCharSet", 50);
    edDescription_ = Field("edDescription", 255);
    edUserName_ = Field("edUserName", 50);
    edPassword_ = Field("edPassword", 50);
    edPassword_->setEchoMode(QLineEdit::Password);
    edRole_ = Field("edRole", 100);
    cbCommon_ = Box("cbCommon");
    cbCommon_->setText(Q(LangConst("STR_COMMONDB", "Společná databáze")));
    cbCheckTasks_ = Box("cbCheckTasks");
    cbCheckTasks_->setText(Q(LangConst("MNGR_CHECKTASKS", "Spouštět naplánované úlohy")));
    cbPublic_ = Box("cbPublic");
    cbPublic_->setText(Q(LangConst("MNGR_PUBLIC", "Nabízet klientům")));
    edUtility_ = Field("edUtility", 255);
    edUtility_->setToolTip("Potvrďte cestu k gbak.exe, program nabízí cestu k tzv. DefaultInstance, v případě souběžného "
                           "provozu více verzí Firebird-u je nutné vybrat cestu, která odpovídá nastavenému "
                           "připojovacímu řetězci. Více viz. dokumentace Firebird.");
    btnUtility_ = new QPushButton("...");
    btnUtility_->setObjectName("btnUtility");
    btnOK_ = new QPushButton(Q(LangConst("MB_BOK", "&OK")));
    btnOK_->setObjectName("btnOK");
    btnOK_->setDefault(true);
    auto* cancel = new QPushButton(Q(LangConst("MB_BCANCEL", "&Storno")));
    cancel->setObjectName("btnCancel");

    auto* database = new QHBoxLayout;
    database->addWidget(edDatabase_);
    database->addWidget(btnBrowse_);
    auto* utility = new QHBoxLayout;
    utility->addWidget(edUtility_);
    utility->addWidget(btnUtility_);
    auto* form = new QFormLayout;
    form->addRow(Q(LangConst("MNGR_COL_DATABASE", "Databáze")), database);
    form->addRow(Q(LangConst("MNGR_COL_PLATFORM", "Platforma")), cbPlatform_);
    form->addRow(Q(LangConst("MNGR_COL_ALIAS", "Alias")), edAlias_);
    form->addRow(Q(LangConst("MNGR_COL_USER", "Uživatel")), edUserName_);
    form->addRow(Q(LangConst("MNGR_SMTPPASS", "Heslo:")), edPassword_);
    form->addRow(Q(LangConst("MNGR_COL_ROLE", "Role")), edRole_);
    form->addRow(cbCheckTasks_);
    auto* clients = new QGroupBox(" Vlastnosti pro klienty  ");
    auto* clientForm = new QFormLayout(clients);
    clientForm->addRow(Q(LangConst("MNGR_COL_DESCRIPTION", "Popis")), edDescription_);
    clientForm->addRow("Charset", edCharSet_);
    clientForm->addRow(cbCommon_);
    clientForm->addRow(cbPublic_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(clients);
    layout->addWidget(new QLabel("Cesta k externím utilitám databáze:"));
    layout->addLayout(utility);
    layout->addLayout(buttons);

    for (QLineEdit* edit : {edDatabase_, edAlias_, edUserName_, edPassword_, edUtility_})
        connect(edit, &QLineEdit::textEdited, this, [this, edit] { Changed(edit); });
    connect(cbCheckTasks_, &QCheckBox::clicked, this, [this] { Changed(cbCheckTasks_); });
    connect(cbPlatform_, &QComboBox::activated, this, &TfrmDatabase::PlatformChosen);
    connect(btnBrowse_, &QPushButton::clicked, this, &TfrmDatabase::BrowseDatabase);
    connect(btnUtility_, &QPushButton::clicked, this, &TfrmDatabase::BrowseTools);
    connect(btnOK_, &QPushButton::clicked, this, &TfrmDatabase::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmDatabase::Load(const TSrvDatabaseEntry& e) {
    edDatabase_->setText(Q(e.Database));
    const int platform = cbPlatform_->findText(Q(e.Platform.empty() || e.Platform == "Firebird 2" ? "Firebird" : e.Platform));
    platform_ = platform < 0 ? 1 : platform;
    cbPlatform_->setCurrentIndex(platform_);
    edAlias_->setText(Q(e.Alias));
    edCharSet_->setText(Q(e.CharSet));
    edDescription_->setText(Q(e.Description));
    edUserName_->setText(Q(e.UserName));
    edPassword_->setText(Q(e.PlainPassword()));
    edRole_->setText(Q(e.Role));
    cbCommon_->setChecked(e.IsCommonDb());
    cbCheckTasks_->setChecked(e.ChecksTasks());
    cbPublic_->setChecked(e.IsPublic());
    edUtility_->setText(Q(e.Utility));
    Changed(cbCheckTasks_);
    PlatformChosen();
}

bool TfrmDatabase::Store(TSrvDatabaseEntry& e, std::string& error) const {
    const std::string stored = ScrambleText(S(edPassword_->text()));
    if (stored.size() > kMaxStoredPassword) {
        error = LangConst("MNGR_PASSWORDTOOLONG", "Heslo je příliš dlouhé pro uložení v seznamu databází serveru.");
        return false;
    }
    e.Database = S(edDatabase_->text());
    e.Platform = S(cbPlatform_->currentText());
    e.Alias = S(edAlias_->text());
    e.CharSet = S(edCharSet_->text());
    e.Description = S(edDescription_->text());
    e.UserName = S(edUserName_->text());
    e.Password = stored;
    e.Role = S(edRole_->text());
    e.IsCommon = cbCommon_->isChecked() ? "1" : "0";
    e.LoginOnStart = "0";
    e.CheckTasks = cbCheckTasks_->isChecked() ? "1" : "0";
    e.Public = cbPublic_->isChecked() ? "1" : "0";
    e.Utility = S(edUtility_->text());
    return true;
}

void TfrmDatabase::Changed(QObject* sender) {
    const bool login = !edUserName_->text().isEmpty() && !edPassword_->text().isEmpty();
    if ((sender == edUserName_ || sender == edPassword_) && login) cbCheckTasks_->setChecked(true);
    bool ok = !edDatabase_->text().trimmed().isEmpty() && !edAlias_->text().trimmed().isEmpty();
    if (cbCheckTasks_->isChecked()) ok = ok && login;
    btnOK_->setEnabled(ok);
}

void TfrmDatabase::PlatformChosen() {
    if (cbPlatform_->currentIndex() != platform_) {
        edDatabase_->clear();
        platform_ = cbPlatform_->currentIndex();
        Changed(edDatabase_);
    }
    // Files for InterBase and Firebird; no connection dialog for MS SQL here.
    btnBrowse_->setEnabled(platform_ == 0 || platform_ == 1);
}

void TfrmDatabase::BrowseDatabase() {
    const std::string text = S(edDatabase_->text().trimmed());
    std::string prefix, file = text;
    if (IsRemoteDatabase(text)) {
        prefix = text.substr(0, text.find(':') + 1);
        file = text.substr(prefix.size());
    }
    std::error_code ec;
    std::string start = file;
    if (!fs::is_regular_file(file, ec)) {
        const fs::path folder = fs::path(file).parent_path();
        start = fs::is_directory(folder, ec) ? folder.string()
                : fs::is_directory(GetAppRootFolder() + "Data", ec) ? GetAppRootFolder() + "Data"
                                                                    : std::string();
    }
    const QString picked = QFileDialog::getOpenFileName(this, {}, Q(start), "Firebird (*.fdb);;InterBase (*.gdb);;* (*)");
    if (picked.isEmpty()) return;
    const std::string chosen = S(picked);
    if (edAlias_->text().isEmpty() || S(edAlias_->text()) == text) edAlias_->setText(Q(FileStem(chosen)));
    edDatabase_->setText(Q(prefix + chosen));
    const std::string ext = fs::path(chosen).extension().string();
    if (ext == ".gdb" || ext == ".fdb") {
        platform_ = ext == ".gdb" ? 0 : 1;
        cbPlatform_->setCurrentIndex(platform_);
    }
    Changed(edDatabase_);
    edAlias_->setFocus();
}

void TfrmDatabase::BrowseTools() {
    std::error_code ec;
    const std::string current = S(edUtility_->text());
    const std::string start =
        current.empty() || !fs::is_regular_file(IncludeTrailingSlash(current) + "gbak", ec) ? GetDefaultToolFolder() : current;
    const QString folder = QFileDialog::getExistingDirectory(this, {}, Q(start));
    if (folder.isEmpty()) return;
    edUtility_->setText(Q(IncludeTrailingSlash(S(folder))));
    Changed(edUtility_);
}

void TfrmDatabase::Confirm() {
    TSrvDatabaseEntry probe;
    std::string error;
    if (!Store(probe, error)) {
        MsgDlg(mtWarning, error);
        return;
    }
    accept();
}

bool DatabaseDialog(TSrvDatabaseEntry& entry, QWidget* parent) {
    TfrmDatabase dialog(parent);
    dialog.Load(entry);
    if (dialog.exec() != QDialog::Accepted) return false;
    std::string error;
    return dialog.Store(entry, error);
}

}  // namespace kx::mngr
