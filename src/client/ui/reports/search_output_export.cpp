/*
 * Writes a search window's result list as a report page or as a data file. The installed hook
 * receives the window and the requested output, and either asks for a file name and exports, or
 * writes a page and passes it on for display. An export walks the tree into a dataset document,
 * whose format on disk then follows the file extension. Failures travel as exceptions up to the
 * hook, which shows them.
 */
#include "client/ui/reports/search_output_export.h"

#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>

#include <algorithm>

#include "client/core/exports/xml_export.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "client/ui/reports/list_report.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "client/ui/reports/tree_grid_export.h"
#include "client/ui/search/search_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// Keeps the leading dot, so "List.CSV" gives ".csv". The lambda takes unsigned char because
// tolower is undefined for negative char values.
std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension;
}

void ShowExportError(const std::exception& error) {
    MsgBox(LangConst("MT_COMMONERROR", "Chyba"), LangConst("MT_ERROR", "Chyba"), MB_OK | MB_ICONERROR, error.what());
}

void ReportSearchList(TfrmSearch4& window) {
    std::filesystem::path file = WriteSearchReport(window, ClientFolders().ReportsFolder);
    // Until a reports window takes the page, the system's browser shows it.
    if (window.OnDataReport)
        window.OnDataReport(file.string(), window.GetConnection());
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(file.string())));
}

// An empty name means the user cancelled. The format follows the extension of the returned name,
// not the filter picked in the dialog.
void AskAndExportSearchList(TfrmSearch4& window) {
    QString name = QFileDialog::getSaveFileName(&window, {}, {}, "XML (*.xml);;CSV (*.csv);;DBF (*.dbf)");
    if (name.isEmpty()) return;
    ExportSearchList(window, name.toStdString());
}

}  // namespace

// An unknown or missing extension falls through to XML; columns affects the text export only.
void SaveExportDocument(const XmlDocument& doc, const std::filesystem::path& file, const std::string& columns) {
    std::string extension = LowerExtension(file);
    if (extension == ".csv")
        ExportDatasetToText(doc, file, columns);
    else if (extension == ".dbf")
        ExportDatasetToDbf(doc, file);
    else
        SaveXMLDocumentToFile(doc, file, true);
}

void ExportSearchList(TfrmSearch4& window, const std::filesystem::path& file) {
    TTreeWalk walk;
    // A first walk counts the selected rows. A single one is treated as the cursor position, so
    // zero or one selected row exports the whole list, while two or more export just those.
    walk.SelectedOnly = WalkExportNodes(window.vstList, {.SelectedOnly = true}).size() > 1;
    // The object sits inside the window's TSearchRow, so the walk's default reading of node data
    // would not fit. Nodes without a row return null and are left out.
    walk.ObjectOf = [&window](PVirtualNode node) -> const TObjectData* {
        TSearchRow* row = window.RowData(node);
        return row ? &row->Data : nullptr;
    };
    SaveExportDocument(ExportTreeToDatasetXML(window.vstList, walk, "", false, false), file);
}

std::filesystem::path WriteSearchReport(TfrmSearch4& window, const std::filesystem::path& folder) {
    TListReport report;
    report.Title = window.windowTitle().toStdString();
    report.Subtitle = ConnectionDisplayName(window.GetConnection(), LangConst("STR_LOCALHOSTALIAS", "localhost"));
    report.TitleImage = "Search32.ico";
    report.SpecialImage = "DBOpened16.ico";
    report.Folder = folder.string();
    // Must stay alive until WriteListReport returns, because the report keeps a pointer to it and
    // the callback a reference. Without an open database it is empty, and every image index then
    // becomes -1.
    const std::vector<QIcon> icons =
        window.OpenDatabase ? PictureIcons(window.OpenDatabase->GetSmallImages()) : std::vector<QIcon>{};
    report.Images = &icons;
    // Gives -1, no image, for columns after the first, nodes without a row and indexes outside the
    // icon list: with 10 icons, 9 is accepted and 10 is not.
    report.OnGetImageIndex = [&window, &icons](TVirtualStringTree*, PVirtualNode node, int column) {
        const TSearchRow* row = column <= 0 ? window.RowData(node) : nullptr;
        return row && row->Data.ImageIndex >= 0 && size_t(row->Data.ImageIndex) < icons.size() ? row->Data.ImageIndex
                                                                                                : -1;
    };
    std::string error;
    const std::string file = WriteListReport(window.vstList, report, error);
    // The writer reports failure by an empty name and a message; throwing hands that message to
    // the hook's error box.
    if (file.empty()) throw EKxError(error);
    return file;
}

void InstallSearchOutputExport() {
    // Exceptions are caught inside the hook so that they do not escape into the search window that
    // called it.
    SetSearchOutputHook([](TfrmSearch4& window, TSearchOutput what) {
        try {
            if (what == TSearchOutput::Export)
                AskAndExportSearchList(window);
            else
                ReportSearchList(window);
        } catch (const std::exception& error) {
            ShowExportError(error);
        }
    });
}

}  // namespace kx
