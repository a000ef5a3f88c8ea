#include "client/ui/documents/doc_frame.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>

#include <cerrno>
#include <cstring>

#include "client/ui/documents/doc_cache_files.h"
#include "client/ui/documents/doc_form.h"
#include "client/ui/documents/doc_frame_hint.h"
#include "client/ui/documents/doc_kind_frame.h"
#include "client/ui/documents/doc_open_filter.h"
#include "client/ui/documents/doc_paste.h"
#include "client/ui/documents/open_with_menu.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

std::string SystemErrorText(int code) { return "Windows error: #" + std::to_string(code) + " " + std::strerror(code); }

}  // namespace

void TfrmDocFrame::Clear() {
    if (TimerWait.isActive() && Tag != stDeleteFiles) {
        ErrorBox("DocFrame.Clear: internal error, a step is pending");
        return;
    }
    if (KindFrame) KindFrame->ClearDocument();
    DropFile(FileName());
    Value.DocFlag = 0;
    Value.Extension.clear();
    ShowDocument();
    Value.DocFlag = 0;
    if (!Value.Key.IsEmpty()) SetModified(true);
}

void TfrmDocFrame::Reset() {
    Value.Key = {};
    CacheName.clear();
    Clear();
    Modified_ = false;
    edData->clear();
    edData->setModified(false);
    UpdateActions();
}

namespace {
// Folders last used by the open and save-copy dialogs, shared by all hosts.
QString RememberedOpenFolder;
QString RememberedSaveFolder;

QString ExistingFolder(const QString& folder) { return !folder.isEmpty() && QDir(folder).exists() ? folder : QString(); }
}  // namespace

std::string TfrmDocFrame::OpenDialogFilter() const {
    if (Value.Kind == kKindDocument) return DocumentOpenFilter();
    std::string filter;
    if (KindFrame) filter = KindFrame->OpenDialogFilter();
    return filter.empty() ? LangConst("FF_ALL_FILES", "*|*") : filter;
}

void TfrmDocFrame::OpenFile() {
    const std::string filter = OpenDialogFilter();
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList entries;
    for (int i = 0; i + 1 < parts.size(); i += 2) entries << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    QString selected;
    if (Value.Kind == kKindDocument) {
        const int index = FilterIndexOf(filter, DefaultMask.empty() ? Value.Extension : DefaultMask);
        if (index > 0 && index <= entries.size()) selected = entries[index - 1];
    }
    const QString chosen = QFileDialog::getOpenFileName(this, {}, ExistingFolder(RememberedOpenFolder),
                                                        entries.join(";;"), &selected);
    if (chosen.isEmpty()) return;
    RememberedOpenFolder = QFileInfo(chosen).absolutePath();
    LoadExternalFile(chosen.toStdString());
}

void TfrmDocFrame::LoadExternalFile(const fs::path& file) {
    if (file == FileName()) return;
    ShowProgress(LangConst("PG_SAVINGTOCACHE"), 10);
    if (HasFile(FileName())) DropFile(FileName());
    std::string ext = file.extension().string();
    if (!ext.empty()) ext.erase(0, 1);
    Value.Extension = SafeFileExtension(ext);
    pbProgress->setValue(30);
    std::string bytes;
    int error = 0;
    if (!LoadStreamFromFile(bytes, file.string())) {
        error = errno ? errno : EIO;
    } else {
        try {
            WriteDocWorkingFile(FileName(), bytes);
        } catch (const EKxError&) {
            error = errno ? errno : EIO;
        }
    }
    if (error) Value.Extension.clear();
    pbProgress->setValue(80);
    ShowDocument();
    if (edData->text().trimmed().isEmpty()) SetDataText(ExtractFileNameNoExt(file.filename().string()));
    SetModified(true);
    if (error) ErrorBox("Nelze načíst dokument z cesty: " + file.string() + "\r\n" + SystemErrorText(error));
    HideProgress();
}

void TfrmDocFrame::Paste() {
    if (!KindFrame) return;
    const fs::path saved = PasteIntoWorkingFile(*KindFrame, FileName(), Value.Extension, DeleteList_);
    if (saved.empty()) return;
    DeleteListedFiles();
    SetModified(true);
    acSaveCopy->setEnabled(true);
}

