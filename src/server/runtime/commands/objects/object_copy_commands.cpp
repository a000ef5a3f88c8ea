/*
 * Handles the copying of one object or of a list of objects. Both commands read the same options
 * through ReadCopyRequest, call the platform, and answer with the new keys. The source of a single
 * copy is a key in the parameters, while a list comes in the worker's data.
 */
#include "server/runtime/commands/objects/object_copy_commands.h"

#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/reply_items.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"
#include "server/runtime/pool/worker_params.h"

namespace kx {

namespace {

// The options shared by both commands. The key of the source is not among them, because only
// DuplicateOne takes it from the parameters.
struct TCopyRequest {
    TPlatform::TCopyChoices Choices;
    TRPL_KEY Parent;
    int64_t LevelIndex = -1;
    int64_t SolID = 0;
};

TCopyRequest ReadCopyRequest(const StringList& params) {
    TCopyRequest r;
    // A choice is on only if its value is exactly "1". A missing parameter, "0" or "true" leaves
    // it off.
    const auto on = [&](const char* name) { return ParamValue(params, name) == "1"; };
    r.Choices.Properties = on("properties");
    r.Choices.Relations = on("relations");
    r.Choices.RelProps = on("relprops");
    r.Choices.Children = on("children");
    r.Choices.Copies = static_cast<int>(IntParam(params, "copies", 1));
    r.Parent = KeyParam(params, "parentKey");
    r.LevelIndex = IntParam(params, "levelIndex", -1);
    r.SolID = IntParam(params, "SOL_ID", 0);
    return r;
}

// Several copies answer with the parent and the first copy's key.
std::string NewObjectsText(const TRPL_KEY& parent, const TRPL_KEY& first) {
    return KeyParamItem("parentKey", parent.DbID, parent.ID) + "," +
           KeyParamItem("firstNewKey", first.DbID, first.ID);
}

bool DuplicateOne(TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
    const StringList params = WorkerParams(worker);
    const TCopyRequest r = ReadCopyRequest(params);
    bool hasChildren = false;
    TRPL_KEY newKey;
    if (!worker.Platform()->DuplicateObject(r.SolID, KeyParam(params, "Key"), nullptr, error, hasChildren, newKey,
                                            r.Choices, r.LevelIndex, r.Parent))
        return false;
    // Two or more copies switch the reply to the name and shape that duplicateObjects uses:
    // copies=3 answers "newObjects" with the parent and the first key, copies=1 answers
    // "newObject" with the details below.
    if (r.Choices.Copies >= 2) {
        result.ReplyName = "newObjects";
        result.ReplyText = NewObjectsText(r.Parent, newKey);
        return true;
    }
    result.ReplyText = KeyParamItem("key", newKey.DbID, newKey.ID) + "," +
                       KeyParamItem("parentKey", r.Parent.DbID, r.Parent.ID) + "," +
                       QuotedIntItem("levelIndex", r.LevelIndex) + "," +
                       QuotedIntItem("hasChildren", hasChildren ? 1 : 0);
    return true;
}

bool DuplicateMany(TThrDMWorker& worker, TWorkerResult& result, std::string& error) {
    const TCopyRequest r = ReadCopyRequest(WorkerParams(worker));
    const std::string input = worker.Data() ? *worker.Data() : std::string();
    // The call needs a place for the count, but the reply does not report it.
    int count = 0;
    TRPL_KEY first;
    if (!worker.Platform()->DuplicateObjects(r.SolID, input, error, count, first, r.Choices, r.LevelIndex, r.Parent))
        return false;
    result.ReplyText = NewObjectsText(r.Parent, first);
    return true;
}

}  // namespace

void AddObjectCopyCommands(TWorkerCommandTable& table) {
    table.Add("duplicateObject", [](TThrDMWorker& w) { return RunWorkerCommand(w, "newObject", DuplicateOne); });
    table.Add("duplicateObjects", [](TThrDMWorker& w) { return RunWorkerCommand(w, "newObjects", DuplicateMany); });
}

}  // namespace kx
