#pragma once
// TRunDBSTemplate: runs a database setup script on an open database through
// the SQL access classes: walks the steps, runs their SQL in the statement's
// transaction, keeps the variables and answers a result, an error text and
// a done text. The application server runs the same scripts with a few more
// duties (task log lines, version range, mail); they are hooks, all unset
// for the setup library.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/expr/expr_evaluator.h"
#include "common/templates/dbsetup_template.h"
#include "server/db/ib_sql.h"

namespace kx {

struct TRunDBSHooks {
    // Before each step; recNo is the row number of a FOR_SELECT step, else -1.
    std::function<void(const TDBSetupStep&, int recNo)> onStep;
    std::function<void()> onCommit;
    std::function<void()> onRollback;
    std::function<void(const std::string& error)> onError;
    // A non-empty answer refuses the script with that error text.
    std::function<std::string(const TDBSetupTemplate&, const std::string& dbVersion)> checkVersion;
    // MAIL_TO: a non-empty answer ends the run with that error text.
    std::function<std::string(const TDBSetupTemplate&)> mailTo;
    // Before each statement: a non-empty answer refuses it with that error text.
    std::function<std::string(const std::string& statement)> checkStatement;
};

inline constexpr std::string_view kTemplateNotValidText = "Template is not valid or not found.";

class TRunDBSTemplate {
public:
    TRunDBSTemplate();
    ~TRunDBSTemplate();

    TRunDBSHooks Hooks;

    // statement: its database is open; its transaction is used (started and
    // then committed or rolled back here when it is not active). params: comma
    // text of name=value pairs, the script's first variables; "done" gives
    // the done text. With variables, the script's final variables are copied.
    bool RunTemplate(TIBSQL& statement, const std::string& dbVersion, std::string_view templateBytes,
                     const std::string& params, std::string& errorText, std::string& doneText,
                     std::vector<std::pair<std::string, std::string>>* variables = nullptr);

    // The number dialect first; "1", True, Yes, Ano are true; on its failure
    // the general dialect's truth.
    bool EvalCondition(std::string_view text);

private:
    class TRun;
    TExprEvaluator& Number();
    TExprEvaluator& General();

    std::unique_ptr<TExprEvaluator> number_;
    std::unique_ptr<TExprEvaluator> general_;
};

}  // namespace kx
