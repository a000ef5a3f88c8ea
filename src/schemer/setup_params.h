#pragma once
// Setup parameters: everything one setup run needs (mode, databases,
// folders, solution and template lists, supported versions) and the use and
// version values the runner reads and writes while it works.
#include <cstdint>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace kx::schemer {

class TQV_Logger;

// One database to set up.
struct TSetupDBParams {
    std::string use;       // "DATA", "SMP", "TEST" or empty
    std::string alias;
    std::string database;  // SERVER[/PORT]:PATH, or a path for the embedded engine
    std::string user;
    std::string password;  // plain; never logged
};

// Name of the schema description the creators set.
inline constexpr const char* kSchemaFileName = "SCHEMA_4_0.xml";

// Folder texts end with this separator where the parameters say "with a
// trailing separator".
std::string IncludeTrailingSeparator(const std::string& folder);

class TSchemer_Conf {
public:
    TSchemer_Conf();

    bool updateMode = false;
    std::vector<std::string> supportedVersions;
    std::vector<std::pair<std::string, std::string>> solutions;  // number = folder
    std::vector<std::string> templates;
    int32_t selectedSolution = -1;
    bool askOnUseChange = true;
    TSetupDBParams current;
    std::vector<TSetupDBParams> databases;
    std::string serverFolder;
    std::string logFolder;
    std::string schemaFolder;         // used unchanged: must end with '/'
    std::string solutionsBaseFolder;
    std::string solutionFolder;
    std::string schemaFileName;
    std::string importKind;
    bool userRecordsFound = false;
    bool sampleData = false;
    std::string targetUse;
    std::string currentUse;
    std::string currentVersion;
    // How long a run waits for other programs to let an existing database go.
    std::chrono::seconds heldWait{60};

    bool SelectSolution(int32_t number);
    void SetSolutionList(const std::string& text);
    bool SetDatabaseList(const std::string& text);
    bool CheckSettings(TQV_Logger& log);
};

// Sample data come with the uses "SMP" and "TEST".
bool IsSampleUse(const std::string& use);

// Splits a text into lines at LF, dropping a CR before it; a last empty line
// (the text ended with a line break) is not a line.
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace kx::schemer
