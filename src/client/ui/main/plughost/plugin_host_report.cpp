// Built apart from the other files of the library: the report engine's run
// states share their names with the requesters' states.
#include <filesystem>

#include "client/ui/main/plughost/plugin_host_requests.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/templates/reports/report_engine.h"
#include "common/text/quoted_pair.h"
#include "common/text/text_case.h"

namespace kx {

std::string RunPlugInReport(const std::string& reportTemplate, const std::string& reportData,
                            const std::string& location) {
    try {
        std::string file, errorText;
        RunReportTemplateStream(reportTemplate, ClientFolders().ReportsFolder, QuotedPair("location=" + location), file,
                                errorText);
        if (file.empty()) return {};
        std::filesystem::path path(file);
        if (AsciiLowerCase(path.extension().string()) != ".htm") file = path.replace_extension(".xml").string();
        return SaveStreamToFile(reportData, file) ? file : std::string();
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace kx
