#include "client/ui/connections/database_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/connections/connection_defs.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/connections/database_rules.h"
#include "client/core/session/login_dialog_model.h"
#include "client/core/records/record_vocabularies.h"
#include "common/files/password_form.h"
#include "client/ui/connections/widget_helpers.h"
#include "client/ui/framework/main_form_host.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

QLabel* AddRow(QGridLayout* grid, int row, const char* name, const QString& caption, QWidget* field) {
    auto* label = new QLabel(caption);
    label->setObjectName(name);
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return label;
}


}  // namespace

TDatabasePart DatabasePartOf(const TConnectionRec& rec) {
    TDatabasePart part;
    part.DatabaseName = rec.DatabaseName.str();
    part.Alias = rec.Alias.str();
    part.Platform = rec.Platform;
    part.UserName = rec.UserName.str();
    part.Password = rec.Password.str();
    part.Role = rec.Role.str();
    part.Charset = rec.Charset.str();
    part.IsCommon = rec.IsCommon;
    part.LoginOnStart = rec.LoginOnStart;
    part.IsAdmin = rec.IsAdmin;
    return part;
}

void ApplyDatabasePart(const TDatabasePart& part, TConnectionRec& rec) {
    rec.DatabaseName = part.DatabaseName;
    rec.Alias = part.Alias;
    rec.Platform = part.Platform;
    rec.UserName = part.UserName;
    rec.Password = part.Password;
    rec.Role = part.Role;
    rec.Charset = part.Charset;
    rec.IsCommon = part.IsCommon;
    rec.LoginOnStart = part.LoginOnStart;
}

namespace {

// Edit and combo boxes without the sunken frame; an editable combo box's
// own edit follows its box.
void DrawEditsFlat(QWidget* form) {
    for (QComboBox* box : form->findChildren<QComboBox*>()) box->setFrame(false);
    for (QLineEdit* edit : form->findChildren<QLineEdit*>())
        if (!qobject_cast<QComboBox*>(edit->parentWidget())) edit->setFrame(false);
}

}  // namespace

TfrmDatabase::TfrmDatabase(QWidget* parent) : QDialog(parent) {
    setObjectName("frmDatabase");
    setWindowTitle(ToQString(LangConst("TfrmDatabase.Caption", "Databáze")));
    Build();
    DrawEditsFlat(this);
}

