/*
 * Reads the command line of schemer into a TCliOptions, and works out the database name and the
 * default schema folder that go with it. Parsing walks the arguments once and throws
 * std::invalid_argument at the first one it cannot take; rules on combinations are checked after
 * the walk, so they hold in whatever order the options come. No environment variable is read here:
 * an option not given keeps its default, and the caller fills the gap.
 */
#include "cli_options.h"

#include <filesystem>
#include <stdexcept>

#include "common/files/install_layout.h"

namespace kx::schemer::cli {

namespace fs = std::filesystem;

// Written by hand beside ParseCliOptions: an option added there has to be added here too.
const char* UsageText() {
    return "usage: schemer [--schema DIR|FILE] [--user NAME] [--password TEXT] [--use DATA|SMP|TEST]\n"
           "               [--log DIR] [--wait SECONDS] [--verbose] [--solution DIR]... [--dbs FILE]... DATABASE\n"
           "Creates DATABASE (a file for the embedded engine, or host[/port]:path) from the schema\n"
           "description, or upgrades it to the schema's version. Prints the result code and the\n"
           "install log; the exit status is the result code (64: bad command line, 70: internal error).\n"
           "--schema: the folder of SCHEMA_4_0.xml (default: data/schema beside the program's folder)\n"
           "or a description file. --log: the folder of the install log (default: the current one).\n"
           "--use: the database's use (default: kept; DATA for a new database).\n"
           "--solution: a solution package folder (holding SOL_<n>.xml, its parent the base folder of\n"
           "the packages), installed after the schema; may be repeated.\n"
           "--wait: seconds to wait for other programs (the server KxSrv4, clients) to let an existing\n"
           "database go before anything in it is changed (default 60; the run then fails, changing nothing).\n"
           "--dbs: a database setup script run against an existing database instead of the schema\n"
           "step (update-script mode); may be repeated.\n"
           "The password may also come from ISC_PASSWORD, the user from ISC_USER.\n"
           "--wizard, --dbs-wizard: the setup wizard (install or update-script mode) on the\n"
           "conn_srv.xml of the program folder; --list FILE: the unattended setup of the\n"
           "connection lines of FILE.\n";
}

TCliOptions ParseCliOptions(const std::vector<std::string>& args) {
    TCliOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option: "--user --verbose" sets the user to "--verbose".
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) throw std::invalid_argument("missing value after " + a);
            return args[++i];
        };
        if (a == "--schema") {
            o.schemaFolder = value();
        } else if (a == "--user") {
            o.user = value();
        } else if (a == "--password") {
            o.password = value();
            o.passwordGiven = true;
        } else if (a == "--use") {
            o.use = value();
            if (o.use != "DATA" && o.use != "SMP" && o.use != "TEST")
                throw std::invalid_argument("--use takes DATA, SMP or TEST");
        } else if (a == "--log") {
            o.logFolder = value();
        } else if (a == "--solution") {
            o.solutions.push_back(value());
        } else if (a == "--dbs") {
            o.templates.push_back(value());
        } else if (a == "--wizard" || a == "--dbs-wizard") {
            // Cuts the two dashes: "--dbs-wizard" gives "dbs-wizard", the text RunWindow compares
            // with.
            o.window = a.substr(2);
        } else if (a == "--list") {
            o.window = "list";
            o.listFile = value();
        } else if (a == "--wait") {
            const std::string text = value();
            // Digits only, six at most, so std::stoi below cannot overflow: 999999 is the longest
            // wait, and "", "-5" and "1.5" are refused.
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 6)
                throw std::invalid_argument("--wait takes a number of seconds");
            o.waitSeconds = std::stoi(text);
        } else if (a == "--verbose" || a == "-v") {
            o.verbose = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (!a.empty() && a[0] == '-') {
            // A lone "-" ends here too, so a database name cannot begin with a dash.
            throw std::invalid_argument("unknown option " + a);
        } else if (o.database.empty()) {
            o.database = a;
        } else {
            throw std::invalid_argument("only one database can be given");
        }
    }
    if (!o.window.empty() && !o.database.empty())
        throw std::invalid_argument("a database is chosen in the window, not on the command line");
    // --help does without a database, but an error found above is still raised first.
    if (o.database.empty() && o.window.empty() && !o.help) throw std::invalid_argument("no database given");
    if (!o.solutions.empty() && !o.templates.empty())
        throw std::invalid_argument("--solution and --dbs cannot be combined (scripts run without solutions)");
    return o;
}

std::string NormalizeDatabaseName(const std::string& database) {
    // host:path and host/port:path name a server; anything starting with a
    // folder ("/", ".") or without a colon is a file of the embedded engine.
    size_t colon = database.find(':');
    // "srv:/db/a.fdb" has a host; ":a", "./a:b" and "a.fdb" are files. A relative file name with a
    // colon needs "./" in front, or it is taken for a server.
    bool hasHost = colon != std::string::npos && colon > 0 && database[0] != '/' && database[0] != '.';
    if (hasHost) return database;
    // Works on the text and the current folder alone, so a database that does not exist yet can be
    // named.
    return fs::absolute(database).lexically_normal().string();
}

std::string DefaultSchemaFolder(const std::string& programFile) {
    // Data is joined without a separator, so it has to end in one.
    if (const auto layout = InstallLayoutOf(programFile)) return layout->Data + "data/schema/";
    // "/opt/kx/bin/schemer" gives "/opt/kx/data/schema/".
    fs::path folder = fs::path(programFile).parent_path().parent_path() / "data" / "schema";
    return folder.lexically_normal().string() + "/";
}

}  // namespace kx::schemer::cli
