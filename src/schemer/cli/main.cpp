// schemer: creates a database from the schema description or upgrades it to
// the description's version, through the setup library's runner.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>

#include "cli_options.h"
#include "setup_windows.h"
#include "common/text/program_locale.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/protocol/server_db_list.h"
#include "schemer/installer_log.h"
#include "schemer/module_paths.h"
#include "schemer/setup_params.h"
#include "schemer/setup_runner.h"
#include "schemer/setup_settings.h"

namespace {

constexpr int kExitUsage = 64;
constexpr int kExitInternal = 70;

// A variable that is set but empty counts as not set.
std::string EnvOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Packages share one base folder (their parent); each holds SOL_<n>.xml.
void AddSolutions(kx::schemer::TSchemer_Conf& conf, const std::vector<std::string>& packages) {
    namespace fs = std::filesystem;
    for (const auto& package : packages) {
        const fs::path folder = fs::absolute(package).lexically_normal();
        // A trailing slash leaves an empty file name: "/p/a/" is turned into "/p/a", whose parent
        // "/p" is the base. Without this the base would be the package itself.
        const fs::path dir = folder.filename().empty() ? folder.parent_path() : folder;
        const std::string base = kx::schemer::IncludeTrailingSeparator(dir.parent_path().string());
        // The first package sets the base, as conf holds a single one: after "/p/a", "/q/b" is
        // refused.
        if (conf.solutionsBaseFolder.empty()) conf.solutionsBaseFolder = base;
        if (base != conf.solutionsBaseFolder)
            throw std::invalid_argument("solution packages must share one parent folder: " + package);
        std::vector<std::string> found;
        // The scan adds what it finds to conf.solutions; an unchanged count means that nothing was
        // found for this package.
        const size_t before = conf.solutions.size();
        kx::schemer::ScanSolutionFolders(base, {dir.string()}, conf.solutions, found);
        if (conf.solutions.size() == before) throw std::invalid_argument("no SOL_<n>.xml in " + package);
    }
}

// Fills the gaps of the command line from the environment and the defaults. A bad solution package
// raises std::invalid_argument, which main turns into the exit status of a bad command line.
kx::schemer::TSchemer_Conf MakeConf(const kx::schemer::cli::TCliOptions& o) {
    using namespace kx::schemer;
    TSchemer_Conf conf;
    TSetupDBParams db;
    db.use = o.use;
    db.database = cli::NormalizeDatabaseName(o.database);
    db.user = !o.user.empty() ? o.user : EnvOr("ISC_USER", "SYSDBA");
    // Asks passwordGiven, not whether the text is empty, so that an empty --password still
    // overrides ISC_PASSWORD.
    db.password = o.passwordGiven ? o.password : EnvOr("ISC_PASSWORD", PresetAdminPassword());
    conf.databases.push_back(db);
    conf.current = db;
    conf.targetUse = o.use;
    conf.schemaFolder = IncludeTrailingSeparator(
        !o.schemaFolder.empty() ? o.schemaFolder : cli::DefaultSchemaFolder(ProgramFileName()));
    conf.schemaFileName = kSchemaFileName;
    // --schema may also name the description file itself (another generation's).
    if (std::filesystem::is_regular_file(o.schemaFolder)) {
        // "/old/S.xml" gives the folder "/old/" and the file "S.xml", replacing the values set
        // above. An empty option is no regular file, so the default folder stays.
        std::filesystem::path file(o.schemaFolder);
        conf.schemaFolder = IncludeTrailingSeparator(file.parent_path().string());
        conf.schemaFileName = file.filename().string();
    }
    conf.logFolder = IncludeTrailingSeparator(!o.logFolder.empty() ? o.logFolder : ".");
    conf.heldWait = std::chrono::seconds(o.waitSeconds);
    if (!o.templates.empty()) {
        conf.updateMode = true;
        // Scripts run without the schema step; the folder stays set only if it was named on the
        // command line.
        if (o.schemaFolder.empty()) conf.schemaFolder.clear();
        for (const auto& t : o.templates) conf.templates.push_back(std::filesystem::absolute(t).string());
    }
    AddSolutions(conf, o.solutions);
    return conf;
}

// The library's windows on the program folder's server list.
int RunWindow(const kx::schemer::cli::TCliOptions& o) {
    using namespace kx::schemer;
    // The strings are kept in locals to the end of the function, because the windows get bare
    // pointers to them.
    const std::string schema =
        IncludeTrailingSeparator(!o.schemaFolder.empty() ? o.schemaFolder : cli::DefaultSchemaFolder(ProgramFileName()));
    const std::string logFolder = IncludeTrailingSeparator(std::filesystem::absolute(o.logFolder.empty() ? "." : o.logFolder).string());
    const std::string connList = kx::GetServerDbListFileName();
    const std::string server = kx::GetModuleFolder();
    std::string templates;
    // One script per line, the last one ended by a line break too; no scripts give an empty text.
    for (const auto& t : o.templates) templates += std::filesystem::absolute(t).string() + "\r\n";
    const cli::TSetupWindows windows = cli::LoadSetupWindows();
    if (o.window == "wizard") return windows.DbSetup(nullptr, connList.c_str(), server.c_str(), logFolder.c_str(), schema.c_str(), 0);
    if (o.window == "dbs-wizard")
        return windows.DbsSetup(nullptr, connList.c_str(), server.c_str(), logFolder.c_str(), "", templates.c_str());
    // What is left is "list", as the option parser sets no fourth value. Here the entry point
    // answers true or false, which becomes exit status 0 or 1.
    std::string lines;
    if (!kx::LoadFileToString(lines, o.listFile)) throw std::invalid_argument("cannot read " + o.listFile);
    return windows.InsSetup(0, server.c_str(), logFolder.c_str(), schema.c_str(), logFolder.c_str(), "", lines.c_str()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace kx::schemer;
    kx::SetUpProgramLocale();
    cli::TCliOptions options;
    try {
        options = cli::ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "schemer: " << e.what() << "\n" << cli::UsageText();
        return kExitUsage;
    }
    if (options.help) {
        std::cout << cli::UsageText();
        return 0;
    }
    if (!options.window.empty()) {
        try {
            return RunWindow(options);
        } catch (const std::exception& e) {
            std::cerr << "schemer: " << e.what() << "\n";
            return kExitUsage;
        }
    }
    TSchemer_Conf conf;
    try {
        // Kept apart from the run below, so that a bad argument found here exits with 64 and an
        // exception in the setup itself with 70.
        conf = MakeConf(options);
    } catch (const std::invalid_argument& e) {
        std::cerr << "schemer: " << e.what() << "\n";
        return kExitUsage;
    }
    try {
        TQV_Logger log;
        std::string logFile;
        TProgressCallback progress;
        // Without --verbose the callback stays empty. std::endl flushes, so a step shows up while
        // the run goes on.
        if (options.verbose)
            progress = [](int32_t, const std::string& text) { std::cout << "  " << text << std::endl; };
        int32_t result = RunSetupSteps(conf, log, logFile, progress);
        std::cout << "result: " << result << "\n" << "log: " << logFile << std::endl;
        if (result != srOk) std::cerr << "Chyba zpracování:\n" << LastMessageText(log) << std::endl;
        // A POSIX exit status keeps the low 8 bits; the line printed above has the whole number.
        return result;
    } catch (const std::exception& e) {
        std::cerr << "schemer: " << e.what() << std::endl;
        return kExitInternal;
    }
}
