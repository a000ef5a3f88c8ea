// The selections window's copy and paste of objects, and its print and
// export of the list.
#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/options/internal_clipboard.h"
#include "client/core/session/open_databases.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/reports/list_export_dialog.h"
#include "client/ui/reports/search_output_export.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "client/ui/selections/selections_window.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

// The columns a CSV export writes.
constexpr const char* kCsvColumns = ",NAME,RPL_GUID_ID,CLASSES_DB,CLASSES_ID,ICONS_ID,";

// The key of the session's icon whose small picture has the image index; empty when none has.
TRPL_KEY IconKeyAt(const TKartexOpenDatabase* session, int32_t imageIndex) {
    // A negative index means no picture, so it must not be searched for: it could match a header
    // that has none either.
    if (!session || imageIndex < 0) return {};
    // Walks the icons in order and takes the first match, so an image index shared by two icons
    // gives the key of the earlier one.
    const TCachedIconList& icons = session->Icons;
    for (int i = 0; i < icons.GetCount(); ++i)
        if (icons.GetHeader(i).ImageIndex[kIconSmall] == imageIndex) return icons.GetIconDataAt(i).Key;
    return {};
}

}  // namespace

void TfrmSelections4::CreateOutputActions() {
    // Ctrl+C and Ctrl+V only while the list has the focus: the edit fields keep their own.
    acCopy = MakeAction("acCopy", {});
    acPaste = MakeAction("acPaste", {});
    for (QAction* action : {acCopy, acPaste}) {
        // A widget shortcut answers to the focus of the widgets that hold the action, so the
        // action has to leave the window and belong to the list.
        removeAction(action);
        vstObjects->addAction(action);
        action->setShortcutContext(Qt::WidgetShortcut);
    }
    acCopy->setShortcut(QKeySequence::Copy);
    acPaste->setShortcut(QKeySequence::Paste);
    acPrint = MakeAction("acPrint", {});
    acExport = MakeAction("acExport", {});
    connect(acCopy, &QAction::triggered, this, [this] { CopyExecute(); });
    connect(acPaste, &QAction::triggered, this, [this] { PasteExecute(); });
    connect(acPrint, &QAction::triggered, this, [this] { PrintExecute(); });
    connect(acExport, &QAction::triggered, this, [this] { ExportExecute(); });
    pumList->addSeparator();
    for (QAction* action : {acCopy, acPaste, acPrint, acExport}) pumList->addAction(action);
    // The template picker and the file question are held in members and called through them, so
    // either can be replaced without touching PrintExecute or ExportExecute.
    SelectTemplate = SelectListReportTemplate;
    AskExportFile = [this](std::string& file) {
        // The caption serves as the dialog's text, where the ampersand that marks a menu's access
        // key would show as a character: "E&xport..." becomes "Export...".
        return AskListExportFile(this, acExport->text().remove('&').toStdString(), file);
    };
    // The states depend on the focused row and on where the focus is. Both change without any call
    // to this window, hence the two signals.
    connect(vstObjects->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateOutputActions(); });
    connect(qApp, &QApplication::focusChanged, this, [this] { UpdateOutputActions(); });
}

void TfrmSelections4::TranslateOutput() {
    const std::pair<QAction*, std::string> texts[] = {{acCopy, LangConst("SEL_COPY", "Kopírovat")},
                                                      {acPaste, LangConst("SEL_PASTE", "Vložit")},
                                                      {acPrint, LangConst("SEL_PRINT", "Tisk...")},
                                                      {acExport, LangConst("SEL_EXPORT", "Export...")}};
    for (const auto& [action, text] : texts) action->setText(QString::fromStdString(text));
}

void TfrmSelections4::UpdateOutputActions() {
    // The actions do not exist until CreateOutputActions has run.
    if (!acCopy) return;
    // The list is the window's focus child (the window itself need not be active).
    const bool listFocused = Connection && focusWidget() == vstObjects;
    const long focused = FocusedRow();
    // The row test comes first because FocusedRow is negative without a focus and would then index
    // far outside Rows.
    acCopy->setEnabled(listFocused && focused >= 0 && !Rows[size_t(focused)].Data.Key.IsEmpty());
    // Keys of another database would name other objects here.
    acPaste->setEnabled(listFocused && !InternalClipboard().IsEmpty() && InternalClipboard().Source() == OpenDatabase);
    acPrint->setEnabled(Connection && !Rows.Empty());
    // Unlike printing, the export needs no connection: it works from the list as loaded.
    acExport->setEnabled(!Rows.Empty());
}

