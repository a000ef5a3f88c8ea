/*
 * Confirms which documents get signed: Execute fills the list through Prepare, runs the modal loop
 * and, only once accepted, lets Finish mark the caller's list, so a cancelled dialog leaves that
 * list untouched.
 */
#include "plugins/mailvault/ui/signing/sign_docs_dialog.h"

#include "common/language/language_manager.h"

namespace mailvault {

TfrmSignDocs::TfrmSignDocs(QWidget* parent)
    : TSignerDialog("Potvrzení el. podpisu", "Elektronický podpis dokumentů", parent) {
    setObjectName("frmSignDocs");
    connect(btnSign, &QPushButton::clicked, this, &QDialog::accept);
}

std::string TfrmSignDocs::CertNotFoundText() const {
    return kx::LangConst("MSG_CERTNOTFOUND", "Certifikát nebyl nalezen.");
}

void TfrmSignDocs::Prepare(const TFilesList& files, TC32_options& options) {
    Options = &options;
    // Must be set before FormShow, which copies it into the signer label.
    SignerPrompt = kx::LangConst("CAPI_NULL_SIGNER", "Vyberte podepisujícího");
    lvFiles->clear();
    for (const auto& file : files) AddFileRow(file.first);
    btnSign->setEnabled(!files.empty());
    FormShow();
}

// Row i stands for files[i], since Prepare adds the rows in that order; with three files and only
// the second unticked, files[1].second becomes -1 and the result is true.
bool TfrmSignDocs::Finish(TFilesList& files) const {
    bool any = false;
    for (size_t i = 0; i < files.size() && i < static_cast<size_t>(lvFiles->topLevelItemCount()); ++i) {
        if (lvFiles->topLevelItem(static_cast<int>(i))->checkState(0) == Qt::Checked)
            any = true;
        else
            files[i].second = -1;
    }
    return any;
}

bool TfrmSignDocs::Execute(TFilesList& files, TC32_options& options) {
    Prepare(files, options);
    if (exec() != QDialog::Accepted) return false;
    return Finish(files);
}

}  // namespace mailvault
