/*
 * Turns plain string parameters into setup settings, shows the matching window and returns its
 * result. The two wizard entries fill a model and share RunWizard, while the list setup fills a
 * configuration directly and uses the progress window. Each call blocks until its window is
 * closed, and each needs a usable widget host before a window may be built.
 */
#include "schemer/ui/setup_wizard_run.h"

#include <filesystem>

#include "schemer/setup_params.h"
#include "schemer/ui/install_progress.h"
#include "schemer/ui/setup_wizard.h"
#include "schemer/ui/widget_host.h"

namespace kx::schemer {
namespace {

// "<base>/<a>/<b>/": the base folder and "a/b/" (the two last names).
void SplitSolutionFolder(const std::string& folder, std::string& base, std::string& last) {
    // The separator is added first so that parent_path() strips just that and not the last name.
    // "/srv/sol/firm/app" gives the path "/srv/sol/firm/app" and the parent "/srv/sol/firm", hence
    // last "firm/app/" and base "/srv/sol/".
    const std::filesystem::path path = std::filesystem::path(IncludeTrailingSeparator(folder)).parent_path();
    const std::filesystem::path parent = path.parent_path();
    last = IncludeTrailingSeparator(parent.filename().string()) + IncludeTrailingSeparator(path.filename().string());
    base = IncludeTrailingSeparator(parent.parent_path().string());
}

int32_t RunWizard(std::unique_ptr<TSetupWizardModel> model, bool install, const std::string& connListFile) {
    // Declared before the window so that it is destroyed after it; widgets must not outlive a
    // QApplication made here.
    const TWidgetHost host;
    if (!host.Ok()) return -1;
    model->LoadConnList(connListFile);
    TfrmSchemer window(std::move(model), install);
    window.exec();
    // The model was moved into the window, so the result has to be read through it while the
    // window still exists.
    return window.Model().result;
}

}  // namespace

int32_t RunInstallWizard(const std::string& connListFile, const std::string& serverFolder,
                         const std::string& solutionFolder, const std::string& schemaFolder) {
    auto model = std::make_unique<TSetupWizardModel>(true);
    TSchemer_Conf& conf = model->conf;
    conf.serverFolder = serverFolder;
    conf.logFolder = IncludeTrailingSeparator(solutionFolder);
    // One folder argument serves twice: whole as the log folder, and split into the base and the
    // solution's two-level name.
    SplitSolutionFolder(solutionFolder, conf.solutionsBaseFolder, conf.solutionFolder);
    conf.schemaFolder = schemaFolder;
    return RunWizard(std::move(model), true, connListFile);
}

int32_t RunUpdateWizard(const std::string& connListFile, const std::string& serverFolder, const std::string& logFolder,
                        const std::string& solutions, const std::string& templates) {
    auto model = std::make_unique<TSetupWizardModel>(false);
    TSchemer_Conf& conf = model->conf;
    conf.serverFolder = serverFolder;
    conf.logFolder = IncludeTrailingSeparator(logFolder);
    conf.SetSolutionList(solutions);
    for (const std::string& t : SplitLines(templates)) conf.templates.push_back(t);
    return RunWizard(std::move(model), false, connListFile);
}

bool RunListSetup(const std::string& serverFolder, const std::string& solutionsBaseFolder,
                  const std::string& schemaFolder, const std::string& logFolder, const std::string& solutions,
                  const std::string& databases) {
    const TWidgetHost host;
    if (!host.Ok()) return false;
    TSchemer_Conf conf;
    conf.schemaFileName = kSchemaFileName;
    conf.serverFolder = IncludeTrailingSeparator(serverFolder);
    conf.schemaFolder = schemaFolder;
    conf.solutionsBaseFolder = IncludeTrailingSeparator(solutionsBaseFolder);
    conf.logFolder = IncludeTrailingSeparator(logFolder);
    conf.SetDatabaseList(databases);  // a bad line fails the settings check of the run
    conf.SetSolutionList(solutions);
    TfrmProgress window(std::move(conf));
    window.exec();
    // The window accepts itself after failures as well, so the value of exec() says nothing about
    // success and the outcome is asked instead.
    return window.Outcome().allOk;
}

}  // namespace kx::schemer