void TfrmDatabase::Build() {
    auto* main = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    edAlias_ = Named(new QLineEdit, "edAlias");
    edAlias_->setMaxLength(50);
    lbAlias_ = AddRow(top, 0, "lbAlias", ToQString(LangConst("TfrmDatabase.lbAlias.Caption", "Alias:")), edAlias_);
    lbAliasHint_ = Named(new QLabel, "lbAliasHint");
    lbAliasHint_->setStyleSheet("color: red");
    top->addWidget(lbAliasHint_, 1, 1);
    main->addLayout(top);

    auto* direct = Named(new QGroupBox, "grpDirectDatabase");
    auto* directGrid = new QGridLayout(direct);
    chDirectDatabase_ = Named(new QCheckBox(ToQString("Přihlásit lokální databázi přímo ")), "chDirectDatabase");
    directGrid->addWidget(chDirectDatabase_, 0, 0, 1, 2);
    cbPlatform_ = Named(new QComboBox, "cbPlatform");
    for (int code = 0; code <= 3; ++code) cbPlatform_->addItem(ToQString(std::string(PlatformName(code))));
    lbPlatform_ = AddRow(directGrid, 1, "lbPlatform",
                         ToQString(LangConst("TfrmDatabase.lbPlatform.Caption", "Platforma:")), cbPlatform_);
    auto* databaseRow = new QWidget;
    auto* databaseLayout = new QHBoxLayout(databaseRow);
    databaseLayout->setContentsMargins(0, 0, 0, 0);
    edDatabase_ = Named(new QLineEdit, "edDatabase");
    sbBrowse_ = Named(new QToolButton, "sbBrowse");
    sbBrowse_->setText("...");
    databaseLayout->addWidget(edDatabase_);
    databaseLayout->addWidget(sbBrowse_);
    lbDatabase_ = AddRow(directGrid, 2, "lbDatabase",
                         ToQString(LangConst("TfrmDatabase.lbDatabase.Caption", "Databáze:")), databaseRow);
    main->addWidget(direct);

    auto* login = Named(new QGroupBox, "gbUserLogin");
    auto* loginGrid = new QGridLayout(login);
    edUserName_ = Named(new QLineEdit, "edUserName");
    AddRow(loginGrid, 0, "lbUserName", ToQString(LangConst("TfrmDatabase.lbUserName.Caption", "Uživatel:")),
           edUserName_);
    edPassword_ = Named(new QLineEdit, "edPassword");
    edPassword_->setEchoMode(QLineEdit::Password);
    lbPassword_ = AddRow(loginGrid, 1, "lbPassword", ToQString(LangConst("TfrmDatabase.lbPassword.Caption", "Heslo:")),
                         edPassword_);
    edCharset_ = Named(new QLineEdit("WIN1250"), "edCharset");
    lbCharSet_ = AddRow(loginGrid, 2, "lbCharSet",
                        ToQString(LangConst("TfrmDatabase.lbCharSet.Caption", "Znaková sada:")), edCharset_);
    edRole_ = Named(new QComboBox, "edRole");
    AddRow(loginGrid, 3, "lbRole", ToQString(LangConst("TfrmDatabase.lbRole.Caption", "Role:")), edRole_);
    main->addWidget(login);

    auto* ext = Named(new QGroupBox, "gbExtOptionDatabase");
    auto* extGrid = new QGridLayout(ext);
    cbCommon_ = Named(new QCheckBox(ToQString(LangConst("STR_COMMONDB", "Společná databáze"))), "cbCommon");
    extGrid->addWidget(cbCommon_, 0, 0, 1, 2);
    lbDbTypeTXT_ =
        Named(new QLabel(ToQString(LangConst("TfrmDatabase.lbDbTypeTXT.Caption", "Typ databáze:"))), "lbDbTypeTXT");
    cbDBType_ = Named(new QComboBox, "cbDBType");
    for (const auto& [id, text] : {std::pair{"STR_DBTYPE_DATA", "DATA"}, std::pair{"STR_DBTYPE_SMP", "SMP"},
                                   std::pair{"STR_DBTYPE_TEST", "TEST"}, std::pair{"STR_DBTYPE_", "?"}})
        cbDBType_->addItem(ToQString(LangConst(id, text)));
    lbDbType_ = Named(new QLabel, "lbDbType");
    lbDbType_->setFrameShape(QFrame::Box);
    extGrid->addWidget(lbDbTypeTXT_, 1, 0);
    extGrid->addWidget(cbDBType_, 1, 1);
    extGrid->addWidget(lbDbType_, 2, 1);
    main->addWidget(ext);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    sbOK_ = Named(new QPushButton(ToQString(LangConst("MB_BOK", "&OK"))), "sbOK");
    sbOK_->setDefault(true);
    sbCancel_ = Named(new QPushButton(ToQString(LangConst("MB_BCANCEL", "&Cancel"))), "sbCancel");
    auto* btnHelp = Named(new QPushButton(ToQString(LangConst("MB_BHELP", "&Help"))), "btnHelp");
    buttons->addWidget(sbOK_);
    buttons->addWidget(sbCancel_);
    buttons->addWidget(btnHelp);
    main->addLayout(buttons);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        // Before a language is loaded the program speaks Czech.
        const std::string language = LanguageManager().GetLangID();
        if (IMainFormHost* host = MainFormHost())
            host->ShowHelp("../../Common/" + (language.empty() ? std::string("CZ") : language) + "/Connections.htm");
    });

    connect(sbOK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel_, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* edit : {edAlias_, edDatabase_, edCharset_, edPassword_})
        connect(edit, &QLineEdit::textChanged, this, &TfrmDatabase::Validate);
    connect(chDirectDatabase_, &QCheckBox::toggled, this, &TfrmDatabase::DirectChanged);
    connect(cbPlatform_, &QComboBox::currentIndexChanged, this, &TfrmDatabase::PlatformChanged);
    connect(cbCommon_, &QCheckBox::toggled, this,
            [this](bool common) { SetRoleMode(common, FromQString(edRole_->currentText())); });
    connect(sbBrowse_, &QToolButton::clicked, this, &TfrmDatabase::Browse);
    connect(cbDBType_, &QComboBox::currentIndexChanged, this,
            [this](int i) { lbDbType_->setText(cbDBType_->itemText(i)); });
    // The alias takes the database file's name when it is entered empty.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == edAlias_) AliasEntered();
    });
}