void TfrmDocFrame::SaveCopy() {
    const std::string& ext = Value.Extension;
    QString filter;
    if (!ext.empty()) {
        const int format = FindFileFormat(ext);
        filter = format ? QString::fromStdString(std::string(FileFormatInfo(format).Description) + " (*." + ext + ")")
                        : QString::fromStdString(ext + " (*." + ext + ")");
        filter += ";;";
    }
    filter += "* (*)";
    const std::string proposed = RemoveInvalidFileNameChars(DataText() + (ext.empty() ? "" : "." + ext));
    const QString folder = ExistingFolder(RememberedSaveFolder);
    const QString start = folder.isEmpty() ? QString::fromStdString(proposed) : QDir(folder).filePath(QString::fromStdString(proposed));
    QString chosen = QFileDialog::getSaveFileName(this, {}, start, filter);
    if (chosen.isEmpty()) return;
    RememberedSaveFolder = QFileInfo(chosen).absolutePath();
    fs::path target = chosen.toStdString();
    if (!target.has_extension() && !ext.empty()) target += "." + ext;
    SaveCopyFile(target);
}

bool TfrmDocFrame::SaveCopyFile(const fs::path& target) {
    if (target == FileName()) return true;
    if (!Flush()) return false;
    std::error_code ec;
    fs::copy_file(FileName(), target, fs::copy_options::overwrite_existing, ec);
    if (!ec) return true;
    ErrorBox("DocFrame.SaveCopyFile: Windows error: #" + std::to_string(ec.value()));
    return false;
}

void TfrmDocFrame::NewWindow() {
    if (!Flush()) return;
    if (Callbacks.OnNewWindow)
        Callbacks.OnNewWindow(Connection, Value.Key, ObjectFullName, Value, ReadOnly_, IsHistory, IsRelation);
    SetModified(false);
    edData->setModified(false);
}

void TfrmDocFrame::ShellOpen(const std::string& command) {
    if (!Flush()) return;
    const fs::path file = FileName();
    if (IsRefusedDocumentFile(file)) {
        ErrorBox("DocFrame.ShellExec: " + file.string());
        return;
    }
    QAction* chosen = nullptr;
    for (QAction* a : pumOpenWith->actions())
        if (!command.empty() ? OpenWithCommand(*a) == command : a == pumOpenWith->defaultAction()) chosen = a;
    if (!chosen || !StartOpenWith(*chosen, file.string()))
        AskUser(LangFormat("MC_SHELLEXECERROR", {command + " " + file.string()}), LangConst("MT_ERROR"),
                MB_ICONERROR, "Windows error " + std::to_string(ENOENT));
}

void TfrmDocFrame::RebuildOpenWith() {
    pumOpenWith->clear();
    if (!OpenWithHint.empty()) acOpenWith->setToolTip(QString::fromStdString(OpenWithHint));
    try {
        FillOpenWithMenu(Value.Extension, *pumOpenWith);
    } catch (const std::exception&) {
        return;  // nothing offered
    }
    if (OpenWithHint.empty()) OpenWithHint = acOpenWith->toolTip().toStdString();
    const QList<QAction*> entries = pumOpenWith->actions();
    // The first entry's program (its application name) joins the hint.
    acOpenWith->setToolTip(QString::fromStdString(
        OpenWithHintFor(OpenWithHint, entries.isEmpty() ? std::string() : entries.first()->text().toStdString())));
    for (QAction* a : entries) {
        if (a == pumOpenWith->defaultAction()) a->setText(QString::fromStdString(LangConst("STR_SHELL_OPEN", "open")));
        const std::string command = OpenWithCommand(*a);
        connect(a, &QAction::triggered, this, [this, command] { ShellOpen(command); });
    }
    UpdateActions();
}

void TfrmDocFrame::CheckFileChanged() {
    if (Destroying || Showing || ReadOnly_) return;
    if (!InOwnWindow_ && DocFormShowsKey(Value.Key, this)) return;
    if (!Stamp.ChangedIn(FileName())) return;
    ShowDocument();
    SetModified(true);
}

bool TfrmDocFrame::CloseQuery() {
    if (!Modified_ && !edData->isModified()) return true;
    const int answer =
        AskUser(LangConst("MT_RECORDCHANGE"), LangConst("MT_QUESTION"), MB_YESNOCANCEL | MB_ICONQUESTION, {});
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        CloseAfterPost = true;
        Post();
        return false;
    }
    if (Modified_) DeleteList_.push_back(FileName());
    return true;
}
}  // namespace kx
