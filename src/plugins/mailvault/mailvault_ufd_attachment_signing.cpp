// Signing a data box document form's attachments (each signature a new
// attachment that points at its document by GUID) and verifying one.
#include <QTreeWidget>
#include <QUuid>

#include <filesystem>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/mailvault_data_module.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"
#include "plugins/mailvault/ui/signing/sign_docs_dialog.h"

namespace kx::mailvault {

namespace {

using ::mailvault::TVXFileData;

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }

std::u16string NewGuidText() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdU16String(); }

// The signature of a document: its bytes under the document's name as .p7s.
TVXFileData SignatureOf(const TVXFileData& document, std::string signature) {
    TVXFileData file;
    file.EncodedContent = std::move(signature);
    file.MimeType = u"p7s";
    file.FileMetaType = vx_signature;
    file.FileDescr = std::filesystem::path(Utf8(document.FileDescr)).replace_extension(".p7s").u16string();
    file.UpFileGuid = document.FileGuid;
    return file;
}

}  // namespace

void TPluggedUFD_PISEMNOST::SignAttachClick() {
    QTreeWidget* list = FileList();
    if (!MessageComplete() || !list || !list->currentItem() || !list->currentItem()->isSelected()) return;
    auto options = std::make_unique<::mailvault::TC32_options>();
    if (!LoadSigningOptions(*options)) return HookError("Nastavení pro podepsání není správné!");
    ::mailvault::TFilesList files;
    for (size_t i = 0; i < Message->Files.size(); ++i) {
        const TVXFileData& file = Message->Files[i];
        if (file.FileMetaType <= vx_enclosure && !file.EncodedContent.empty())
            files.emplace_back(Utf8(file.FileDescr), static_cast<int>(i));
    }
    ::mailvault::TfrmSignDocs dialog(qobject_cast<QWidget*>(Form));
    if (!dialog.Execute(files, *options)) return;
    SaveSigningOptions(*options);
    ::mailvault::TC32_functions functions(std::move(options));
    for (const auto& [name, index] : files) {
        if (index < 0 || static_cast<size_t>(index) >= Message->Files.size()) continue;
        std::string signature;
        if (!functions.SignData(Message->Files[static_cast<size_t>(index)].EncodedContent, signature, true))
            return functions.ShowError();
        TVXFileData& document = Message->Files[static_cast<size_t>(index)];
        if (document.FileGuid.empty()) {
            document.FileGuid = NewGuidText();
            if (QTreeWidgetItem* row = list->topLevelItem(index)) {
                FillAttachmentRow(document, row, true);
                list->setCurrentItem(row);
            }
        }
        Message->Files.push_back(SignatureOf(document, std::move(signature)));
        Message->MarkFilesChanged();
        auto* row = new QTreeWidgetItem(list);
        FillAttachmentRow(Message->Files.back(), row, true);
        list->setCurrentItem(row);
    }
}

void TPluggedUFD_PISEMNOST::VerifySignAttachClick() {
    if (!MessageComplete()) return;
    QTreeWidget* list = FileList();
    QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    if (!row || !row->isSelected())
        return HookError(LangConst("MT_SELATTACHOPEN", "Vyberte přílohu kliknutím na seznam."));
    if (row->text(1).trimmed().toLower() != "p7s" && row->text(2) != "signature") {
        MsgBox("Vyberte klepnutím soubor typu podpis (signature, *.p7s).", LangConst("MT_WARNING", "Upozornění"),
               MB_OK | MB_ICONWARNING);
        return;
    }
    const int position = list->indexOfTopLevelItem(row);
    const TVXFileData* signature =
        position >= 0 && static_cast<size_t>(position) < Message->Files.size() ? &Message->Files[position] : nullptr;
    const TVXFileData* document = nullptr;
    // A signature without a GUID of its document signs none of them.
    for (size_t i = 0; signature && !signature->UpFileGuid.empty() && !document && i < Message->Files.size(); ++i)
        if (Message->Files[i].FileGuid == signature->UpFileGuid) document = &Message->Files[i];
    if (!document) return HookError("K podpisu nebyl nalezen dokument.");
    ::mailvault::TC32_options options;
    if (!PrepareVerifyOptions(options)) return HookError("Nepodařilo se načíst nastavení pro ověření podpisu. ");
    ::mailvault::TC32_functions functions(std::make_unique<::mailvault::TC32_options>(options));
    functions.VerifyDetached(document->EncodedContent, signature->EncodedContent, Utf8(document->FileDescr));
}

}  // namespace kx::mailvault
