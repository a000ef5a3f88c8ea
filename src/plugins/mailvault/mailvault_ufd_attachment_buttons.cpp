// The attachment buttons of a data box document form: export, delete,
// update from the row, load content and add. Contents go to and come from
// the user's files; the message file is written only by its own button.
#include <QFileDialog>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/language/language_manager.h"
#include "common/text/format_text.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"
#include "plugins/mailvault/ui/mailvault_view_texts.h"

namespace kx::mailvault {

namespace {

using ::mailvault::TVXFileData;
namespace fs = std::filesystem;

void HookInfo(const std::string& text) {
    MsgBox(text, LangConst("MT_INFORMATION", "Informace"), MB_OK | MB_ICONINFORMATION);
}

std::string WithSlash(std::string folder) {
    // "/tmp" becomes "/tmp/" and "/tmp/" stays. An empty folder stays empty, since a lone slash
    // would turn a relative name into one at the root.
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A chosen file read whole as a new entry; false (with its box) when it cannot be read.
bool ReadChosenFile(const std::string& folder, const std::string& name, TVXFileData& entry) {
    const std::string path = folder + name;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!in || !(bytes << in.rdbuf())) {
        HookError(FormatText(LangConst("ERR_OPENFILE", "Soubor %s nelze otevřít."), {path}),
                  FormatText(LangConst("ERROR_MESSAGE", "%s: %s"), {std::string("EFOpenError"), std::strerror(errno)}));
        return false;
    }
    // The entry is touched only once the read has succeeded. The bytes are stored as read, and
    // XMLContent is cleared so that no earlier content remains beside them.
    entry.EncodedContent = bytes.str();
    entry.XMLContent.clear();
    const std::string extension = fs::path(name).extension().string();
    // The type is the extension without its dot: "scan.pdf" gives "pdf", and a name with no
    // extension gives an empty type.
    entry.MimeType = QString::fromStdString(extension.empty() ? "" : extension.substr(1)).toStdU16String();
    entry.FileDescr = QString::fromStdString(name).toStdU16String();
    return true;
}

// The proposed name of a row: its caption and extension.
std::string RowFileName(const QTreeWidgetItem* row) {
    if (!row) return {};
    return row->text(0).trimmed().toStdString() + "." + row->text(1).trimmed().toStdString();
}

}  // namespace

bool TPluggedUFD_PISEMNOST::SelectFolder(std::string& folder) {
    // The dialog works on a copy of the last folder, so a cancel changes neither lastFolder_ nor
    // the caller's folder.
    std::string chosen = lastFolder_;
    if (!kx::SelectFolder("", "", chosen, qobject_cast<QWidget*>(Form), false)) return false;
    folder = lastFolder_ = WithSlash(chosen);
    return true;
}

bool TPluggedUFD_PISEMNOST::SelectFile(std::string& folder, std::string& fileName) {
    QFileDialog dialog(qobject_cast<QWidget*>(Form));
    dialog.setObjectName("SelectAttachmentDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = {"*.txt (*.txt)", "*.xml (*.xml)", "*.doc (*.doc *.docx)", "*.pdf (*.pdf)",
                                 "*.rtf (*.rtf)", "obrázky (*.jpg *.jpeg *.tif *.gif)", "elektronický podpis (*.p7s)",
                                 "všechny podporované (*.txt *.xml *.doc *.docx *.xls *.pdf *.rtf *.jpg *.jpeg *.tif *.gif *.p7s)"};
    dialog.setNameFilters(filters);
    // The filter that covers all supported types stands last and is preselected; one added after
    // it would take its place.
    dialog.selectNameFilter(filters.last());
    if (!folder.empty()) dialog.setDirectory(QString::fromStdString(folder));
    if (!fs::path(fileName).stem().empty()) dialog.selectFile(QString::fromStdString(fileName));
    // A cancel returns before anything is assigned, so folder, fileName and lastFolder_ keep their
    // values.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    const fs::path chosen = fs::absolute(dialog.selectedFiles().first().toStdString());
    folder = lastFolder_ = WithSlash(chosen.parent_path().string());
    fileName = chosen.filename().string();
    return true;
}

void TPluggedUFD_PISEMNOST::ExportAttachClick() {
    QTreeWidget* list = FileList();
    // The code below handles one index, so a selection of several rows goes to the list export.
    if (list && list->selectedItems().size() > 1) return ExportAllClick();
    std::string name, folder;
    int index = -1;
    // The order matters: the user is asked for a folder only once the message is complete and an
    // attachment is chosen.
    if (!MessageComplete() || !GetSelectedAttachment(name, index, true) || !SelectFolder(folder)) return;
    const std::string path = folder + ::mailvault::SafeFileName(name);
    std::string error, detail;
    if (SaveAttachmentToFile(static_cast<size_t>(index), path, error, detail))
        HookInfo(FormatText(LangConst("MT_ATTACHSSAVED", "Přílohy byly uloženy do %s."), {path}));
    else
        HookError(LangConst("ERR_ATTACHSSAVED", "Některé přílohy se nepodařilo uložit."),
                  path + ": " + error + " " + detail);
}

void TPluggedUFD_PISEMNOST::ExportAllClick() {
    std::vector<std::pair<size_t, std::string>> files;
    std::string folder;
    if (!MessageComplete() || !checkMsg(lpsEXT) || !CollectAttachments(files, true) || !SelectFolder(folder)) return;
    std::string lines;
    bool all = true;
    // A failed file does not stop the rest. Each file adds a line to the report, and one failure
    // is enough to show the error box with all the lines; when everything was saved, the box names
    // only the folder.
    for (const auto& [index, name] : files) {
        const std::string path = folder + ::mailvault::SafeFileName(name);
        std::string error, detail;
        if (SaveAttachmentToFile(index, path, error, detail)) {
            lines += FormatText(LangConst("MT_ATTACHSAVED", "Příloha %s byla uložena."), {path}) + "\r\n";
        } else {
            lines += path + ": " + error + " " + detail + "\r\n";
            all = false;
        }
    }
    if (all) HookInfo(FormatText(LangConst("MT_ATTACHSSAVED", "Přílohy byly uloženy do %s."), {folder}));
    else HookError(LangConst("ERR_ATTACHSSAVED", "Některé přílohy se nepodařilo uložit."), lines);
}

QTreeWidgetItem* TPluggedUFD_PISEMNOST::SelectedEntryRow(size_t& position) const {
    QTreeWidget* list = FileList();
    QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    // A tree's current item can remain set while nothing is selected, so the selection is tested
    // as well.
    if (!row || !row->isSelected() || !Message) return nullptr;
    const int index = list->indexOfTopLevelItem(row);
    // Rows and Message->Files correspond by position. A row beyond the files, such as a fourth row
    // when there are three files, has no attachment and gives null.
    if (index < 0 || static_cast<size_t>(index) >= Message->Files.size()) return nullptr;
    position = static_cast<size_t>(index);
    return row;
}

void TPluggedUFD_PISEMNOST::DelAttachClick() {
    std::string name;
    int index = -1;
    if (!MessageComplete() || !GetSelectedAttachment(name, index, false)) return;
    // The file and its row go together to keep positions equal: with position 1 of three removed,
    // the former row 2 and file 2 both move to 1.
    Message->RemoveFile(static_cast<size_t>(index));
    delete FileList()->currentItem();
}

void TPluggedUFD_PISEMNOST::UpdatePropertiesAttachClick() {
    size_t position = 0;
    QTreeWidgetItem* row = MessageComplete() ? SelectedEntryRow(position) : nullptr;
    if (!row) return;
    // Data flows from the row into the message here, the reverse of FillAttachmentRow.
    ReadAttachmentRow(row, Message->Files[position]);
    Message->MarkFilesChanged();
}

void TPluggedUFD_PISEMNOST::LoadContentAttachClick() {
    size_t position = 0;
    QTreeWidgetItem* row = MessageComplete() ? SelectedEntryRow(position) : nullptr;
    if (!row) return;
    std::string folder = lastFolder_, name = RowFileName(row);
    if (!SelectFile(folder, name)) return;
    TVXFileData& entry = Message->Files[position];
    // The file is read into a copy, so a failed read leaves the attachment as it was, and fields
    // that ReadChosenFile does not set, such as FileMetaType, carry over.
    TVXFileData read = entry;
    if (!ReadChosenFile(folder, name, read)) return;
    entry = std::move(read);
    Message->MarkFilesChanged();
    FillAttachmentRow(entry, row, false);
    // Raised by hand: new content in a row that is already selected changes no selection, so the
    // list would not signal by itself.
    emit FileList()->itemSelectionChanged();
}

void TPluggedUFD_PISEMNOST::NewAttachClick() {
    if (!CheckSettings()) return;
    QTreeWidget* list = FileList();
    if (!list) return;
    // Decides between replacing and adding: a selected row is overwritten, otherwise a lone
    // placeholder row is, and if target stays null a new row is appended.
    QTreeWidgetItem* target = list->currentItem() && list->currentItem()->isSelected() ? list->currentItem() : nullptr;
    if (!target && list->topLevelItemCount() == 1) {
        // The form's empty placeholder row is replaced, not joined by a second.
        QTreeWidgetItem* only = list->topLevelItem(0);
        const QString caption = only->text(0).trimmed();
        // Both columns count: a row "PrilohaVX" with a blank extension is a placeholder, but
        // "PrilohaVX" with "pdf" is a real attachment and is kept.
        if ((caption.isEmpty() || caption == "PrilohaVX") && only->text(1).trimmed().isEmpty()) {
            target = only;
            list->setCurrentItem(target);
        }
    }
    std::string folder = lastFolder_, name = target ? RowFileName(target) : std::string();
    if (!SelectFile(folder, name)) return;
    TVXFileData entry;
    // Up to here no row text and no attachment has changed, so a cancelled dialog or an unreadable
    // file leaves both as they were.
    if (!ReadChosenFile(folder, name, entry)) return;
    if (target) {
        entry.FileMetaType = vx_main;
        FillAttachmentRow(entry, target, true);
        // State 2 is lpsEXT. In any other state FirstLoad has to succeed before Message->Files may
        // be used.
        if (!checkMsg(lpsNone) || (LoadState != 2 && !FirstLoad())) return;
        const int position = list->indexOfTopLevelItem(target);
        if (position >= 0 && static_cast<size_t>(position) < Message->Files.size()) {
            // The entry replaces the file at the row's own position, and the row is then filled
            // again from the stored entry so that the two agree.
            Message->Files[static_cast<size_t>(position)] = entry;
            Message->MarkFilesChanged();
            FillAttachmentRow(Message->Files[static_cast<size_t>(position)], target, false);
        }
    } else {
        if (!checkMsg(lpsNone) || (LoadState != 2 && !FirstLoad())) return;
        // The first file of a message becomes its main document, and each one added after it an
        // enclosure.
        entry.FileMetaType = Message->Files.empty() ? vx_main : vx_enclosure;
        // The file and the row are both added at the end, which keeps a list and a message of
        // equal length matched by position.
        Message->Files.push_back(entry);
        Message->MarkFilesChanged();
        auto* row = new QTreeWidgetItem(list);
        FillAttachmentRow(Message->Files.back(), row, true);
        list->setCurrentItem(row);
    }
    // Serves both branches; a row replaced while selected would otherwise cause no signal.
    emit list->itemSelectionChanged();
}

}  // namespace kx::mailvault
