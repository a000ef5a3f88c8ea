#pragma once
// What the setup wizard window works on, without its widgets: the setup
// parameters and the installer log, the databases registered in the
// server's conn_srv.xml, the alias proposed for a database typed directly,
// the test of a choice (nothing written), the run, and the registration of
// a newly set-up database in conn_srv.xml.
#include <cstdint>
#include <string>
#include <vector>

#include "schemer/installer_log.h"
#include "schemer/progress.h"
#include "schemer/setup_params.h"

namespace kx::schemer {

// The most characters of a password's stored form in conn_srv.xml.
inline constexpr size_t kMaxStoredPasswordLength = 50;

struct TRegisteredDatabase {
    std::string alias;
    std::string name;  // lower case
};

// What a test found, for the window's message.
struct TWizardTestOutcome {
    int32_t result = -1;
    std::string message;     // the box text
    bool warning = false;    // a failure: a warning box, else information
    bool useChosen = false;  // the test chose the use (a new database)
};

class TSetupWizardModel {
public:
    // install: dbSetup; else dbsSetup (update scripts).
    explicit TSetupWizardModel(bool install);

    TSchemer_Conf conf;
    TQV_Logger log;
    int32_t result = -1;
    std::string lastLogFile;

    // Reads the localhost databases of the file; a file that cannot be read
    // leaves the list empty and nothing will be registered.
    void LoadConnList(const std::string& fileName);
    const std::vector<TRegisteredDatabase>& Registered() const { return registered_; }
    bool ListLoaded() const { return listLoaded_; }

    // A database typed or picked: its registered alias, else one of its own.
    void SetDirectDatabase(const std::string& database);
    // An entry of the list (-1: none).
    void SelectRegistered(int index);
    // The file name without folder and extension in upper case, numbered
    // "_1", "_2", ... while a registered entry has that alias.
    std::string ProposedAlias(const std::string& database) const;
    bool IsRegisteredAlias(const std::string& alias) const;

    // The use by the list position of the window (0 DATA, 1 SMP, 2 TEST, 3 other).
    void SetUseIndex(int index);

    // Tests the choice without writing anything.
    TWizardTestOutcome Test(const TProgressCallback& progress);
    // Runs the setup; a success registers the database. The text for the
    // progress label.
    int32_t Run(const TProgressCallback& progress, std::string& report);
    // Adds the current database to conn_srv.xml unless its name or alias is
    // registered already. False with errorText when it could not.
    bool Register(std::string& errorText);

private:
    std::string connListFile_;
    std::vector<TRegisteredDatabase> registered_;
    bool listLoaded_ = false;
};

// "Ostrá", "Příkladová", "Testovací", "Ostatní" by the position of a use.
int UseIndex(const std::string& use);

}  // namespace kx::schemer
