/*
 * Builds the small modal dialogs of the security manager and turns their outcome into plain
 * values. Each entry function at the end creates a dialog on the stack, runs it through SecRun,
 * and reads the widgets only after an accepted run. Names and notes go in and out through the same
 * reference arguments, which keep their old values whenever the function returns false. A caller
 * can therefore treat false as nothing to send, whether the user cancelled, changed nothing or
 * checked nothing.
 */
#include "client/ui/admin/security/security_dialogs3.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/admin/security/security_pictures.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

// Plain text format is forced because a QLabel otherwise guesses the format, and a text that looks
// like markup would be rendered instead of shown as written.
QLabel* SecPlainLabel(const std::string& text, QWidget* parent) {
    auto* label = new QLabel(QString::fromStdString(text), parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Fills ok and cancel, which are the caller's own button members. It must run before anything uses
// btnOK, so the constructors call it ahead of their first update of the enabled state.
void SecOkCancel(QDialog* dialog, QVBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ok = new QPushButton(QString::fromStdString(LangConst("STR_SECURITY_OK", "OK")), dialog);
    ok->setObjectName("btnOK");
    cancel = new QPushButton(QString::fromStdString(LangConst("STR_SECURITY_CANCEL", "Storno")), dialog);
    cancel->setObjectName("btnCancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// A runner passed by the caller replaces exec entirely, so its answer alone decides whether the
// dialog counts as accepted. An empty runner falls back to the normal modal loop.
bool SecRun(QDialog& dialog, const TRunDialog3& run) { return run ? run(dialog) : dialog.exec() == QDialog::Accepted; }

}  // namespace

TfrmSecurityGroup::TfrmSecurityGroup(const std::string& name, const std::string& note, bool builtIn, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmSecurityGroup");
    setWindowTitle(QString::fromStdString(LangConst("STR_SECURITY_GROUPDLG", "Skupina")));
    auto* layout = new QVBoxLayout(this);
    imAdmin = SecurityPictureLabel(TSecurityPicture::Admin, LangConst("STR_SECURITY_ADMINGROUP", "Skupina správců"),
                                   "imAdmin", this);
    imGroup = SecurityPictureLabel(TSecurityPicture::Group, LangConst("STR_SECURITY_GROUP", "Skupina"), "imGroup", this);
    // Both pictures are created and placed, and builtIn picks the one that shows, so exactly one
    // of the two is visible.
    imAdmin->setVisible(builtIn);
    imGroup->setVisible(!builtIn);
    layout->addWidget(imAdmin);
    layout->addWidget(imGroup);
    auto* form = new QFormLayout;
    edName = new QLineEdit(QString::fromStdString(name), this);
    edName->setObjectName("edName");
    mNote = new QPlainTextEdit(QString::fromStdString(note), this);
    mNote->setObjectName("mNote");
    form->addRow(SecPlainLabel(LangConst("STR_SECURITY_GROUPNAME", "Název skupiny"), this), edName);
    form->addRow(SecPlainLabel(LangConst("STR_SECURITY_NOTE", "Poznámka"), this), mNote);
    layout->addLayout(form);
    SecOkCancel(this, layout, btnOK, btnCancel);
    // A name of blanks alone keeps OK disabled. The lambda is also called once by hand below,
    // because textChanged does not fire for the text given to the constructor.
    const auto update = [this] { btnOK->setEnabled(!edName->text().trimmed().isEmpty()); };
    connect(edName, &QLineEdit::textChanged, this, update);
    update();
}

TfrmSecurityUser::TfrmSecurityUser(const std::string& name, bool existing, QWidget* parent) : QDialog(parent) {
    setObjectName("frmSecurityUser");
    setWindowTitle(QString::fromStdString(LangConst("STR_SECURITY_USERDLG", "Uživatel")));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edName = new QLineEdit(QString::fromStdString(name), this);
    edName->setObjectName("edName");
    // The name identifies an existing user, so it can't be edited then; the field takes the window
    // colour to look fixed.
    edName->setReadOnly(existing);
    if (existing) {
        QPalette palette = edName->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edName->setPalette(palette);
    }
    edPassword = new QLineEdit(this);
    edPassword->setObjectName("edPassword");
    edPassword->setEchoMode(QLineEdit::Password);
    edConfirm = new QLineEdit(this);
    edConfirm->setObjectName("edConfirm");
    edConfirm->setEchoMode(QLineEdit::Password);
    form->addRow(SecPlainLabel(LangConst("STR_SECURITY_USERNAME", "Uživatelské jméno"), this), edName);
    form->addRow(SecPlainLabel(LangConst("STR_SECURITY_PASSWORD", "Heslo"), this), edPassword);
    form->addRow(SecPlainLabel(LangConst("STR_SECURITY_CONFIRM", "Potvrzení hesla"), this), edConfirm);
    layout->addLayout(form);
    SecOkCancel(this, layout, btnOK, btnCancel);
    const auto update = [this] { btnOK->setEnabled(CanConfirm()); };
    connect(edName, &QLineEdit::textChanged, this, update);
    // Any edit of the password sets the flag, and erasing the text again does not take it back. So
    // typing one character and deleting it leaves an empty password that may be confirmed, while
    // an untouched field may not.
    connect(edPassword, &QLineEdit::textChanged, this, [this, update] {
        PasswordChanged = true;
        update();
    });
    connect(edConfirm, &QLineEdit::textChanged, this, update);
    if (existing) edPassword->setFocus();
    update();
}

// Both fields are compared trimmed, because the password is also handed out trimmed: "abc " and
// "abc" match and give "abc". A change of the confirmation alone is not enough, since
// PasswordChanged follows only the password field.
bool TfrmSecurityUser::CanConfirm() const {
    return !edName->text().trimmed().isEmpty() && PasswordChanged &&
           edPassword->text().trimmed() == edConfirm->text().trimmed();
}

// Serves both directions, users for a group and groups for a user; the entry functions set the
// pictures and the hint afterwards. All names start unchecked. OK is not tied to the checks, so an
// accepted dialog can still have an empty choice.
TfrmSecurityChoose::TfrmSecurityChoose(const std::string& caption, const std::vector<std::string>& names,
                                       QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmSecurityChoose");
    setWindowTitle(QString::fromStdString(caption));
    auto* layout = new QVBoxLayout(this);
    imAdmin = SecurityPictureLabel(TSecurityPicture::Admin, {}, "imAdmin", this);
    imSecurity = SecurityPictureLabel(TSecurityPicture::Security, {}, "imSecurity", this);
    imSecurity->hide();
    lbPageHint = SecPlainLabel({}, this);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setWordWrap(true);
    auto* header = new QHBoxLayout;
    header->addWidget(imAdmin);
    header->addWidget(imSecurity);
    header->addWidget(lbPageHint, 1);
    layout->addLayout(header);
    vstList = new QListWidget(this);
    vstList->setObjectName("vstList");
    for (const std::string& name : names) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), vstList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(vstList, 1);
    sbSelectAll = new QPushButton(QString::fromStdString(LangConst("STR_SELECT_ALL", "Vybrat vše")), this);
    sbSelectAll->setObjectName("sbSelectAll");
    layout->addWidget(sbSelectAll);
    connect(sbSelectAll, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < vstList->count(); ++i) vstList->item(i)->setCheckState(Qt::Checked);
    });
    SecOkCancel(this, layout, btnOK, btnCancel);
}

