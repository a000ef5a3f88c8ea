/*
 * Shows the outcome of a verification as text, icon and signer details. InstallVerifyResultDialog
 * registers a handler that creates a new dialog on the stack for each result it accepts; Execute
 * fills it through ShowResult, places it and runs it modally. Result codes run from 0 to 2, and
 * the handler drops others before a dialog exists. The certificate is borrowed, not copied, so it
 * must stay alive while the dialog is open.
 */
#include "plugins/mailvault/ui/signing/verify_result_dialog.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScreen>
#include <QStyle>

#include <cassert>

#include "common/language/language_manager.h"
#include "plugins/mailvault/core/signing/certificate_viewer.h"
#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/ui/signing/signer_dialog.h"

namespace mailvault {

namespace {
// The text of a result code 0 to 2.
std::string ResultText(int result) {
    // Code 2 is handled by the default branch; ShowResult has already brought the code into range.
    switch (result) {
        case 0: return kx::LangConst("CAPI_RES_OK", "Podpis je platný dle 227/2000 Sb.");
        case 1: return kx::LangConst("CAPI_RES_INVALIDSIGN", "Soubor a podpis si neodpovídají!");
        default:
            return kx::LangConst("CAPI_RES_INVALIDCERT", "Soubor a podpis si odpovídají,\r\nale identita "
                                                         "podepisujícího\r\nje hodnocena jako nedůvěryhodná!");
    }
}
}  // namespace

TfrmVerifyRes::TfrmVerifyRes(QWidget* parent) : QDialog(parent) {
    setObjectName("frmVerifyRes");
    setWindowTitle(QString::fromUtf8("Výsledek ověření el. podpisu"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("Dokument:"), this), 0, 0);
    lbDocument = new QLabel(this);
    lbDocument->setObjectName("lbDocument");
    grid->addWidget(lbDocument, 0, 1);
    imIcon = new QLabel(this);
    imIcon->setObjectName("imIcon");
    grid->addWidget(imIcon, 1, 0, Qt::AlignTop);
    txtResult = new QLabel(this);
    txtResult->setObjectName("txtResult");
    grid->addWidget(txtResult, 1, 1);
    txtSigner = new QLabel(this);
    txtSigner->setObjectName("txtSigner");
    grid->addWidget(txtSigner, 2, 1);
    btnOk = new QPushButton(QString::fromUtf8("Ok"), this);
    btnOk->setObjectName("btnOk");
    btnShowCert = new QPushButton(QString::fromUtf8("Zobraz certifikát"), this);
    btnShowCert->setObjectName("btnShowCert");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnShowCert);
    buttons->addWidget(btnOk);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    // Viewing the certificate also ends this dialog: accept runs as soon as the viewer call
    // returns, with the same dialog result as Ok.
    connect(btnShowCert, &QPushButton::clicked, this, [this] {
        if (certificate_) ViewCertificateContext(*certificate_, this);
        accept();
    });
}

void TfrmVerifyRes::ShowResult(const std::string& documentName, int result, const TC32_Certificate* certificate) {
    assert(result >= 0 && result <= 2);  // an unreadable signature is reported by its caller
    // Where assertions are compiled out, a code outside the range is shown as 1, so it can never
    // appear as a valid signature.
    if (result < 0 || result > 2) result = 1;
    certificate_ = certificate;
    lbDocument->setText(QString::fromStdString(documentName));
    // The texts carry "\r\n" line ends, which are reduced to "\n" for the label.
    txtResult->setText(QString::fromStdString(ResultText(result)).replace("\r\n", "\n"));
    // The empty style clears the red left by an earlier call on the same dialog.
    txtResult->setStyleSheet(result == 0 ? "" : "color: red;");
    imIcon->setPixmap(
        style()->standardIcon(result == 0 ? QStyle::SP_DialogApplyButton : QStyle::SP_MessageBoxCritical).pixmap(16, 16));
    btnShowCert->setVisible(certificate != nullptr);
    // Without a certificate, or with one whose subject name is empty, the label gets just this
    // line break, which also overwrites the signer of an earlier call.
    std::string signer = "\n";
    if (certificate && !certificate->SubjectName.empty()) {
        signer = kx::LangConst("CERT_INFO_SUBJECT", "Podepsaný:") + "\n  " + certificate->SubjectName + "\n  " +
                 kx::LangConst("CERT_INFO_VALIDTO", "platný do ") + ShortDateText(certificate->ValidTo) + "\n\n" +
                 kx::LangConst("CERT_INFO_ISSUER", "certifikát vydal:") + "\n  " + certificate->IssuerName;
        // Code 2 means that file and signature match but the signer's identity is not trusted, so
        // the note on the issuer is added for this code alone.
        if (result == 2)
            signer += "\n  (" + kx::LangConst("CERT_INFO_INVALIDCERT", "vydavatel není autorizovaný") + ")";
    }
    txtSigner->setText(QString::fromStdString(signer));
}

void TfrmVerifyRes::Execute(const std::string& documentName, int result, const TC32_Certificate* certificate) {
    ShowResult(documentName, result, certificate);
    // The size depends on the texts, so it is settled after ShowResult and before centring, which
    // uses rect(). A 400 x 200 dialog on a 1920 x 1080 area at the origin moves to (959, 539) -
    // (199, 99) = (760, 440).
    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void InstallVerifyResultDialog() {
    SetVerifyResultHandler([](const std::string& documentName, int result, const TC32_Certificate* signer) {
        // Codes outside the range end here without a message, so the assertion in ShowResult is
        // not reached from this path.
        if (result < 0 || result > 2) return;
        TfrmVerifyRes dialog(QApplication::activeWindow());
        dialog.Execute(documentName, result, signer);
    });
}

}  // namespace mailvault
