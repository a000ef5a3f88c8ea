#pragma once
// TfrmSignDocs: the user confirms the signing of a message's documents and
// chooses the signer; the caller signs the documents that stay ticked.
#include <string>
#include <utility>
#include <vector>

#include "plugins/mailvault/ui/signing/signer_dialog.h"

namespace mailvault {

// Document names, each with the caller's index; -1 marks one unticked.
using TFilesList = std::vector<std::pair<std::string, int>>;

class TfrmSignDocs : public TSignerDialog {
    Q_OBJECT
public:
    explicit TfrmSignDocs(QWidget* parent = nullptr);
    // True when confirmed with at least one document ticked; the chosen
    // signer stays in options.
    bool Execute(TFilesList& files, TC32_options& options);
    // What Execute does before its modal loop.
    void Prepare(const TFilesList& files, TC32_options& options);
    // What it does after: the unticked entries marked; true with any ticked.
    bool Finish(TFilesList& files) const;

protected:
    std::string CertNotFoundText() const override;
};

}  // namespace mailvault
