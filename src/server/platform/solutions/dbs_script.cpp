// Database setup scripts on the server: the setup runner with the server's
// own duties hooked in (the template's database-version range, task log
// lines, the mail of MAIL_TO steps). The script runs as the session's
// database user on the platform's statement and transaction.
#include <sstream>
#include <string>
#include <vector>

#include "common/protocol/line_protocol.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "server/dbsetup/run_dbs_template.h"
#include "server/platform/platform.h"
#include "server/platform/sql/user_sql_guard.h"

namespace kx {

namespace {

constexpr std::string_view kSmtpNotSetText = "Není nastaveno SMTP v Product.ini.";

// The numbers of a dotted version text ("4.0" gives 4, 0); a part that is
// no number counts as 0.
std::vector<int> VersionParts(const std::string& text) {
    std::vector<int> parts;
    size_t start = 0;
    for (size_t dot = text.find('.'); ; dot = text.find('.', start)) {
        parts.push_back(TryStrToInt32(TrimWhiteSpace(text.substr(start, dot - start))).value_or(0));
        if (dot == std::string::npos) return parts;
        start = dot + 1;
    }
}

// Compares the database version with a bound on the bound's own parts
// only, so that "4.0" stands for every 4.0.x.x.
int CompareOnBound(const std::vector<int>& version, const std::vector<int>& bound) {
    for (size_t i = 0; i < bound.size(); ++i) {
        const int v = i < version.size() ? version[i] : 0;
        if (v != bound[i]) return v < bound[i] ? -1 : 1;
    }
    return 0;
}

// The refusal text, or empty when the range holds the version. Only db_ver:
// that version alone; both: from db_ver to db_ver_to inclusive.
std::string VersionConflict(const TDBSetupTemplate& tpl, const std::string& dbVersion) {
    const std::string from = TrimWhiteSpace(tpl.Root().attr("db_ver"));
    const std::string to = TrimWhiteSpace(tpl.Root().attr("db_ver_to"));
    if (from.empty() && to.empty()) return {};
    const std::vector<int> version = VersionParts(dbVersion);
    const bool inRange = to.empty() ? CompareOnBound(version, VersionParts(from)) == 0
                                    : (from.empty() || CompareOnBound(version, VersionParts(from)) >= 0) &&
                                          CompareOnBound(version, VersionParts(to)) <= 0;
    if (inRange) return {};
    return "Database version conflict. Template is intented for \"" + from + (to.empty() ? "" : " - " + to) +
           "\" version only.";
}

// The hooks of one run; name is the script's name in the task log lines.
void SetRunnerHooks(TRunDBSTemplate& runner, const TPlatform::TDbsScriptHooks& hooks, const std::string& name) {
    const auto status = hooks.Status;
    if (status) {
        runner.Hooks.onStep = [status, name](const TDBSetupStep& step, int recNo) {
            std::string line = "[DBS " + name + "] Zpracování kroku " + step.Node.name() + "-" + step.Caption;
            if (recNo >= 0) line += " recNo: " + std::to_string(recNo);
            status(line);
        };
        runner.Hooks.onCommit = [status, name] { status("[DBS " + name + "] Commit transakce"); };
        runner.Hooks.onRollback = [status, name] { status("[DBS " + name + "] RollBack transakce"); };
        runner.Hooks.onError = [status, name](const std::string& error) { status("[DBS " + name + "] CHYBA " + error); };
    }
    runner.Hooks.checkVersion = VersionConflict;
    const auto mail = hooks.Mail;
    // The step names its recipients (to) and subject (caption); its text is the body.
    runner.Hooks.mailTo = [mail](const TDBSetupTemplate& tpl) -> std::string {
        if (!mail) return std::string(kSmtpNotSetText);
        const TDBSetupStep& step = tpl.Step();
        return mail(TPlatform::TDbsScriptMail{.Recipients = tpl.SubstituteVariables(step.Node.attr("to")),
                                              .Subject = tpl.SubstituteVariables(step.Caption),
                                              .Body = step.Text});
    };
}

std::string VariablesText(const std::vector<std::pair<std::string, std::string>>& variables) {
    StringList items;
    for (const auto& [name, value] : variables) items.push_back(name + "=" + value);
    return JoinCommaQuoted(items);
}

}  // namespace

bool TPlatform::ExecuteDbsScript(const std::string& reference, const std::string& script, bool returnVariables,
                                 std::string& resultText, std::string& errorText, const TDbsScriptHooks& hooks) {
    resultText.clear();
    errorText.clear();
    std::string params = reference;
    if (AsciiLowerCase(params).find("extension=") == std::string::npos)
        params = params.empty() ? "extension=dbs" : "extension=dbs," + params;
    std::string text = TrimWhiteSpace(script);
    if (text.empty()) {
        std::ostringstream stored;
        std::string error, lastUpdate;
        if (!GetTemplate(params, stored, error, lastUpdate)) {
            errorText = "SaveTemplateToStream " + params + " failed: " + error;
            return false;
        }
        text = std::move(stored).str();
        // The server reads the script; it runs with the rights of its writer.
        TPlatform* writers = TemplateSqlPlatform(params, "dbs", errorText);
        if (writers == nullptr) return false;
        if (writers != this)
            return writers->ExecuteDbsScript(params, text, returnVariables, resultText, errorText, hooks);
    }
    std::string name = ParamValue(ParseParamsText(params), "location");
    if (name.empty()) name = "script";
    TRunDBSTemplate runner;
    SetRunnerHooks(runner, hooks, name);
    if (GuardsUserSql_) runner.Hooks.checkStatement = [](const std::string& statement) { return UserSqlRefusal(statement); };
    std::vector<std::pair<std::string, std::string>> variables;
    std::string done;
    const bool ok = runner.RunTemplate(*Query, DBVersion, text, params, errorText, done, &variables);
    resultText = returnVariables ? VariablesText(variables) : done;
    return ok;
}

}  // namespace kx
