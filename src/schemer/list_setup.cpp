/*
 * Runs the setup steps for one database after another through the shared conf, counts an exception
 * as a failed result, and sums the results up for the caller.
 */
#include "schemer/list_setup.h"

#include "schemer/installer_log.h"
#include "schemer/setup_params.h"
#include "schemer/setup_runner.h"

namespace kx::schemer {

TListSetupOutcome RunDatabaseList(TSchemer_Conf& conf, TQV_Logger& log, const TProgressCallback& progress) {
    TListSetupOutcome outcome;
    conf.importKind.clear();
    for (const TSetupDBParams& db : conf.databases) {
        conf.current = db;
        conf.targetUse = db.use;
        // Stays in force when RunSetupSteps throws, so that database is recorded as failed and the
        // loop goes on.
        int32_t result = srSchemaFailed;
        try {
            result = RunSetupSteps(conf, log, outcome.logFile, progress);
        } catch (const std::exception& e) {
            log.LogException(e, 0, "Instalace");
        }
        outcome.lastResult = result;
        if (result == srOk || result == srWillBeCreated) continue;
        outcome.allOk = false;
        if (result == srNothingDone) break;
        outcome.errors.push_back(LastMessageText(log));
        if (result == srSettingsFailed) break;
    }
    return outcome;
}

}  // namespace kx::schemer
