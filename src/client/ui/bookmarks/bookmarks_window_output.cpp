// The bookmarks window's reminder, Outlook, report, print and export
// actions.
#include <QAction>
#include <QApplication>
#include <QTabBar>
#include <QToolButton>

#include <filesystem>

#include "client/core/outlook/outlook_setting.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/session/open_databases.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/bookmarks/bookmarks_window.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reports/list_export_dialog.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/reports/search_output_export.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "client/ui/templates/report_template_print.h"
#include "common/files/file_formats.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

void ShowBookmarksExportError(const std::string& detail) {
    MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, detail);
}

}  // namespace

void TfrmBookmarks::ConnectOutputActions() {
    connect(acReminder, &QAction::triggered, this, [this] { NewReminder(); });
    connect(acOutlookSync, &QAction::triggered, this, [this] { OutlookSync(); });
    connect(acDataToReport, &QAction::triggered, this, [this] { DataToReport(); });
    connect(acPrint, &QAction::triggered, this, [this] { PrintVisible(); });
    connect(acExport, &QAction::triggered, this, [this] {
        std::string file = RemoveInvalidFileNameChars(TitleText());
        if (AskExportFile && AskExportFile(file)) ExportToFile(file);
    });
    SelectTemplate = SelectListReportTemplate;
    AskExportFile = [this](std::string& file) {
        return AskListExportFile(this, acExport->text().remove('&').toStdString(), file);
    };
}

void TfrmBookmarks::NewReminder() {
    const TObjectData* record = NodeRecord(vstList->FocusedNode());
    if (!record || !Idle() || !OnReminder) return;
    OnReminder(Connection, *record, QDate::currentDate(), TrimWhiteSpace(record->ClassName + " " + record->Name));
}

void TfrmBookmarks::OutlookSync() {
    std::vector<TRPL_KEY> keys, classKeys;
    for (PVirtualNode node : vstList->SelectedNodes())
        if (const TObjectData* record = NodeRecord(node)) {
            keys.push_back(record->Key);
            classKeys.push_back(record->ClassKey);
        }
    if (!keys.empty()) ShowOutlookSync(Connection, keys, classKeys, QRect());
}

void TfrmBookmarks::ListPopup() {
    printOrigin_ = nullptr;
    if (!OutlookAvailable) return;
    acOutlookSync->setVisible(false);
    const TOutlSyncSetting* setting = OpenDatabase ? OpenDatabase->OutlookSetting.get() : nullptr;
    if (!setting) return;
    for (PVirtualNode node : vstList->SelectedNodes())
        if (const TObjectData* record = NodeRecord(node); record && setting->HasSyncClass(record->ClassKey)) {
            acOutlookSync->setVisible(true);
            return;
        }
}

std::string TfrmBookmarks::ReportTitle() const {
    std::string title = TitleText();
    if (tsCathegory->isVisible() && tsCathegory->currentIndex() >= 0)
        title += " - " + tsCathegory->tabText(tsCathegory->currentIndex()).toStdString();
    return title;
}

std::string TfrmBookmarks::DataToReport() {
    if (!Connection || VisibleCount() == 0) return {};
    TListReport report;
    report.Title = ReportTitle();
    report.Subtitle = ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "místní"));
    report.TitleImage = "Bookmark332.ico";
    report.SpecialImage = "DBOpened16.ico";
    // Only the shown category's bookmarks.
    report.VisibleOnly = true;
    report.Images = &icons_;
    report.OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode node, int column) {
        // An icon the session does not hold is left out rather than failing the report.
        const TObjectData* record = NodeRecord(node);
        const bool known = record && record->ImageIndex >= 0 && record->ImageIndex < static_cast<int>(icons_.size());
        return column <= 0 && known ? record->ImageIndex : -1;
    };
    WriteNoteTexts(true);
    std::string error;
    const std::string file = WriteListReport(vstList, report, error);
    WriteNoteTexts(false);
    if (file.empty()) {
        ShowBookmarksExportError(error);
        return {};
    }
    if (OnShowReport) OnShowReport(file, Connection);
    return file;
}

void TfrmBookmarks::PrintVisible() {
    std::vector<TRPL_KEY> keys;
    for (PVirtualNode node : VisibleNodes())
        if (const TObjectData* record = NodeRecord(node)) keys.push_back(record->Key);
    PrintRecordsWithTemplate(*this, Connection, keys, ReportTemplatePickerRect(printOrigin_), SelectTemplate);
}

void TfrmBookmarks::ExportToFile(const std::filesystem::path& file) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TTreeWalk walk;
        walk.SelectedOnly = vstList->SelectedNodes().size() > 1;
        walk.ObjectOf = [this](PVirtualNode node) { return NodeRecord(node); };
        SaveExportDocument(ExportTreeToDatasetXML(vstList, walk, "", false, false), file);
    } catch (const std::exception& error) {
        QApplication::restoreOverrideCursor();
        ShowBookmarksExportError(error.what());
        return;
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace kx