// Returns the checked names in list order, as texts only; a caller that needs more than the name
// has to look it up again.
std::vector<std::string> TfrmSecurityChoose::Checked() const {
    std::vector<std::string> names;
    for (int i = 0; i < vstList->count(); ++i)
        if (vstList->item(i)->checkState() == Qt::Checked) names.push_back(vstList->item(i)->text().toStdString());
    return names;
}

bool SecurityGroupDialog(std::string& name, std::string& note, bool builtIn, const TRunDialog3& run,
                         QWidget* parent) {
    TfrmSecurityGroup dialog(name, note, builtIn, parent);
    if (!SecRun(dialog, run)) return false;
    const std::string newName = dialog.edName->text().trimmed().toStdString();
    const std::string newNote = dialog.mNote->toPlainText().toStdString();
    // The note is compared untrimmed and the name trimmed, so a blank added after the name is no
    // change but one added to the note is.
    if (newName == name && newNote == note) return false;
    name = newName;
    note = newNote;
    return true;
}

bool SecurityUserDialog(std::string& name, std::string& password, bool existing, const TRunDialog3& run,
                        QWidget* parent) {
    TfrmSecurityUser dialog(name, existing, parent);
    // PasswordChanged is tested again because a runner passed in may accept the dialog without
    // going through the OK button and its enabled state.
    if (!SecRun(dialog, run) || !dialog.PasswordChanged) return false;
    name = dialog.edName->text().trimmed().toStdString();
    password = dialog.edPassword->text().trimmed().toStdString();
    return true;
}

// userNames brings the candidates and takes back the chosen ones. With candidates a, b, c and only
// b checked, it ends as just b; with none checked it stays a, b, c and the result is false.
bool SecurityGUDialog(const std::string& groupName, std::vector<std::string>& userNames, bool builtIn,
                      const TRunDialog3& run, QWidget* parent) {
    TfrmSecurityChoose dialog(
        ReplaceAll(LangConst("STR_SECURITY_GU_CAPTION", "Přidat uživatele do skupiny %s"), "%s", groupName), userNames,
        parent);
    dialog.imAdmin->setVisible(builtIn);
    if (!SecRun(dialog, run)) return false;
    std::vector<std::string> checked = dialog.Checked();
    if (checked.empty()) return false;
    userNames = std::move(checked);
    return true;
}

bool SecurityUGDialog(const std::string& userName, std::vector<std::string>& groupNames, const std::string& caption,
                      const std::string& hint, bool securityPicture, const TRunDialog3& run, QWidget* parent) {
    // An empty caption selects the standard one with the user's name put in place of %s; a given
    // caption is used as it is, and userName is then not shown.
    TfrmSecurityChoose dialog(
        caption.empty() ? ReplaceAll(LangConst("STR_SECURITY_UG_CAPTION", "Přidat uživatele %s do skupin"), "%s", userName)
                        : caption,
        groupNames, parent);
    if (!hint.empty()) dialog.lbPageHint->setText(QString::fromStdString(hint));
    dialog.imSecurity->setVisible(securityPicture);
    dialog.imAdmin->setVisible(!securityPicture);
    if (!SecRun(dialog, run)) return false;
    std::vector<std::string> checked = dialog.Checked();
    if (checked.empty()) return false;
    groupNames = std::move(checked);
    return true;
}

}  // namespace kx
