// The attachment list of a data box document form: each row of lvFiles
// mirrors the message's attachment at its position; viewing one opens a
// private copy.
#include <QAbstractButton>
#include <QTreeWidget>

#include <filesystem>

#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/text/format_text.h"
#include "common/text/param_list.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "plugins/mailvault/core/attachment_content.h"
#include "plugins/mailvault/core/vx_binding.h"
#include "plugins/mailvault/mailvault_data_module.h"
#include "plugins/mailvault/mailvault_plugged_ufd.h"
#include "plugins/mailvault/ui/mailvault_view_texts.h"
#include "plugins/support/plugin_hooks.h"

namespace kx::mailvault {

namespace {

using ::mailvault::TVXFileData;

// Columns of a row: the caption, then the subitems 0 to 9.
constexpr int kColumns = 11;
int Sub(int subitem) { return subitem + 1; }

std::string Utf8(const std::u16string& text) { return QString::fromStdU16String(text).toStdString(); }
std::u16string Wide(const std::string& text) { return QString::fromStdString(text).toStdU16String(); }
std::string Text(const QTreeWidgetItem* row, int column) { return row->text(column).toStdString(); }
void SetText(QTreeWidgetItem* row, int column, const std::string& text) { row->setText(column, QString::fromStdString(text)); }

void EnsureColumns(QTreeWidgetItem* row) {
    if (QTreeWidget* list = row->treeWidget(); list && list->columnCount() < kColumns) list->setColumnCount(kColumns);
}

// Name and extension of an entry for its row; a failed split names it PrilohaVX.
void SplitEntryName(TVXFileData& entry, std::string& name, std::string& extension) {
    TVXFile view{};
    view.dmFileDescr = const_cast<char16_t*>(entry.FileDescr.c_str());
    view.dmMimeType = const_cast<char16_t*>(entry.MimeType.c_str());
    if (::mailvault::SplitVXFileName(view, name, extension)) return;
    name = "PrilohaVX";
    extension.clear();
    entry.FileDescr = u"PrilohaVX.";
}

// The name=value list a row keeps Base64-encoded in its subitem 2.
StringList RowProperties(const QTreeWidgetItem* row) {
    std::string decoded;
    if (!TryDecodeBase64(Text(row, Sub(2)), decoded)) return {};
    return SplitCommaQuoted(decoded);
}

std::string EntryFileName(const TVXFileData& entry) { return Utf8(entry.FileDescr); }

}  // namespace

QTreeWidget* TPluggedUFD_PISEMNOST::FileList() const {
    return Form ? Form->findChild<QTreeWidget*>(QStringLiteral("lvFiles")) : nullptr;
}

void TPluggedUFD_PISEMNOST::FillAttachmentRow(TVXFileData& entry, QTreeWidgetItem* row, bool asNew) {
    EnsureColumns(row);
    std::string name, extension;
    SplitEntryName(entry, name, extension);
    SetText(row, 0, name);
    SetText(row, Sub(0), extension);
    SetText(row, Sub(8), std::to_string(entry.EncodedContent.size()));
    StringList properties = RowProperties(row);
    SetParamValue(properties, "MimeType", Utf8(entry.MimeType));
    if (asNew) {
        SetParamValue(properties, "FileMetaType", std::to_string(entry.FileMetaType));
        SetParamValue(properties, "FileGuid", Utf8(entry.FileGuid));
        SetParamValue(properties, "UpFileGuid", Utf8(entry.UpFileGuid));
        SetParamValue(properties, "Format", Utf8(entry.Format));
        SetText(row, Sub(1), entry.FileMetaType < MetaTypeNames.size() ? MetaTypeNames[entry.FileMetaType] : "");
        SetText(row, Sub(3), "");
    }
    SetText(row, Sub(2), EncodeBase64Lines(JoinCommaQuoted(properties)));
    const bool stored = !Text(row, Sub(6)).empty();
    SetText(row, Sub(4), stored ? "2" : "1");
    if (!stored && Text(row, Sub(7)).empty()) SetText(row, Sub(7), std::to_string(++nextRowId_));
}

void TPluggedUFD_PISEMNOST::ReadAttachmentRow(QTreeWidgetItem* row, TVXFileData& entry) const {
    EnsureColumns(row);
    const std::string extension = Text(row, Sub(0));
    entry.FileDescr = Wide(Text(row, 0) + "." + extension);
    entry.MimeType = Wide(extension);
    for (size_t i = 0; i < MetaTypeNames.size() && i <= vx_meta; ++i)
        if (MetaTypeNames[i] == Text(row, Sub(1))) {
            entry.FileMetaType = static_cast<TVXFileMetaType>(i);
            break;
        }
    const StringList properties = RowProperties(row);
    const auto take = [&](const char* property, std::u16string& field) {
        const std::string value = ParamValue(properties, property);
        if (!value.empty()) field = Wide(value);
    };
    take("FileGuid", entry.FileGuid);
    take("UpFileGuid", entry.UpFileGuid);
    take("Format", entry.Format);
    take("MimeType", entry.MimeType);
}

void TPluggedUFD_PISEMNOST::FillRowsFromMessage() {
    QTreeWidget* list = FileList();
    if (!list) return;
    for (size_t i = 0; i < Message->Files.size(); ++i) {
        if (auto* row = list->topLevelItem(static_cast<int>(i))) {
            FillAttachmentRow(Message->Files[i], row, false);
            continue;
        }
        QTreeWidgetItem* previous = list->currentItem();
        auto* row = new QTreeWidgetItem(list);
        FillAttachmentRow(Message->Files[i], row, true);
        list->setCurrentItem(row);
        if (auto* save = qobject_cast<QAbstractButton*>(Form->findChild<QObject*>(QStringLiteral("btnSaveFile"))))
            save->click();
        list->setCurrentItem(previous);
    }
}

bool TPluggedUFD_PISEMNOST::GetSelectedAttachment(std::string& name, int& index, bool report) {
    index = -1;
    QTreeWidget* list = FileList();
    QTreeWidgetItem* row = list ? list->currentItem() : nullptr;
    if (!row || !row->isSelected()) {
        if (report) HookError(LangConst("MT_SELATTACHOPEN", "Vyberte přílohu kliknutím na seznam."));
        return false;
    }
    EnsureColumns(row);
    name = row->text(0).trimmed().toStdString() + "." + row->text(Sub(0)).trimmed().toStdString();
    const auto& files = Message->Files;
    const int position = list->indexOfTopLevelItem(row);
    const auto same = [&](const TVXFileData& f) { return SameTextAscii(EntryFileName(f), name); };
    if (position >= 0 && static_cast<size_t>(position) < files.size() && same(files[position])) {
        index = position;
        return true;
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (same(files[i])) {
            index = static_cast<int>(i);
            return true;
        }
    if (report) {
        const bool noEntry = position < 0 || static_cast<size_t>(position) >= files.size();
        HookError(LangConst("MT_ATTACHNOTFOUND", "Příloha nebyla nalezena."),
                  noEntry ? "ID " + std::to_string(position) + ", název " + name : name);
    }
    return false;
}

bool TPluggedUFD_PISEMNOST::SaveAttachmentToFile(size_t index, const std::string& path, std::string& error,
                                                 std::string& detail) {
    return ::mailvault::SaveAttachmentContent(Message->Files.at(index), path, error, detail);
}

bool TPluggedUFD_PISEMNOST::CollectAttachments(std::vector<std::pair<size_t, std::string>>& list, bool all) {
    list.clear();
    QTreeWidget* rows = FileList();
    const QList<QTreeWidgetItem*> selected = rows ? rows->selectedItems() : QList<QTreeWidgetItem*>();
    const auto& files = Message->Files;
    if (all && selected.size() <= 1) {
        for (size_t i = 0; i < files.size(); ++i) list.emplace_back(i, EntryFileName(files[i]));
    } else {
        // Exactly the selected rows that have an attachment, in the list's order.
        for (int i = 0; rows && i < rows->topLevelItemCount(); ++i)
            if (rows->topLevelItem(i)->isSelected() && static_cast<size_t>(i) < files.size())
                list.emplace_back(static_cast<size_t>(i), EntryFileName(files[i]));
    }
    return !list.empty();
}

bool TPluggedUFD_PISEMNOST::MessageComplete() {
    return CheckSettings() && checkMsg(lpsNone) && (LoadState == 2 || FirstLoad());
}

void TPluggedUFD_PISEMNOST::ViewAttachClick() {
    std::string name;
    int index = -1;
    if (!MessageComplete() || !GetSelectedAttachment(name, index, true)) return;
    if (tempFolder_.empty()) tempFolder_ = ::mailvault::MakePrivateTempFolder();
    const std::string path = (std::filesystem::path(tempFolder_) / ::mailvault::SafeFileName(name)).string();
    std::string error, detail;
    if (tempFolder_.empty() || !SaveAttachmentToFile(static_cast<size_t>(index), path, error, detail)) {
        if (error.empty()) error = FormatText(LangConst("ERR_ATTACHSAVE", "Přílohu nelze uložit do souboru %s."), {path});
        return HookError(error, detail);
    }
    TempFiles.push_back(path);
    TdmMailvault* module = MailvaultDataModule();
    QWidget* owner = module && module->HostMainForm ? module->HostMainForm.data() : qobject_cast<QWidget*>(Form);
    ShellExecuteMsg(owner, "open", path, "", "", 1);
}

}  // namespace kx::mailvault
