#include "server/runtime/commands/objects/link_commands.h"

#include <string>

#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// A single link that succeeded with a warning (a fill that found its row
// gone) names it in an err pair instead of passing over it.
void AppendWarning(std::string& replyText, const std::string& warning) {
    if (warning.empty()) return;
    if (!replyText.empty()) replyText += ",";
    replyText += QuoteParamItem("err=" + warning);
}

using TBatch = bool (TPlatform::*)(std::string_view, std::string&, std::string&, int&);

void AddBatch(TWorkerCommandTable& t, const char* command, const char* reply, TBatch batch) {
    t.Add(command, [reply, batch](TThrDMWorker& w) {
        return RunWorkerCommand(w, reply, [batch](TThrDMWorker& worker, TResult& result, std::string& error) {
            const std::string input = worker.Data() ? *worker.Data() : std::string();
            int count = 0;
            // A partial list answers the operation's reply text as it stands.
            return (worker.Platform()->*batch)(input, error, result.ReplyText, count);
        });
    });
}

}  // namespace

void AddLinkCommands(TWorkerCommandTable& t) {
    t.Add("linkObjectsRelation", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectsRelationLinked", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const StringList params = WorkerParams(worker);
            TRPL_KEY key;
            if (!worker.Platform()->LinkObjectsRelation(KeyParam(params, "ObjectKeyFrom"), KeyParam(params, "ObjectKeyTo"),
                                                        error, key, KeyParam(params, "RelationKey")))
                return false;
            result.ReplyText = worker.ParamText() + "," + KeyItem("key", key);
            AppendWarning(result.ReplyText, error);
            return true;
        });
    });
    t.Add("unlinkObjectsRelation", [](TThrDMWorker& w) {
        return RunWorkerCommand(w, "objectsRelationUnlinked", [](TThrDMWorker& worker, TResult& result, std::string& error) {
            const TRPL_KEY key = KeyParam(WorkerParams(worker), "key");
            if (!worker.Platform()->UnlinkObjectsRelation(key, error)) return false;
            result.ReplyText = worker.ParamText() + "," + KeyItem("key", key);
            return true;
        });
    });
    AddBatch(t, "linkObjectsRelations", "objectsRelationLinked", &TPlatform::LinkObjectsRelations);
    // The list's reply name differs from the single one in the letter case of "Link".
    AddBatch(t, "unlinkObjectsRelations", "objectsRelationUnLinked", &TPlatform::UnlinkObjectsRelations);
}

}  // namespace kx
