#include "client/ui/connections/login_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/connections/database_rules.h"
#include "client/core/session/login_dialog_model.h"
#include "client/core/records/record_vocabularies.h"
#include "client/ui/connections/input_line_dialog.h"
#include "common/files/password_form.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {


QHBoxLayout* OkCancel(QDialog* dialog, QPushButton*& ok) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    ok = Named(new QPushButton(ToQString(LangConst("MB_BOK", "&OK"))), "btnOK");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(ToQString(LangConst("MB_BCANCEL", "&Cancel"))), "btnCancel");
    row->addWidget(ok);
    row->addWidget(cancel);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

}  // namespace

TfrmLogin::TfrmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLogin");
    setWindowTitle(ToQString(LangConst("TfrmLogin.Caption", "Přihlášení")));
    auto* main = new QVBoxLayout(this);
    lbPage_ = Named(new QLabel, "lbPage");
    lbPageHint_ = Named(new QLabel, "lbPageHint");
    lbPageHint_->setStyleSheet("color: red");
    lbPageHint_->setWordWrap(true);
    lbPageHint_->setCursor(Qt::PointingHandCursor);
    lbPageHint_->installEventFilter(this);
    main->addWidget(lbPage_);
    main->addWidget(lbPageHint_);
    auto* form = new QFormLayout;
    edUserName_ = Named(new QLineEdit, "edUserName");
    edPassword_ = Named(new QLineEdit, "edPassword");
    edPassword_->setEchoMode(QLineEdit::Password);
    edPassword_->setAccessibleName(ToQString(LangConst("TfrmLogin.lbPassword.Caption", "Heslo:")));
    checkBox1_ = Named(new QCheckBox("odkryj"), "CheckBox1");
    edRole_ = Named(new QComboBox, "edRole");
    form->addRow(ToQString(LangConst("TfrmLogin.lbUserName.Caption", "Uživatel:")), edUserName_);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(edPassword_);
    passwordRow->addWidget(checkBox1_);
    form->addRow(ToQString(LangConst("TfrmLogin.lbPassword.Caption", "Heslo:")), passwordRow);
    form->addRow(ToQString(LangConst("TfrmLogin.lbRole.Caption", "Role:")), edRole_);
    main->addLayout(form);
    main->addLayout(OkCancel(this, btnOK_));
    connect(checkBox1_, &QCheckBox::toggled, this,
            [this](bool on) { edPassword_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(edPassword_, &QLineEdit::textChanged, this, &TfrmLogin::Validate);
}

void TfrmLogin::Load(const TConnectionRec& rec, const TLoginPart& login, const std::string& caption,
                     const std::string& message, const std::string& localName, const std::string& detail) {
    lbPage_->setText(ToQString(LoginCaptionLine(caption, message, LoginConnectionName(rec, localName))));
    const std::string hint = LoginMessageText(message);
    detail_ = detail.empty() ? hint : hint + "\r\n\r\n" + LoginMessageText(detail);
    lbPageHint_->setText(ToQString(hint));
    lbPageHint_->setToolTip(ToQString(hint));
    lbPageHint_->setVisible(!hint.empty());
    edUserName_->setText(ToQString(login.UserName.str()));
    edPassword_->setText(ToQString(UnscrambleText(login.Password.str())));
    common_ = login.IsCommon;
    edRole_->setEditable(common_);
    for (const TSecurityGroup& group : kSecurityGroups) edRole_->addItem(ToQString(std::string(group.DisplayName)));
    if (common_)
        edRole_->setEditText(ToQString(login.Role.str()));
    else
        edRole_->setCurrentIndex(SecureGroupOfRole(login.Role.str()));
    (login.UserName.empty() ? edUserName_ : edPassword_)->setFocus();
    Validate();
}

bool TfrmLogin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lbPageHint_ && event->type() == QEvent::MouseButtonRelease) ShowMessageBox();
    return QDialog::eventFilter(watched, event);
}

void TfrmLogin::ShowMessageBox() const {
    MsgDlg(mtInformation, FromQString(lbPage_->text()), detail_);
}

void TfrmLogin::Validate() {
    // A password the stored field cannot hold whole is refused.
    const bool fits = PasswordFitsField(FromQString(edPassword_->text()));
    btnOK_->setEnabled(fits);
    edPassword_->setStyleSheet(fits ? "" : "color: red");
}