// A single selected row counts as no choice, since focusing a row selects it as well. With five
// rows, selecting rows 1 and 3 gives those two, while selecting row 3 alone gives 0 to 4, as does
// passing true for all.
std::vector<size_t> TfrmSelections4::TakenRows(bool all) const {
    std::vector<size_t> taken = all ? std::vector<size_t>{} : SelectedRows();
    if (taken.size() >= 2) return taken;
    taken.clear();
    for (size_t i = 0; i < Rows.Count(); ++i) taken.push_back(i);
    return taken;
}

void TfrmSelections4::CopyExecute() {
    // The states are refreshed and then tested, so a direct call obeys the same conditions as the
    // menu and the shortcut.
    UpdateOutputActions();
    if (!acCopy->isEnabled()) return;
    TInternalClipboard& clipboard = InternalClipboard();
    clipboard.Clear();
    // Records the database the keys come from; UpdateOutputActions compares it with the open one
    // before it allows a paste.
    clipboard.SetFilled(OpenDatabase, false);
    // Qt's clipboard takes ownership of the mime data, so it must not be deleted here.
    if (TRecordsMimeData* records = DragRecords()) QApplication::clipboard()->setMimeData(records);
    const bool v3 = GetDbVersion() < 4;
    for (size_t row : SelectedRows()) {
        const TObjectData& data = Rows[row].Data;
        // Names from databases below version 4 are trimmed before they are stored; from version 4
        // on they are copied unchanged.
        clipboard.Add(data.Key, &data.ClassKey, data.ImageIndex, v3 ? TrimWhiteSpace(data.Name) : data.Name);
    }
}

void TfrmSelections4::PasteExecute() {
    UpdateOutputActions();
    if (!acPaste->isEnabled()) return;
    const TInternalClipboard& clipboard = InternalClipboard();
    std::vector<size_t> added;
    for (int i = 0; i < clipboard.GetCount(); ++i) {
        TObjectData data;
        data.Key = clipboard.Key(i);
        data.ClassKey = clipboard.ParentKey(i);
        data.Name = clipboard.Label(i);
        data.ImageIndex = clipboard.Value(i);
        // The internal clipboard carries the image index but no icon key, so the key is looked up
        // among the session's icons and stays empty if none matches.
        data.IconKey = IconKeyAt(OpenDatabase, data.ImageIndex);
        added.push_back(Rows.AddObjectRow(data, true));
    }
    if (added.empty()) return;
    // The list must show the new rows before they can be focused or selected, as both work on its
    // nodes. Each node's Data is the row's index, which is what the loop below looks for in added.
    ShowRows();
    // The last one focused, then every pasted row selected (focusing selects the focused row alone).
    FocusRow(added.back());
    for (PVirtualNode node = vstObjects->GetFirst(); node; node = vstObjects->GetNextSibling(node))
        if (std::find(added.begin(), added.end(), size_t(node->Data)) != added.end()) vstObjects->SetSelected(node, true);
    RowsChanged();
    UpdateStatus(16);
}

void TfrmSelections4::PrintExecute() {
    if (!Connection || Rows.Empty()) return;
    std::vector<TRPL_KEY> keys;
    // With fewer than two rows selected, the whole list is printed.
    for (size_t row : TakenRows(false)) keys.push_back(Rows[row].Data.Key);
    PrintRecordsWithTemplate(*this, Connection, keys, ReportTemplatePickerRect(nullptr), SelectTemplate);
}

void TfrmSelections4::ExportExecute() {
    if (Rows.Empty()) return;
    // The window's title goes in as the suggested name. The question overwrites it with the chosen
    // file, or returns false to give up the export.
    std::string file = TitleText();
    if (AskExportFile && AskExportFile(file)) ExportToFile(file);
}

// The progress display and the wait cursor are both opened before the try block and closed after
// it, so a failed export that was caught and reported still gives them back.
void TfrmSelections4::ExportToFile(const std::filesystem::path& file) {
    TProgressRec* progress = nullptr;
    BeginProgress(progress, acExport->text().remove('&').toStdString(), TProgressState::Process);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TTreeWalk walk;
        // The same threshold as in TakenRows: one selected row exports the full list, two or more
        // export themselves.
        walk.SelectedOnly = SelectedRows().size() > 1;
        walk.ObjectOf = [this](PVirtualNode node) { return NodeRecord(node); };
        SaveExportDocument(ExportTreeToDatasetXML(vstObjects, walk, "", false, false), file, kCsvColumns);
    } catch (const std::exception& error) {
        ErrorBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), error.what());
    }
    QApplication::restoreOverrideCursor();
    EndProgress(progress);
}

}  // namespace kx
