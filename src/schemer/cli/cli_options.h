#pragma once
// Command line of the schemer program:
//   schemer [--schema DIR|FILE] [--user NAME] [--password TEXT] [--use DATA|SMP|TEST]
//           [--log DIR] [--wait SECONDS] [--verbose] [--solution DIR]... [--dbs FILE]... DATABASE
//   schemer --wizard | --dbs-wizard | --list FILE  [--schema DIR] [--log DIR] [--dbs FILE]...
#include <string>
#include <vector>

namespace kx::schemer::cli {

struct TCliOptions {
    std::string schemaFolder;  // folder or description file; empty: the folder installed with the program
    std::string user;          // empty: ISC_USER, else SYSDBA
    std::string password;      // empty: ISC_PASSWORD, else the library's setting
    bool passwordGiven = false;
    std::string use;           // empty: keep the database's use (DATA for a new one)
    std::string logFolder;     // empty: the current folder
    bool verbose = false;
    int waitSeconds = 60;  // for other programs to let an existing database go
    bool help = false;
    std::vector<std::string> solutions;  // package folders (SOL_<n>.xml), installed after the schema
    std::vector<std::string> templates;  // setup scripts: update-script mode, no schema step
    std::string database;
    // The library's windows instead of a direct run: "wizard" (install),
    // "dbs-wizard" (update scripts) or "list" (unattended, listFile's lines).
    std::string window;
    std::string listFile;
};

// Raises std::invalid_argument with a message for a bad command line.
TCliOptions ParseCliOptions(const std::vector<std::string>& args);
const char* UsageText();

// A path without a host part becomes absolute; host:path stays as it is.
std::string NormalizeDatabaseName(const std::string& database);
// <program folder>/../data/schema/
std::string DefaultSchemaFolder(const std::string& programFile);

}  // namespace kx::schemer::cli
