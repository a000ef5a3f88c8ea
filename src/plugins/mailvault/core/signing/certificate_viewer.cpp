#include "plugins/mailvault/core/signing/certificate_viewer.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "plugins/mailvault/core/signing/crypt_store.h"

namespace mailvault {

QDialog* CreateCertificateViewer(const TC32_Certificate& certificate, QWidget* parent) {
    auto* dialog = new QDialog(parent);
    dialog->setObjectName("frmCertificateView");
    dialog->setWindowTitle(QString::fromStdString(kx::LangConst("MT_CERTIFICATE_VIEW", "Certifikát")));
    auto* layout = new QVBoxLayout(dialog);
    auto* subject = new QLabel(QString::fromStdString(certificate.SubjectName), dialog);
    subject->setObjectName("lbSubject");
    subject->setAccessibleName(subject->text());
    auto* text = new QPlainTextEdit(dialog);
    text->setObjectName("memCertificate");
    text->setAccessibleName(QString::fromStdString(kx::LangConst("MT_CERTIFICATE_TEXT", "Obsah certifikátu")));
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    text->setPlainText(QString::fromStdString(certificate.PrintText()));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, dialog);
    buttons->setObjectName("btnOK");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    layout->addWidget(subject);
    layout->addWidget(text, 1);
    layout->addWidget(buttons);
    dialog->resize(640, 520);
    return dialog;
}

int ViewCertificateContext(const TC32_Certificate& certificate, QWidget* owner) {
    QDialog* dialog = CreateCertificateViewer(certificate, owner);
    const int result = dialog->exec();
    delete dialog;
    return result;
}

}  // namespace mailvault
