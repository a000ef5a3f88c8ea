#include "client/ui/admin/security/security_user_dialogs4.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/admin/security/security_pictures.h"
#include "client/ui/framework/help_topics.h"
#include "client/ui/framework/main_form_host.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

struct TSecRoleName {
    const char* Code;
    const char* Name;
};
constexpr TSecRoleName kSecurityRoles[] = {
    {"PUBLIC", "Uživatel"}, {"POWER", "Pokročilý"}, {"DESIGN", "Programátor"}, {"DBADMIN", "Správce"}};

bool SecDlgHoldsText(const QLineEdit* edit) { return !edit->text().trimmed().isEmpty(); }

void SecDlgMarkLabel(QLabel* label, bool bad) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, bad ? QColor(Qt::red) : QColor(Qt::black));
    label->setPalette(palette);
}

QLabel* SecDlgPlainLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLineEdit* SecDlgUpperEdit(const std::string& text, QWidget* parent) {
    auto* edit = new QLineEdit(QString::fromStdString(text), parent);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& value) {
        const int pos = edit->cursorPosition();
        edit->setText(value.toUpper());
        edit->setCursorPosition(pos);
    });
    return edit;
}

// OK, Cancel and Help under the dialog's fields; Help opens the page of
// the dialog's class.
void SecDlgAddButtons(QDialog* dialog, const char* className, QVBoxLayout* layout, QPushButton*& ok,
                      QPushButton*& cancel, QPushButton*& help) {
    auto* buttons = new QHBoxLayout;
    help = new QPushButton(QString::fromStdString(LangConst("STR_HELP", "Nápověda")), dialog);
    help->setObjectName("sbHelp");
    buttons->addWidget(help);
    buttons->addStretch();
    ok = new QPushButton(QString::fromStdString(LangConst("STR_SECURITY_OK", "OK")), dialog);
    ok->setObjectName("sbOK");
    cancel = new QPushButton(QString::fromStdString(LangConst("STR_SECURITY_CANCEL", "Storno")), dialog);
    cancel->setObjectName("sbCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, [className] {
        if (IMainFormHost* host = MainFormHost()) host->ShowHelp(HelpPageOfClass(className));
    });
}

// The name check of both dialogs: a new name must be used by no group and
// by no user.
bool SecDlgCheckName(QLineEdit* edit, QLabel* label, const TScUser& item, const TScUserList& users,
                       const TScUserList& groups, const std::function<void(const std::string&)>& show) {
    const std::string name = edit->text().trimmed().toStdString();
    std::string text;
    if (!SameTextAscii(name, item.UserName)) {
        if (SecurityNameUsed(groups, name, &item))
            text = LangConst("MSG_USERNAME_EXISTS_ASGROUP", "Název %s již používá skupina.");
        else if (SecurityNameUsed(users, name, &item))
            text = LangConst("MSG_USERNAME_EXISTS_ASUSER", "Název %s již používá uživatel.");
    }
    if (text.empty()) return true;
    text = ReplaceAll(text, "%s", name);
    if (show) show(text);
    else MsgDlg(mtInformation, text);
    edit->selectAll();
    edit->setFocus();
    SecDlgMarkLabel(label, true);
    return false;
}

}  // namespace

std::string SecurityRoleName(const std::string& code) {
    const std::string key = code.empty() ? "PUBLIC" : code;
    for (const TSecRoleName& role : kSecurityRoles)
        if (key == role.Code) return role.Name;
    return code;
}

std::string SecurityRoleCode(const std::string& name) {
    for (const TSecRoleName& role : kSecurityRoles)
        if (name == role.Name) return role.Code;
    return name;
}

bool SecurityNameUsed(const TScUserList& list, const std::string& name, const TScUser* except) {
    for (const auto& item : list)
        if (item.get() != except && SameTextAscii(item->UserName, name)) return true;
    return false;
}

// ------------------------------------------------------------------ group

