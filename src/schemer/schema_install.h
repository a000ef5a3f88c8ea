#pragma once
// Installing the schema description into a new database, or applying its
// update steps to an existing one from the database's recorded version on.
#include <string>

#include "schemer/progress.h"
#include "schemer/schema_items.h"

namespace kx::schemer {

class TDbSession;
class TQV_Logger;
class TSchemaDescription;
class TSchemer_Conf;

class TSchemaInstaller {
public:
    // platform: the database's platform name ("Fb", "Fb2", "Fb25", "MsSQL").
    TSchemaInstaller(TDbSession& db, const TSchemaDescription& schema, TSchemer_Conf& conf, TQV_Logger& log,
                     TProgressCallback progress, std::string platform);

    // The whole description into a new database.
    bool FullInstall();
    // The update steps that apply from the current version on.
    bool Upgrade();

    // The passes, open for tests of single sections.
    bool InstallRoles(const XmlNode& roles);
    bool InstallSectionGroups(const XmlNode& section, const std::string& group);
    bool InstallGroupItems(const XmlNode& child, const std::string& group);
    bool InstallProcedures(const XmlNode& procedures, bool header);
    bool InstallUpdateNode(const XmlNode& node, bool tolerant);

    // Statements that failed and were passed over.
    const TInstallFailures& Failures() const { return failures_; }

private:
    bool RoleChild(const XmlNode& child);
    bool UpdateChild(const XmlNode& node, const XmlNode& child, bool tolerant);
    bool Step(const char* block, const std::string& section, const std::string& countMessage, const char* failText,
              const std::function<bool(const XmlNode&)>& pass);
    bool StructureError(const std::string& message);

    TDbSession& db_;
    const TSchemaDescription& schema_;
    TSchemer_Conf& conf_;
    TQV_Logger& log_;
    TProgressCallback progress_;
    std::string platform_;
    TInstallFailures failures_;
    TSchemaItems items_;
};

// Loads the description from the schema folder and runs the upgrade
// (database existed) or the full installation. False when anything failed,
// also a statement that the installation went on past; the log says what.
bool InstallSchema(TDbSession& db, bool existed, const TProgressCallback& progress, TQV_Logger& log,
                   TSchemer_Conf& conf, const std::string& platform);

}  // namespace kx::schemer
