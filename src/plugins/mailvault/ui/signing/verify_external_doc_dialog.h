#pragma once
// TfrmVerifyExternalDoc: the user picks a document and its ".p7s" signature
// and verifies them; the result dialog reports, and this one stays open
// for further checks.
#include <QLineEdit>

#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/ui/signing/signing_frame.h"

namespace mailvault {

class TfrmVerifyExternalDoc : public TSigningFrame {
    Q_OBJECT
public:
    explicit TfrmVerifyExternalDoc(QWidget* parent = nullptr);
    void Execute(TC32_options& options);
    void Prepare(TC32_options& options);

    QLineEdit* edDocName;
    QLineEdit* edSignName;
    QPushButton* btnDocName;
    QPushButton* btnSignName;
    QPushButton* btnVerify;
    QPushButton* btnCancel;

    // A chosen document: its signature beside it, when there is one.
    void DocumentChosen(const std::string& document);
    void SignatureChosen(const std::string& signature);
    void btnVerifyClick();
    void UpdateVerifyButton();

private:
    TC32_options* options_ = nullptr;
};

}  // namespace mailvault
