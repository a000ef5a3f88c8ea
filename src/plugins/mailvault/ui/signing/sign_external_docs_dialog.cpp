/*
 * Signs files picked from disk and writes each signature to a file of its own. Prepare binds the
 * caller's options and empties the list, AddFiles then fills it, and btnSignClick does the whole
 * batch before it closes the dialog. The sign button follows the ticks and the chosen signer
 * through UpdateSignButton, which the base dialog reaches by way of Changed. SignDocument handles
 * one document and reports by its result whether the batch counts it.
 */
#include "plugins/mailvault/ui/signing/sign_external_docs_dialog.h"

#include <QHBoxLayout>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace mailvault {

TfrmSignExternalDocs::TfrmSignExternalDocs(QWidget* parent)
    : TSignerDialog("Elektronický podpis", "Elektronický podpis externích dokumentů", parent) {
    setObjectName("frmSignExternalDocs");
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(
        QString::fromUtf8("(soubor podpisu bude mít  příponu *.p7s a stejný název jako dokument)"), tsConfirm), 1);
    btnAddFiles = AddButton(tsConfirm, "btnAddFiles", "...");
    btnAddFiles->setAccessibleName(QString::fromUtf8("Přidat dokumenty"));
    row->addWidget(btnAddFiles);
    // Inserted at the index of ConfirmButtons, so the row lands between the file list and the
    // buttons the base class has already laid out.
    ConfirmLayout->insertLayout(ConfirmLayout->indexOf(ConfirmButtons), row);
    connect(btnAddFiles, &QPushButton::clicked, this, [this] { AddFiles(PickFiles(this, DocumentFilter(), true)); });
    connect(btnSign, &QPushButton::clicked, this, &TfrmSignExternalDocs::btnSignClick);
}

// Options must be bound before FormShow, which reads the store name and the signer from it. The
// list starts empty, so the sign button stays disabled until AddFiles brings a document.
void TfrmSignExternalDocs::Prepare(TC32_options& options) {
    Options = &options;
    lvFiles->clear();
    FormShow();
}

bool TfrmSignExternalDocs::Execute(TC32_options& options) {
    Prepare(options);
    return exec() == QDialog::Accepted;
}

// Paths are compared as exact text, so one file reached by two spellings gets two rows. A file
// already listed keeps its row and its tick as they are.
void TfrmSignExternalDocs::AddFiles(const std::vector<std::string>& files) {
    for (const std::string& file : files) {
        bool listed = false;
        for (int i = 0; i < lvFiles->topLevelItemCount() && !listed; ++i)
            listed = lvFiles->topLevelItem(i)->text(0).toStdString() == file;
        if (!listed) AddFileRow(file);
    }
    UpdateSignButton();
}

void TfrmSignExternalDocs::UpdateSignButton() {
    btnSign->setEnabled(Options && TickedCount() > 0 && !Options->SignerThumbprint.empty());
}

// The user has already seen a message when this returns -1 or 0; only 0 enters the failure count
// of btnSignClick.
int TfrmSignExternalDocs::SignDocument(TC32_functions& functions, const std::string& document) {
    std::ifstream in(document, std::ios::binary);
    if (!in) {
        kx::MsgBox("Nepodařilo se otevřít dokument:\r\n" + document, kx::LangConst("MT_ERROR", "Chyba"),
                   kx::MB_OK | kx::MB_ICONERROR, "EFOpenError: " + std::string(std::strerror(errno)));
        return -1;
    }
    std::ostringstream bytes;
    // The whole document is held in memory for signing; an empty file gives an empty string and is
    // still passed on.
    bytes << in.rdbuf();
    std::string signature;
    if (!functions.SignData(bytes.str(), signature, true)) {
        functions.ShowError();
        return 0;
    }
    const std::string name = SignatureNameOf(document);
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    // The flush pushes buffered bytes out here, so a full disk is reported as a failure instead of
    // going unnoticed when the stream closes.
    if (!out || !out.write(signature.data(), static_cast<std::streamsize>(signature.size())) || !out.flush()) {
        kx::MsgBox("Nepodařilo se vytvořit podpis:\r\n" + name, kx::LangConst("MT_ERROR", "Chyba"),
                   kx::MB_OK | kx::MB_ICONERROR, "EFCreateError: " + std::string(std::strerror(errno)));
        return 0;
    }
    return 1;
}

// Works in two passes: the first collects the signature files that already exist and asks about
// them once, the second signs. Answering no empties the set, so the documents concerned are
// skipped while the others are still signed.
void TfrmSignExternalDocs::btnSignClick() {
    // Existing signatures are overwritten only when the user agrees.
    std::set<std::string> overwrite;
    std::string names;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i) {
        const std::string name = SignatureNameOf(lvFiles->topLevelItem(i)->text(0).toStdString());
        // The insert result keeps a name shared by two documents from appearing twice in the
        // question.
        if (std::filesystem::exists(name) && overwrite.insert(name).second) names += "\r\n" + name;
    }
    if (!overwrite.empty() &&
        kx::MsgBox("Přepsat následující podpisy?" + names, kx::LangConst("MT_INFORMATION", "Informace"),
                   kx::MB_YESNO | kx::MB_ICONQUESTION) != kx::IDYES)
        overwrite.clear();
    // Takes a copy of the options as they are now, signer included, and serves every document of
    // the batch.
    TC32_functions functions(std::make_unique<TC32_options>(*Options));
    int signedCount = 0, failed = 0;
    std::set<std::string> written;
    std::string failures;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i) {
        if (lvFiles->topLevelItem(i)->checkState(0) != Qt::Checked) continue;
        const std::string document = lvFiles->topLevelItem(i)->text(0).toStdString();
        const std::string name = SignatureNameOf(document);
        // Two documents of one name (doc.pdf, doc.txt) would write one
        // signature over the other: the later one is refused.
        if (written.count(name)) {
            ++failed;
            failures += "\r\n" + document;
            continue;
        }
        // Has to come after the test on written: a signature made earlier in this loop exists too,
        // and its second document would be skipped here without being counted as failed.
        if (std::filesystem::exists(name) && !overwrite.count(name)) continue;
        const int result = SignDocument(functions, document);
        if (result == 1) {
            ++signedCount;
            written.insert(name);
        } else if (result == 0) {
            ++failed;
        }
    }
    // The failure message wins over the success one and gives both counts; its detail lists only
    // the documents refused for a repeated name, with substr(2) dropping the leading line break.
    if (failed > 0)
        kx::MsgBox("Některé dokumenty se nepodařilo podepsat:\r\n" + std::to_string(failed) + " nepodepsaných,\r\n" +
                       std::to_string(signedCount) + " podepsaných.",
                   kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR, failures.empty() ? "" : failures.substr(2));
    else if (signedCount > 0)
        kx::MsgBox("Bylo podepsáno " + std::to_string(signedCount) + " dokumentů.",
                   kx::LangConst("MT_INFORMATION", "Informace"), kx::MB_OK | kx::MB_ICONINFORMATION);
    // Reached whatever the counts, even with no message shown, for example when each ticked
    // document was skipped.
    accept();
}

}  // namespace mailvault
