#include "client/ui/admin/security/security_rights_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/admin/security/security_rights_frame.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Shown when the language files lack the kind's texts.
const char* const kSecurityPageTexts[] = {"Práva skupin na třídu",  "Práva skupin na vlastnost",
                                          "Práva skupin na vazbu",  "Práva skupin na šablonu",
                                          "Práva skupin na řešení", "Práva skupin na objekt"};
const char* const kSecurityHintTexts[] = {
    "Klepnutím na ikonu práva je povolíte nebo zakážete.", "Klepnutím na ikonu práva je povolíte nebo zakážete.",
    "Klepnutím na ikonu práva je povolíte nebo zakážete.", "Klepnutím na ikonu přístup povolíte nebo zakážete.",
    "Klepnutím na ikonu přístup povolíte nebo zakážete.",  "Práva zakázaná třídou nelze na objektu povolit."};

}  // namespace

TfrmSecurityRightsDlg4::TfrmSecurityRightsDlg4(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSecurityRightsDlg4");
    setWindowTitle(QString::fromStdString(LangConst("STR_SECURITYDLG", "Nastavení práv")));
    auto* layout = new QVBoxLayout(this);
    lbPage = new QLabel(this);
    lbPage->setObjectName("lbPage");
    lbPage->setTextFormat(Qt::PlainText);
    lbPageHint = new QLabel(this);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setTextFormat(Qt::PlainText);
    lbPageHint->setWordWrap(true);
    frmRights = new TfrmSecurityRights4(this);
    layout->addWidget(lbPage);
    layout->addWidget(lbPageHint);
    layout->addWidget(frmRights, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QString::fromStdString(LangConst("STR_SECURITY_OK", "OK")), this);
    btnOK->setObjectName("btnOK");
    btnCancel = new QPushButton(QString::fromStdString(LangConst("STR_SECURITY_CANCEL", "Storno")), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, frmRights, &TfrmSecurityRights4::Post);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmSecurityRightsDlg4::Init(TConnectionRec* connection, const TRPL_KEY& key, TSecurityTableType kind) {
    const int index = static_cast<int>(kind);
    const std::string number = std::to_string(index);
    lbPage->setText(QString::fromStdString(LangConst("STR_SECURITY_PAGE_" + number, kSecurityPageTexts[index])));
    lbPageHint->setText(QString::fromStdString(LangConst("STR_SECURITY_HINT_" + number, kSecurityHintTexts[index])));
    frmRights->Init(connection, key, [this] { accept(); }, this, false, kind);
}

bool ShowSecurityRightsDialog(const TRPL_KEY& key, TSecurityTableType kind, TConnectionRec* connection,
                              const std::string&) {
    if (!connection) return false;
    TfrmSecurityRightsDlg4 dialog;
    dialog.Init(connection, key, kind);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kx