void TfrmLogin::Store(TLoginPart& login) const {
    login.UserName = FromQString(edUserName_->text());
    login.Password = ScrambleText(FromQString(edPassword_->text()));
    login.Role = common_ ? FromQString(edRole_->currentText())
                         : std::string(kSecurityGroups.at(std::max(0, edRole_->currentIndex())).Name);
}

bool LoginDialog(const TConnectionRec& rec, TLoginPart& login, const std::string& caption, const std::string& message,
                 const std::string& localName, QWidget* parent, const std::string& detail) {
    TfrmLogin dialog(parent);
    dialog.Load(rec, login, caption, message, localName, detail);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Store(login);
    return true;
}

TfrmServer::TfrmServer(QWidget* parent) : QDialog(parent) {
    setObjectName("frmServer");
    setWindowTitle(ToQString(LangConst("TfrmServer.Caption", "Server")));
    auto* main = new QVBoxLayout(this);
    auto* pages = new QTabWidget;
    auto* general = new QWidget;
    auto* form = new QFormLayout(general);
    edServer_ = Named(new QLineEdit, "edServer");
    edServer_->setMaxLength(50);
    // The row holds the browse button too, so the label names neither by itself.
    edServer_->setAccessibleName(ToQString(LangConst("TfrmServer.lbServer.Caption", "Server:")));
    btnBrowse_ = Named(new QPushButton("..."), "btnBrowse");
    auto* serverRow = new QHBoxLayout;
    serverRow->addWidget(edServer_);
    serverRow->addWidget(btnBrowse_);
    form->addRow(ToQString(LangConst("TfrmServer.lbServer.Caption", "Server:")), serverRow);
    edPort_ = Named(new QLineEdit, "edPort");
    edPort_->setMaxLength(10);
    form->addRow(ToQString(LangConst("TfrmServer.lbPort.Caption", "Port:")), edPort_);
    mNote_ = Named(new QLineEdit, "mNote");
    form->addRow(ToQString(LangConst("TfrmServer.lbNote.Caption", "Poznámka:")), mNote_);
    edEncoding_ = Named(new QComboBox, "edEncoding");
    edEncoding_->setEditable(true);
    edEncoding_->addItems({"iso-8859-2", "utf-8", "windows-1250"});
    form->addRow(ToQString(LangConst("TfrmServer.lbEncoding.Caption", "Kódování:")), edEncoding_);
    cbCompressed_ =
        Named(new QCheckBox(ToQString(LangConst("TfrmServer.cbCompressed.Caption", "Komprese"))), "cbCompressed");
    form->addRow(cbCompressed_);
    pages->addTab(general, ToQString(LangConst("TfrmServer.tsGeneral.Caption", "Server")));

    auto* socks = new QWidget;
    auto* socksForm = new QFormLayout(socks);
    cbUseSocks_ =
        Named(new QCheckBox(ToQString(LangConst("TfrmServer.cbUseSocks.Caption", "Použít Socks proxy"))), "cbUseSocks");
    socksForm->addRow(cbUseSocks_);
    edSocksServer_ = Named(new QLineEdit, "edSocksServer");
    edSocksServer_->setMaxLength(50);
    socksForm->addRow("Server:", edSocksServer_);
    edSocksPort_ = Named(new QLineEdit, "edSocksPort");
    edSocksPort_->setMaxLength(10);
    socksForm->addRow("Port:", edSocksPort_);
    cbSocksLevel_ = Named(new QComboBox, "cbSocksLevel");
    cbSocksLevel_->addItems({"Socks 5", "Socks 4"});
    socksForm->addRow(cbSocksLevel_);
    cbAuthenticate_ =
        Named(new QCheckBox(ToQString(LangConst("TfrmServer.cbAuthenticate.Caption", "Ověření"))), "cbAuthenticate");
    socksForm->addRow(cbAuthenticate_);
    edSocksUser_ = Named(new QLineEdit, "edSocksUser");
    edSocksUser_->setMaxLength(50);
    socksForm->addRow(ToQString(LangConst("TfrmServer.lbSocksUser.Caption", "Uživatel:")), edSocksUser_);
    edSocksPassword_ = Named(new QLineEdit, "edSocksPassword");
    edSocksPassword_->setEchoMode(QLineEdit::Password);
    socksForm->addRow(ToQString(LangConst("TfrmServer.lbSocksPassword.Caption", "Heslo:")), edSocksPassword_);
    pages->addTab(socks, "Socks");
    main->addWidget(pages);
    main->addLayout(OkCancel(this, btnOK_));

    for (QLineEdit* edit : {edServer_, edPort_, edSocksServer_, edSocksPort_, edSocksPassword_})
        connect(edit, &QLineEdit::textChanged, this, &TfrmServer::UpdateControls);
    for (QCheckBox* box : {cbUseSocks_, cbAuthenticate_}) connect(box, &QCheckBox::toggled, this, &TfrmServer::UpdateControls);
    connect(btnBrowse_, &QPushButton::clicked, this, &TfrmServer::BrowseComputer);
}

