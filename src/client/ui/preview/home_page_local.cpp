// The local home page: a report template of the program's templates folder
// run into the reports folder when there is no server page.
#include <filesystem>

#include "client/ui/preview/home_page_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_engine.h"
#include "common/text/quoted_pair.h"

namespace kx {

// Tries the desktop's template as a path of its own first, then inside the templates folder, whose
// name must end with a separator. A name found in neither place is returned unchanged, so an
// address can pass through to the browser.
std::string LocalHomePageTemplate(const std::string& desktopTemplate) {
    const std::string folder = ClientFolders().InstallTemplatesFolder;
    std::error_code ec;
    if (!desktopTemplate.empty()) {
        if (std::filesystem::exists(desktopTemplate, ec)) return desktopTemplate;
        if (std::filesystem::exists(folder + desktopTemplate, ec)) return folder + desktopTemplate;
        return desktopTemplate;
    }
    // With a language id of CZ the file name is BrandelHome_CZ.rpt.
    return folder + "Brandel" + "Home_" + LanguageManager().GetLangID() + ".rpt";
}

const std::vector<std::string>& HomePageMenuActions() {
    static const std::vector<std::string> actions = {
        "acObjects", "acSearch",    "acFilters",  "acSelections", "acTimeSheet",    "acBookmarks",
        "acClasses", "acReports",   "acRecycleBin", "acSecurity", "acEditHomePage"};
    return actions;
}

std::string RunLocalHomePage(const std::string& templateFile, const std::string& params, std::string& error) {
    error.clear();
    if (std::filesystem::path(templateFile).extension() != ".rpt") return templateFile;
    std::string mainFile;
    const std::string folder = ClientFolders().ReportsFolder;
    std::filesystem::create_directories(folder);
    RunReportTemplateFile(templateFile, folder, QuotedPair("location=" + templateFile) + "," + params, mainFile,
                          error);
    std::error_code ec;
    // A main file that was named but not written counts as a failure.
    if (!mainFile.empty() && !std::filesystem::is_regular_file(mainFile, ec)) mainFile.clear();
    if (mainFile.empty() && error.empty()) error = "Template not found.";
    return mainFile;
}

}  // namespace kx
