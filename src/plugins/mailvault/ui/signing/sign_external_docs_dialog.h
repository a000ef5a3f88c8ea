#pragma once
// TfrmSignExternalDocs: the user picks any files, chooses the signer and
// signs them; each file gets a detached signature next to it, named as
// the document with the extension ".p7s".
#include <string>
#include <vector>

#include "plugins/mailvault/ui/signing/signer_dialog.h"

namespace mailvault {

class TfrmSignExternalDocs : public TSignerDialog {
    Q_OBJECT
public:
    explicit TfrmSignExternalDocs(QWidget* parent = nullptr);
    // True when the dialog signed and closed.
    bool Execute(TC32_options& options);
    void Prepare(TC32_options& options);

    QPushButton* btnAddFiles;
    // Adds the files not listed yet, ticked.
    void AddFiles(const std::vector<std::string>& files);
    void btnSignClick();
    void UpdateSignButton();

protected:
    std::string CertNotFoundText() const override { return "Certificate not found in Store"; }
    void Changed() override { UpdateSignButton(); }

private:
    // Signs one document; 1 signed, 0 failed, -1 not counted (it does not read).
    int SignDocument(TC32_functions& functions, const std::string& document);
};

}  // namespace mailvault