void TfrmServer::Load(const TConnectionRec& rec, bool readOnly) {
    readOnly_ = readOnly;
    edServer_->setText(ToQString(rec.Server.str()));
    edPort_->setText(ToQString(rec.Port.str()));
    mNote_->setText(ToQString(rec.Description.str()));
    edEncoding_->setEditText(ToQString(rec.Encoding.str()));
    cbCompressed_->setChecked(rec.Options & kOptionCompressedStreams);
    cbUseSocks_->setChecked(rec.UseProxy);
    edSocksServer_->setText(ToQString(rec.ProxyServer.str()));
    edSocksPort_->setText(ToQString(rec.ProxyPort.str()));
    cbSocksLevel_->setCurrentIndex(rec.SocksLevel == "5" ? 0 : 1);
    cbAuthenticate_->setChecked(rec.ProxyAuthentication);
    edSocksUser_->setText(ToQString(rec.ProxyUserCode.str()));
    edSocksPassword_->setText(ToQString(UnscrambleText(rec.ProxyPassword.str())));
    for (QWidget* w : std::initializer_list<QWidget*>{edServer_, edPort_, mNote_, edEncoding_, cbCompressed_, btnBrowse_,
                                                      cbUseSocks_})
        w->setEnabled(!readOnly);
    UpdateControls();
}

void TfrmServer::UpdateControls() {
    const bool socks = cbUseSocks_->isChecked() && cbUseSocks_->isEnabled();
    for (QWidget* w : std::initializer_list<QWidget*>{edSocksServer_, edSocksPort_, cbSocksLevel_, cbAuthenticate_})
        w->setEnabled(socks);
    const bool authenticate = socks && cbAuthenticate_->isChecked();
    edSocksUser_->setEnabled(authenticate);
    edSocksPassword_->setEnabled(authenticate);
    const bool passwordFits = PasswordFitsField(FromQString(edSocksPassword_->text()));
    edSocksPassword_->setStyleSheet(passwordFits ? "" : "color: red");
    btnOK_->setEnabled(!readOnly_ && !edServer_->text().trimmed().isEmpty() && !edPort_->text().trimmed().isEmpty() &&
                       passwordFits);
}

void TfrmServer::BrowseComputer() {
    std::string name = FromQString(edServer_->text());
    if (!InputLineDialog(LangConst("TfrmServer.Browse.Title", "Počítač v síti"),
                         LangConst("TfrmServer.Browse.Hint", "Název nebo adresa počítače"), name, "", this))
        return;
    if (mNote_->text() == edServer_->text()) mNote_->setText(ToQString(name));
    edServer_->setText(ToQString(name));
}

void TfrmServer::Store(TConnectionRec& rec) const {
    const std::string server = FromQString(edServer_->text().trimmed());
    rec.Server = server.empty() ? "localhost" : server;
    rec.Port = FromQString(edPort_->text().trimmed());
    rec.Description = FromQString(mNote_->text());
    rec.Encoding = FromQString(edEncoding_->currentText());
    if (cbCompressed_->isChecked())
        rec.Options |= kOptionCompressedStreams;
    else
        rec.Options &= static_cast<uint8_t>(~kOptionCompressedStreams);
    rec.UseProxy = cbUseSocks_->isChecked();
    rec.ProxyServer = FromQString(edSocksServer_->text());
    rec.ProxyPort = FromQString(edSocksPort_->text());
    rec.SocksLevel = SocksLevelFromDialog(cbSocksLevel_->currentIndex() == 0, cbAuthenticate_->isChecked());
    rec.ProxyAuthentication = cbAuthenticate_->isChecked();
    rec.ProxyUserCode = FromQString(edSocksUser_->text());
    rec.ProxyPassword = ScrambleText(FromQString(edSocksPassword_->text()));
}

bool ServerDialog(TConnectionRec& rec, bool readOnly, QWidget* parent) {
    TfrmServer dialog(parent);
    dialog.Load(rec, readOnly);
    if (dialog.exec() != QDialog::Accepted) return false;
    if (!readOnly) dialog.Store(rec);
    return true;
}

}  // namespace kx