TfrmSecurityGroup4::TfrmSecurityGroup4(const TScUser& item, const TScUserList& users, const TScUserList& groups,
                                       QWidget* parent)
    : QDialog(parent), item_(item), users_(users), groups_(groups) {
    setObjectName("frmSecurityGroup4");
    setWindowTitle(QString::fromStdString(LangConst("STR_SECURITY_GROUPDLG", "Skupina")));
    auto* layout = new QVBoxLayout(this);
    imAdmin = SecurityPictureLabel(TSecurityPicture::Admin, LangConst("STR_SECURITY_ADMINGROUP", "Skupina správců"),
                                   "imAdmin", this);
    imGroup = SecurityPictureLabel(TSecurityPicture::Group, LangConst("STR_SECURITY_GROUP", "Skupina"), "imGroup", this);
    imAdmin->setVisible(item.SystemFlag != 0);
    imGroup->setVisible(item.SystemFlag == 0);
    layout->addWidget(imAdmin);
    layout->addWidget(imGroup);
    auto* form = new QFormLayout;
    edtGroupName = SecDlgUpperEdit(item.UserName, this);
    edtGroupName->setObjectName("edtGroupName");
    edtGroupName->setEnabled(item.State == 2);
    edtName = new QLineEdit(QString::fromStdString(item.FullName), this);
    edtName->setObjectName("edtName");
    meNote = new QPlainTextEdit(QString::fromStdString(item.Note), this);
    meNote->setObjectName("meNote");
    lbGroupName = SecDlgPlainLabel(LangConst("STR_SECURITY_GROUPNAME", "Název skupiny"), this);
    lbName = SecDlgPlainLabel(LangConst("STR_SECURITY_FULLNAME", "Celé jméno"), this);
    form->addRow(lbGroupName, edtGroupName);
    form->addRow(lbName, edtName);
    form->addRow(SecDlgPlainLabel(LangConst("STR_SECURITY_NOTE", "Poznámka"), this), meNote);
    layout->addLayout(form);
    SecDlgAddButtons(this, "TfrmSecurityGroup4", layout, sbOK, sbCancel, sbHelp);
    connect(edtGroupName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(edtName, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(sbOK, &QPushButton::clicked, this, [this] {
        if (CheckName()) accept();
    });
    UpdateOk();
}

void TfrmSecurityGroup4::UpdateOk() {
    SecDlgMarkLabel(lbGroupName, !SecDlgHoldsText(edtGroupName));
    SecDlgMarkLabel(lbName, !SecDlgHoldsText(edtName));
    sbOK->setEnabled(SecDlgHoldsText(edtGroupName) && SecDlgHoldsText(edtName));
}

bool TfrmSecurityGroup4::CheckName() {
    return SecDlgCheckName(edtGroupName, lbGroupName, item_, users_, groups_, ShowMessage);
}

bool EditSecurityGroup(TScUser& item, const TScUserList& users, const TScUserList& groups, const TRunDialog& run,
                       QWidget* parent) {
    TfrmSecurityGroup4 dialog(item, users, groups, parent);
    const bool ok = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
    if (!ok) return false;
    item.UserName = dialog.edtGroupName->text().trimmed().toStdString();
    item.FullName = dialog.edtName->text().toStdString();
    item.Note = dialog.meNote->toPlainText().toStdString();
    item.MissingUserName = item.MissingFullName = item.MissingNote = false;
    return true;
}

// ------------------------------------------------------------------ user

TfrmSecurityUser4::TfrmSecurityUser4(const TScUser& item, const TScUserList& users, const TScUserList& groups,
                                     bool showRecord, std::function<bool(int&, std::string&)> chooseRecord,
                                     QWidget* parent)
    : QDialog(parent), item_(item), users_(users), groups_(groups), chooseRecord_(std::move(chooseRecord)) {
    setObjectName("frmSecurityUser4");
    setWindowTitle(QString::fromStdString(LangConst("STR_SECURITY_USERDLG", "Uživatel")));
    ObjectId = item.ObjectId;
    ObjectName = item.ObjectName;
    auto* layout = new QVBoxLayout(this);
    lbPage = SecDlgPlainLabel(item.State == 2 ? LangConst("STR_USER_NEW", "Nový uživatel.") : item.UserName, this);
    lbPage->setObjectName("lbPage");
    layout->addWidget(lbPage);
    auto* form = new QFormLayout;
    edtUserName = SecDlgUpperEdit(item.UserName, this);
    edtUserName->setObjectName("edtUserName");
    edtUserName->setEnabled(item.State == 2);
    edtName = new QLineEdit(QString::fromStdString(item.FullName), this);
    edtName->setObjectName("edtName");
    cbRole = new QComboBox(this);
    cbRole->setObjectName("cbRole");
    for (const TSecRoleName& role : kSecurityRoles) cbRole->addItem(QString::fromUtf8(role.Name));
    cbRole->setCurrentText(QString::fromStdString(SecurityRoleName(item.Role)));
    cbGroupName = new QComboBox(this);
    cbGroupName->setObjectName("cbGroupName");
    for (const auto& group : groups) {
        if (group->State == 3) continue;
        cbGroupName->addItem(QString::fromStdString(group->FullName.empty() ? group->UserName : group->FullName),
                             QString::fromStdString(group->UserName));
        if (group->UserName == item.GroupName) cbGroupName->setCurrentIndex(cbGroupName->count() - 1);
    }
    if (cbGroupName->findData(QString::fromStdString(item.GroupName)) < 0) cbGroupName->setCurrentIndex(-1);
    edtObject = new QLineEdit(QString::fromStdString(ObjectName), this);
    edtObject->setObjectName("edtObject");
    edtObject->setReadOnly(true);
    btnSelectObject = new QPushButton("...", this);
    btnSelectObject->setObjectName("btnSelectObject");
    btnRemoveObject = new QPushButton("x", this);
    btnRemoveObject->setObjectName("btnRemoveObject");
    auto* record = new QHBoxLayout;
    record->addWidget(edtObject, 1);
    record->addWidget(btnSelectObject);
    record->addWidget(btnRemoveObject);
    cbUserInterface = new QComboBox(this);
    cbUserInterface->setObjectName("cbUserInterface");
    cbUserInterface->addItems({QStringLiteral("ponechat volbu"), QStringLiteral("nabídky"), QStringLiteral("záložky")});
    cbUserInterface->setCurrentIndex(item.UI == 1 || item.UI == 2 ? item.UI : 0);
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    edtConfirm = new QLineEdit(this);
    edtConfirm->setObjectName("edtConfirm");
    edtConfirm->setEchoMode(QLineEdit::Password);
    lbUserName = SecDlgPlainLabel(LangConst("STR_SECURITY_USERNAME", "Uživatelské jméno"), this);
    lbName = SecDlgPlainLabel(LangConst("STR_SECURITY_FULLNAME", "Celé jméno"), this);
    lbGroupName = SecDlgPlainLabel(LangConst("STR_SECURITY_GROUP", "Skupina"), this);
    lbPassword = SecDlgPlainLabel(LangConst("STR_SECURITY_PASSWORD", "Heslo"), this);
    lbConfirm = SecDlgPlainLabel(LangConst("STR_SECURITY_CONFIRM", "Potvrzení hesla"), this);
    form->addRow(lbUserName, edtUserName);
    form->addRow(lbName, edtName);
    form->addRow(SecDlgPlainLabel(LangConst("STR_SECURITY_ROLE", "Role"), this), cbRole);
    form->addRow(lbGroupName, cbGroupName);
    if (showRecord) form->addRow(SecDlgPlainLabel(LangConst("STR_SECURITY_OBJECT", "Objekt"), this), record);
    else {
        edtObject->hide();
        btnSelectObject->hide();
        btnRemoveObject->hide();
        delete record;
    }
    form->addRow(SecDlgPlainLabel(LangConst("STR_SECURITY_UI", "Rozhraní"), this), cbUserInterface);
    form->addRow(lbPassword, edtPassword);
    form->addRow(lbConfirm, edtConfirm);
    layout->addLayout(form);
    SecDlgAddButtons(this, "TfrmSecurityUser4", layout, sbOK, sbCancel, sbHelp);
    for (QLineEdit* edit : {edtUserName, edtName, edtPassword, edtConfirm})
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(cbGroupName, &QComboBox::currentIndexChanged, this, [this] { UpdateOk(); });
    connect(btnSelectObject, &QPushButton::clicked, this, [this] {
        int id = ObjectId;
        std::string name = ObjectName;
        if (chooseRecord_ && chooseRecord_(id, name)) {
            ObjectId = id;
            ObjectName = name;
            edtObject->setText(QString::fromStdString(name));
        }
    });
    connect(btnRemoveObject, &QPushButton::clicked, this, [this] {
        ObjectId = 0;
        ObjectName.clear();
        edtObject->clear();
    });
    connect(sbOK, &QPushButton::clicked, this, [this] {
        if (CanConfirm() && CheckName()) accept();
    });
    UpdateOk();
}

bool TfrmSecurityUser4::CanConfirm() const {
    const bool typed = !edtPassword->text().isEmpty() || !edtConfirm->text().isEmpty();
    const bool passwordOk = typed ? edtPassword->text().trimmed() == edtConfirm->text().trimmed() &&
                                        !edtPassword->text().trimmed().isEmpty()
                                  : item_.State != 2;
    return SecDlgHoldsText(edtUserName) && SecDlgHoldsText(edtName) && cbGroupName->currentIndex() >= 0 && passwordOk;
}

void TfrmSecurityUser4::UpdateOk() {
    SecDlgMarkLabel(lbUserName, !SecDlgHoldsText(edtUserName));
    SecDlgMarkLabel(lbName, !SecDlgHoldsText(edtName));
    SecDlgMarkLabel(lbGroupName, cbGroupName->currentIndex() < 0);
    SecDlgMarkLabel(lbPassword, item_.State == 2 && edtPassword->text().trimmed().isEmpty());
    SecDlgMarkLabel(lbConfirm, edtPassword->text().trimmed() != edtConfirm->text().trimmed());
    sbOK->setEnabled(CanConfirm());
}

bool TfrmSecurityUser4::CheckName() {
    return SecDlgCheckName(edtUserName, lbUserName, item_, users_, groups_, ShowMessage);
}

void TfrmSecurityUser4::Apply(TScUser& item) const {
    item.UserName = edtUserName->text().trimmed().toStdString();
    item.FullName = edtName->text().toStdString();
    if (!edtPassword->text().isEmpty()) {
        item.Password = edtPassword->text().trimmed().toStdString();
        item.MissingPassword = false;
    }
    item.Role = SecurityRoleCode(cbRole->currentText().toStdString());
    item.GroupName = cbGroupName->currentData().toString().toStdString();
    item.ObjectId = ObjectId;
    item.ObjectName = ObjectName;
    item.UI = cbUserInterface->currentIndex() == 1 || cbUserInterface->currentIndex() == 2
                  ? cbUserInterface->currentIndex()
                  : 0;
    item.MissingUserName = item.MissingFullName = item.MissingRole = item.MissingGroupName = false;
    item.MissingObjectId = item.MissingUI = false;
}

bool EditSecurityUser(TScUser& item, const TScUserList& users, const TScUserList& groups, bool showRecord,
                      std::function<bool(int&, std::string&)> chooseRecord, const TRunDialog& run,
                      QWidget* parent) {
    TfrmSecurityUser4 dialog(item, users, groups, showRecord, std::move(chooseRecord), parent);
    if (!showRecord) dialog.resize(dialog.width(), dialog.height() - 50);
    const bool ok = run ? run(dialog) : dialog.exec() == QDialog::Accepted;
    if (ok) dialog.Apply(item);
    return ok;
}

}  // namespace kx