void TfrmDatabase::SetRoleMode(bool common, const std::string& role) {
    edRole_->clear();
    edRole_->setEditable(common);
    if (common) {
        edRole_->setEditText(ToQString(role));
        return;
    }
    for (const TSecurityGroup& group : kSecurityGroups) edRole_->addItem(ToQString(std::string(group.DisplayName)));
    int index = 0;
    for (int i = 0; i < static_cast<int>(kSecurityGroups.size()); ++i)
        if (kSecurityGroups[i].Name == role || kSecurityGroups[i].DisplayName == role) index = i;
    edRole_->setCurrentIndex(index);
}

void TfrmDatabase::Load(const TDatabasePart& part, std::optional<std::string> kind, bool readOnly, bool isLocal,
                        TDuplicateTest isDuplicate) {
    loaded_ = part;
    aliasAtStart_ = part.Alias;
    isLocal_ = isLocal;
    readOnly_ = readOnly;
    isDuplicate_ = std::move(isDuplicate);
    edAlias_->setText(ToQString(part.Alias));
    savedDatabaseName_ = part.DatabaseName;
    savedPlatform_ = part.Platform <= 3 ? part.Platform : 0;
    chDirectDatabase_->setEnabled(isLocal);
    loading_ = true;
    {
        QSignalBlocker block(chDirectDatabase_);
        chDirectDatabase_->setChecked(IsDirectDatabase(isLocal, part.DatabaseName, part.Alias));
    }
    DirectChanged();
    loading_ = false;
    edCharset_->setText(ToQString(part.Charset));
    edUserName_->setText(ToQString(part.UserName));
    edPassword_->setText(ToQString(UnscrambleText(part.Password)));
    cbCommon_->setChecked(part.IsCommon);
    SetRoleMode(part.IsCommon, part.Role);

    hasKind_ = kind.has_value();
    cbDBType_->setCurrentIndex(DbKindIndex(kind.value_or("")));
    lbDbType_->setText(cbDBType_->currentText());
    if (readOnly) {
        const bool kindEditable = hasKind_ && part.IsAdmin && !part.IsCommon;
        cbDBType_->setVisible(kindEditable);
        lbDbTypeTXT_->setVisible(kindEditable);
        lbDbType_->setVisible(hasKind_ && !kindEditable);
        for (QWidget* w : std::initializer_list<QWidget*>{edAlias_, chDirectDatabase_, cbPlatform_, edDatabase_, sbBrowse_,
                                                          edUserName_, edPassword_, edCharset_, edRole_, cbCommon_})
            w->setEnabled(false);
        sbOK_->setVisible(kindEditable);
    } else {
        cbDBType_->setVisible(false);
        lbDbTypeTXT_->setVisible(hasKind_);
        lbDbType_->setVisible(hasKind_);
    }
    Validate();
}

void TfrmDatabase::Store(TDatabasePart& part) const {
    part.Alias = FromQString(edAlias_->text());
    if (chDirectDatabase_->isChecked()) {
        part.DatabaseName = FromQString(edDatabase_->text());
        part.Platform = static_cast<uint8_t>(std::max(0, cbPlatform_->currentIndex()));
    } else {
        part.DatabaseName.clear();
        part.Platform = 0;
    }
    part.Charset = FromQString(edCharset_->text());
    part.UserName = FromQString(edUserName_->text());
    part.Password = ScrambleText(FromQString(edPassword_->text()));
    part.IsCommon = cbCommon_->isChecked();
    part.Role = part.IsCommon ? FromQString(edRole_->currentText())
                              : std::string(kSecurityGroups.at(std::max(0, edRole_->currentIndex())).Name);
    part.LoginOnStart = false;
}

std::string TfrmDatabase::KindText() const { return DbKindText(cbDBType_->currentIndex()); }
bool TfrmDatabase::KindEditable() const { return hasKind_ && !cbDBType_->isHidden(); }
bool TfrmDatabase::InputValid() const { return sbOK_->isEnabled(); }

void TfrmDatabase::Mark(QLabel* label, bool bad) { label->setStyleSheet(bad ? "color: red" : ""); }

