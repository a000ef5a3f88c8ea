/*
 * Parses multi-line parameter texts into the solution and database lists of TSchemer_Conf and
 * checks whether the settings allow a run. Both list setters go through SplitLines and replace the
 * previous list as a whole. CheckSettings belongs after them and after the folder fields are
 * filled, since it reads them, logs the problems it finds and derives sampleData from targetUse.
 */
#include "schemer/setup_params.h"

#include <filesystem>

#include "schemer/conn_line.h"
#include "schemer/installer_log.h"

namespace kx::schemer {

namespace fs = std::filesystem;

std::string IncludeTrailingSeparator(const std::string& folder) {
    // Empty stays empty: a "/" put after it would turn "no folder" into the root folder.
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    // Empty lines inside the text are kept: "a\r\n\nb\n" gives "a", "" and "b", and the loop ends
    // because from has then reached the end of the text.
    while (from < text.size()) {
        size_t nl = text.find('\n', from);
        size_t end = nl == std::string::npos ? text.size() : nl;
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        from = nl + 1;
    }
    return lines;
}

bool IsSampleUse(const std::string& use) { return use == "SMP" || use == "TEST"; }

TSchemer_Conf::TSchemer_Conf()
    : supportedVersions{"4.0.0.0", "4.0.0.1", "4.0.0.2", "4.0.0.3", "4.0.0.4", "4.0.0.5", "4.0.0.6"} {}

bool TSchemer_Conf::SelectSolution(int32_t number) {
    const std::string name = std::to_string(number);
    for (const auto& [key, folder] : solutions) {
        // Keys are compared as text, so 12 finds "12" but not "012". The first match wins, and
        // without a match the earlier selection stays.
        if (key != name) continue;
        selectedSolution = number;
        solutionFolder = IncludeTrailingSeparator(folder);
        return true;
    }
    return false;
}

void TSchemer_Conf::SetSolutionList(const std::string& text) {
    solutions.clear();
    for (const auto& line : SplitLines(text)) {
        // Only the first '=' separates: "12=a=b" gives the key "12" and the folder "a=b".
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            solutions.emplace_back(line, "");
        else
            solutions.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    }
}

bool TSchemer_Conf::SetDatabaseList(const std::string& text) {
    std::vector<std::string> lines = SplitLines(text);
    // The list gets its full length first. When a line cannot be parsed, the entries before it are
    // filled and the rest stay empty, so a caller must not use the list after false.
    databases.assign(lines.size(), TSetupDBParams{});
    for (size_t i = 0; i < lines.size(); ++i) {
        TConnectionLine p;
        if (!ParseConnectionLine(lines[i], p)) return false;
        databases[i] = TSetupDBParams{p.use, p.alias, ComposeDatabaseName(p.server, p.port, p.database),
                                      p.user, p.password};
    }
    return true;
}

namespace {

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

bool TSchemer_Conf::CheckSettings(TQV_Logger& log) {
    bool ok = true;
    auto fail = [&](const char* text) {
        log.LogLevel(TLogMsgType::ERROR, text);
        ok = false;
    };
    log.BeginBlock("Kontrola parametrů");
    if (databases.empty()) {
        fail("Není nastavena databáze.");
    } else {
        for (const auto& db : databases) {
            log.LogLevel(TLogMsgType::DESC, db.user + "@" + db.database);
            if (db.database.empty()) fail("Není nastavena databáze.");
            if (db.user.empty()) fail("Není nastaveno jméno uživatele.");
            if (db.password.empty()) fail("Není nastaveno heslo uživatele.");
        }
    }
    if (ok) {
        log.LogLevel(TLogMsgType::DESC, "dirLogs=" + logFolder);
        if (logFolder.empty())
            fail("Není nastaven adresář pro uložení zpráv (logů).");
        else if (!FolderExists(logFolder))
            fail("Neexistuje adresář pro uložení zpráv (logů).");
    }
    // An update run without a schema folder skips this part, just as TSetupRun::Steps then skips
    // the schema. Missing database values do not skip it, so one pass can report both kinds of
    // problem.
    if (FolderExists(logFolder) && (!updateMode || !schemaFolder.empty())) {
        log.LogLevel(TLogMsgType::DESC, "dirDbScript=" + schemaFolder);
        if (schemaFolder.empty())
            fail("Není nastaven zdrojový adresář se skriptem schématu.");
        else if (!FolderExists(schemaFolder))
            fail("Neexistuje adresář se skriptem schématu.");
        else if (!FolderExists(schemaFolder + "procedures/"))
            fail("Neexistuje adresář s procedurami.");
        else if (!FolderExists(schemaFolder + "triggers/"))
            fail("Neexistuje adresář s triggery.");
        if (schemaFileName.empty()) {
            fail("Není nastaven skript schématu.");
        } else if (!FileExists(schemaFolder + schemaFileName)) {
            log.LogLevel(TLogMsgType::ERROR,
                         "Neexistuje skript schématu (" + schemaFolder + schemaFileName + ").");
            ok = false;
        }
    }
    if (ok) {
        sampleData = IsSampleUse(targetUse);
        if (targetUse == "SMP") askOnUseChange = true;
        log.LogLevel(TLogMsgType::DESC, "dirSOLs=" + solutionsBaseFolder);
        if (!solutionsBaseFolder.empty() && !FolderExists(solutionsBaseFolder))
            fail("Neexistuje adresář definic řešení.");
    }
    log.EndBlock();
    return ok;
}

}  // namespace kx::schemer
