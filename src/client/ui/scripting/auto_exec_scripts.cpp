/*
 * Walks the script cache in index order, runs the self-starting items and passes a failure's text
 * to report, when one is given.
 */
#include "client/ui/scripting/auto_exec_scripts.h"

#include "client/core/plugins/script_cache.h"
#include "client/ui/scripting/glue/script_run.h"

namespace kx {

void RunAutoExecScripts(TScriptCache& cache, const std::function<void(const std::string& error)>& report) {
    for (int i = 0; i < cache.Count(); ++i) {
        TScriptItem* item = cache.Item(i);
        if (!item || !item->IsAutoExec()) continue;
        try {
            // The whole script runs only on a false result; an exception skips it.
            if (!RunKeptScriptProcedure(*item, "_AfterLoadDesktop")) ExecuteScriptItem(item, nullptr, {});
        } catch (const std::exception& e) {
            if (report) report(e.what());
        }
    }
}

}  // namespace kx
