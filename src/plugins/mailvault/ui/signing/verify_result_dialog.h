#pragma once
// TfrmVerifyRes: the result of a verification, the document's name and the
// signer; the signature library opens it through its result handler.
#include <QLabel>

#include <memory>
#include <string>

#include "plugins/mailvault/core/signing/crypt_store.h"
#include "plugins/mailvault/ui/signing/signing_frame.h"

namespace mailvault {

class TfrmVerifyRes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmVerifyRes(QWidget* parent = nullptr);
    void Execute(const std::string& documentName, int result, const TC32_Certificate* certificate);
    // Fills the dialog (Execute = ShowResult + the modal loop).
    void ShowResult(const std::string& documentName, int result, const TC32_Certificate* certificate);

    QLabel* lbDocument;
    QLabel* imIcon;
    QLabel* txtResult;
    QLabel* txtSigner;
    QPushButton* btnOk;
    QPushButton* btnShowCert;

private:
    const TC32_Certificate* certificate_ = nullptr;
};

// Installs the dialog as the signature library's result handler.
void InstallVerifyResultDialog();

}  // namespace mailvault
