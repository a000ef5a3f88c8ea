/*
 * Lets the user pair a document with a signature file and hands both to the verification. Prepare
 * has to run before the verify click, because it stores the options that the click copies; Execute
 * calls it and then enters the modal loop. The two read-only edits are the dialog's only record of
 * the chosen paths, and each choice ends in UpdateVerifyButton. The click checks both files on
 * disk again, since they may have changed after they were picked.
 */
#include "plugins/mailvault/ui/signing/verify_external_doc_dialog.h"

#include <QGridLayout>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace mailvault {

namespace {
void AbortBox(const std::string& text) {
    kx::MsgBox(text, kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR);
}
// The stream is a temporary that closes at once. Nothing is read, so an empty file counts as
// readable.
bool Readable(const std::string& file) { return static_cast<bool>(std::ifstream(file, std::ios::binary)); }
}  // namespace

TfrmVerifyExternalDoc::TfrmVerifyExternalDoc(QWidget* parent)
    : TSigningFrame("Elektronický podpis", "Ověření elektronického podpisu externího dokumentu", parent) {
    setObjectName("frmVerifyExternalDoc");
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QString::fromUtf8("Vyberte soubor dokumentu a podpis pro ověření"), page), 0, 0, 1, 3);
    // Builds one label, edit and button row and hands the widgets back through the reference
    // parameters, so the members are set only once field has run for their row.
    const auto field = [&](int row, const char* label, const char* name, QLineEdit*& edit, QPushButton*& button,
                           const char* buttonName) {
        grid->addWidget(new QLabel(QString::fromUtf8(label), page), row, 0);
        edit = new QLineEdit(page);
        edit->setObjectName(name);
        edit->setReadOnly(true);
        edit->setAccessibleName(QString::fromUtf8(label).remove(':'));
        grid->addWidget(edit, row, 1);
        button = AddButton(page, buttonName, "...");
        // Replaces the accessible name "..." that AddButton took from the caption: "Podpis:" loses
        // its colon and gives "Vybrat podpis".
        button->setAccessibleName(QString::fromUtf8("Vybrat ") + QString::fromUtf8(label).remove(':').toLower());
        grid->addWidget(button, row, 2);
    };
    field(1, "Dokument:", "edDocName", edDocName, btnDocName, "btnDocName");
    field(2, "Podpis:", "edSignName", edSignName, btnSignName, "btnSignName");
    grid->addWidget(new QLabel(
        QString::fromUtf8("(soubor podpisu bude mít  příponu *.p7s a stejný název jako dokument)"), page), 3, 0, 1, 3);
    // Row 4 is empty and takes the spare height, which keeps the rows above together at the top.
    grid->setRowStretch(4, 1);
    Body->addWidget(page, 1);
    btnVerify = AddButton(this, "btnVerify", "Ověřit");
    btnVerify->setDefault(true);
    btnCancel = AddButton(this, "btnCancel", "Zavřít");
    Body->addWidget(ButtonRow(this, {btnVerify, btnCancel}));
    connect(btnDocName, &QPushButton::clicked, this, [this] {
        const auto files = PickFiles(this, DocumentFilter(), false);
        if (!files.empty()) DocumentChosen(files.front());
    });
    connect(btnSignName, &QPushButton::clicked, this, [this] {
        const auto files = PickFiles(this, kSignatureFilter, false);
        if (!files.empty()) SignatureChosen(files.front());
    });
    connect(btnVerify, &QPushButton::clicked, this, &TfrmVerifyExternalDoc::btnVerifyClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(560, 300);
}

// Keeps a pointer and no copy, so the options must outlive every later verify click. The update
// also disables Verify while the edits are still empty.
void TfrmVerifyExternalDoc::Prepare(TC32_options& options) {
    options_ = &options;
    UpdateVerifyButton();
}

void TfrmVerifyExternalDoc::Execute(TC32_options& options) {
    Prepare(options);
    exec();
}

// A new document also replaces the earlier signature. For "/d/a.pdf" it looks for "/d/a.p7s"; when
// that is missing the edit is cleared, so the previous document's signature is not paired with
// this one and Verify stays off until the user picks another.
void TfrmVerifyExternalDoc::DocumentChosen(const std::string& document) {
    edDocName->setText(QString::fromStdString(document));
    const std::string signature = SignatureNameOf(document);
    edSignName->setText(std::filesystem::exists(signature) ? QString::fromStdString(signature) : QString());
    UpdateVerifyButton();
}

void TfrmVerifyExternalDoc::SignatureChosen(const std::string& signature) {
    edSignName->setText(QString::fromStdString(signature));
    UpdateVerifyButton();
}

void TfrmVerifyExternalDoc::UpdateVerifyButton() {
    btnVerify->setEnabled(!edDocName->text().isEmpty() && !edSignName->text().isEmpty());
}

void TfrmVerifyExternalDoc::btnVerifyClick() {
    const std::string document = edDocName->text().toStdString(), signature = edSignName->text().toStdString();
    // Existence is tested before readability so that a missing file and one that cannot be opened
    // get different messages. The first failure ends the click and leaves the choices in place.
    if (!std::filesystem::exists(document)) return AbortBox("Zdrojový soubor neexistuje.\r\n" + document);
    if (!std::filesystem::exists(signature)) return AbortBox("Soubor podpisu neexistuje.\r\n" + signature);
    if (!Readable(document))
        return AbortBox("Nelze otevřít zdrojový soubor.\r\nVýjimka: EFOpenError " + std::string(std::strerror(errno)));
    if (!Readable(signature))
        return AbortBox("Nelze otevřít soubor podpisu.\r\nVýjimka: EFOpenError " + std::string(std::strerror(errno)));
    // The functions object takes ownership of a fresh copy of the options, so the caller's object
    // stays usable for the next click.
    TC32_functions functions(std::make_unique<TC32_options>(*options_));
    functions.VerifyStreams(document, signature, document);
}

}  // namespace mailvault