void TfrmDatabase::Validate() {
    const TAliasCheck alias = CheckDatabaseAlias(FromQString(edAlias_->text()), aliasAtStart_, isDuplicate_);
    Mark(lbAlias_, alias != TAliasCheck::Valid);
    lbAliasHint_->setText(ToQString(AliasCheckHint(alias)));
    bool valid = alias == TAliasCheck::Valid;
    if (chDirectDatabase_->isChecked()) {
        const bool noPlatform = cbPlatform_->currentIndex() <= 0;
        const bool noDatabase = edDatabase_->text().isEmpty();
        Mark(lbPlatform_, noPlatform);
        Mark(lbDatabase_, noDatabase);
        valid = valid && !noPlatform && !noDatabase;
    } else {
        Mark(lbPlatform_, false);
        Mark(lbDatabase_, false);
    }
    const bool noCharset = edCharset_->text().isEmpty();
    Mark(lbCharSet_, noCharset);
    // The stored form holds 25 characters: a longer password is refused, not cut.
    const bool longPassword = !PasswordFitsField(FromQString(edPassword_->text()));
    Mark(lbPassword_, longPassword);
    edPassword_->setToolTip(
        longPassword ? ToQString(LangConst("STR_PASSWORD_TOO_LONG", "Heslo je delší než 25 znaků")) : QString());
    valid = valid && !noCharset && !longPassword;
    sbOK_->setEnabled(valid || (readOnly_ && KindEditable()));
}

void TfrmDatabase::DirectChanged() {
    const bool direct = chDirectDatabase_->isChecked();
    QSignalBlocker block(cbPlatform_);
    if (direct) {
        cbPlatform_->setCurrentIndex(savedPlatform_);
        edDatabase_->setText(ToQString(savedDatabaseName_));
    } else {
        if (!loading_) {
            savedPlatform_ = std::max(0, cbPlatform_->currentIndex());
            savedDatabaseName_ = FromQString(edDatabase_->text());
        }
        cbPlatform_->setCurrentIndex(0);
        edDatabase_->clear();
    }
    const bool enabled = direct && !readOnly_;
    cbPlatform_->setEnabled(enabled);
    edDatabase_->setEnabled(enabled);
    PlatformChanged();
}

void TfrmDatabase::PlatformChanged() {
    const int platform = cbPlatform_->currentIndex();
    // MS SQL cannot be browsed here; its connection string gives the login.
    sbBrowse_->setEnabled(!readOnly_ && chDirectDatabase_->isChecked() && (platform == 1 || platform == 2));
    if (platform == 3) {
        const std::string text = FromQString(edDatabase_->text());
        edUserName_->setText(ToQString(ConnectionStringValue(text, "User ID")));
        edPassword_->setText(ToQString(ConnectionStringValue(text, "Password")));
    }
    Validate();
}

void TfrmDatabase::AliasEntered() {
    if (!edAlias_->text().isEmpty() || edDatabase_->text().isEmpty()) return;
    edAlias_->setText(QFileInfo(edDatabase_->text()).completeBaseName());
}

void TfrmDatabase::Browse() {
    QString text = edDatabase_->text().trimmed();
    QString prefix;
    if (text.count(':') > 1) {
        const int colon = text.indexOf(':');
        prefix = text.left(colon + 1);
        text = text.mid(colon + 1);
    }
    const QString start = QFileInfo(text).exists() ? text : QFileInfo(text).absolutePath();
    const QString chosen = QFileDialog::getOpenFileName(this, windowTitle(), start, "*.fdb *.gdb;;*");
    if (chosen.isEmpty()) return;
    if (edAlias_->text() == QFileInfo(text).completeBaseName()) edAlias_->setText(QFileInfo(chosen).completeBaseName());
    edDatabase_->setText(prefix + chosen);
    const int type = DbFileTypeFromExtension(FromQString(QFileInfo(chosen).suffix()));
    if (type == 1 || type == 2) cbPlatform_->setCurrentIndex(type);
}

bool DatabaseDialog(TDatabasePart& part, std::optional<std::string>* kind, bool readOnly, bool isLocal,
                    TDuplicateTest isDuplicate, QWidget* parent) {
    TfrmDatabase dialog(parent);
    dialog.Load(part, kind ? *kind : std::nullopt, readOnly, isLocal, std::move(isDuplicate));
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!readOnly) dialog.Store(part);
    if (kind && kind->has_value() && dialog.KindEditable()) *kind = dialog.KindText();
    return true;
}

}  // namespace kx
