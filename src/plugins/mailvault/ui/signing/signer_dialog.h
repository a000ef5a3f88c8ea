#pragma once
// The two pages of a signing dialog: the confirmation page names the signer
// and lists the documents with their ticks; the selection page lists the
// certificates of the options' store that have a private key, to choose
// the signer from.
#include <QStackedWidget>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/ui/signing/signing_frame.h"

namespace mailvault {

class TSignerDialog : public TSigningFrame {
    Q_OBJECT
public:
    TSignerDialog(const char* caption, const char* title, QWidget* parent);
    ~TSignerDialog() override;

    QStackedWidget* Pages;
    QWidget* tsConfirm;
    QWidget* tsSelect;
    QLabel* lbSignerName;
    QPushButton* btnShowSelSign;
    QTreeWidget* lvFiles;
    QPushButton* btnSign;
    QPushButton* btnCancel;
    QTreeWidget* lvSignerCerts;
    QPushButton* btnShowCert;
    QPushButton* btnSelectSigner;
    QPushButton* btnBack;

    // Fills the signer list from the options' store and the signer text
    // (Execute runs it before the modal loop; tests call it directly).
    void FormShow();
    void SelectSignerClick();
    void ShowCertClick();
    // A ticked row for a document.
    QTreeWidgetItem* AddFileRow(const std::string& name);
    int TickedCount() const;

protected:
    // The text that asks for a signer, and the warning of a certificate missing from the store.
    std::string SignerPrompt = "Vyberte podepisujícího";
    virtual std::string CertNotFoundText() const = 0;
    // After the page, a tick or the signer changed.
    virtual void Changed() {}
    // The page above the file list and below it, for a dialog's own controls.
    QBoxLayout* ConfirmLayout = nullptr;
    QWidget* ConfirmButtons = nullptr;

    TC32_options* Options = nullptr;

private:
    void SetSignerText(const std::string& subject, const std::string& validTo, const std::string& issuer);
    std::unique_ptr<TC32_Store> store_;
};

// A date as the user's short date.
std::string ShortDateText(double dateTime);

}  // namespace mailvault
