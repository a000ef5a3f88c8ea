/*
 * Sets up a save dialog for exporting a list, runs it and hands the chosen file back to the
 * caller.
 */
#include "client/ui/reports/list_export_dialog.h"

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/main/main_form.h"
#include "common/files/file_formats.h"

namespace kx {
namespace {

constexpr int kXmlFormat = 79, kCsvFormat = 167, kDbfFormat = 168;

std::string ListExportFilter() {
    TFileFormatSet formats;
    for (int index : {kXmlFormat, kCsvFormat, kDbfFormat}) formats.set(static_cast<size_t>(index));
    return GetFileFormatsFilterOfSet(formats, false, TFileFormatSet{}, false);
}

// The static dialog serves only while there is no main window or data module. Either one is shared
// between calls, so title, filter and file name must be set anew each time.
TFileDialog& ListExportDialog() {
    static TFileDialog alone(TFileDialog::fdSave, "xml", true);
    TfrmMain* main = frmMain();
    return main && main->DataModule() ? main->DataModule()->SSD : alone;
}

}  // namespace

bool AskListExportFile(QWidget* parent, const std::string& title, std::string& file) {
    TFileDialog& dialog = ListExportDialog();
    dialog.Title = title;
    dialog.Filter = ListExportFilter();
    dialog.FileName = file;
    const std::string& folder = KartexConf().DefaultSaveDir;
    std::error_code ec;
    // The error code form of is_directory does not throw, so an unreachable folder just leaves the
    // initial folder empty.
    dialog.InitialDir = !folder.empty() && std::filesystem::is_directory(folder, ec) ? folder : std::string();
    if (!dialog.Execute(parent)) return false;
    file = dialog.FileName;
    return true;
}

}  // namespace kx
