/*
 * Runs a report template into the reports folder, creating that folder first, and hands back the
 * path of the page to show.
 */
#include "client/ui/admin/classes/database_preview_run.h"

#include <filesystem>

#include "common/files/folders.h"
#include "common/templates/reports/report_engine.h"

namespace kx {

void RunDatabasePreview(const std::string& templateFile, const std::string& params, std::string& mainFile,
                        std::string& error) {
    const std::string folder = ClientFolders().ReportsFolder;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    error.clear();
    RunReportTemplateFile(templateFile, folder, params, mainFile, error);
    // A path that names no regular file is emptied, so callers can test mainFile alone.
    if (!mainFile.empty() && !std::filesystem::is_regular_file(mainFile, ec)) mainFile.clear();
}

}  // namespace kx
