#include "client/ui/reports/search_output_export.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QUrl>
#include <QFile>
#include <QFileDialog>

#include <algorithm>

#include "client/core/exports/xml_export.h"
#include "client/ui/reports/tree_dataset_export.h"
#include "client/ui/reports/tree_grid_export.h"
#include "client/ui/search/search_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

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

void AskAndExportSearchList(TfrmSearch4& window) {
    QString name = QFileDialog::getSaveFileName(&window, {}, {}, "XML (*.xml);;CSV (*.csv);;DBF (*.dbf)");
    if (name.isEmpty()) return;
    ExportSearchList(window, name.toStdString());
}

}  // namespace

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
    walk.SelectedOnly = WalkExportNodes(window.vstList, {.SelectedOnly = true}).size() > 1;
    walk.ObjectOf = [&window](PVirtualNode node) -> const TObjectData* {
        TSearchRow* row = window.RowData(node);
        return row ? &row->Data : nullptr;
    };
    SaveExportDocument(ExportTreeToDatasetXML(window.vstList, walk, "", false, false), file);
}

std::filesystem::path WriteSearchReport(TfrmSearch4& window, const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    std::string stamp = QDateTime::currentDateTime().toString("yyyyMMdd_hhmmsszzz").toStdString();
    std::filesystem::path file = folder / ("Search_" + stamp + ".xml");
    QFile out(QString::fromStdString(file.string()));
    if (!out.open(QIODevice::WriteOnly)) throw EKxError("Cannot write the file " + file.string() + ".");
    TTreeGridExport options;
    options.StyleSheet = (QCoreApplication::applicationDirPath() + "/TreeGrid.xsl").toStdString();
    options.Title = window.windowTitle().toStdString();
    if (!ExportTreeGridToXML(window.vstList, &out, options))
        throw EKxError("The list could not be written to " + file.string() + ".");
    return file;
}

void InstallSearchOutputExport() {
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
