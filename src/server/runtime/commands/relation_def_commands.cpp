#include "server/runtime/commands/relation_def_commands.h"

#include <ostream>
#include <sstream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

void AddRelationDefReads(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getRelations", "relations", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        std::string warning;
        return w.Platform()->GetRelations(out, w.ParamText(), w.PlainClient(), warning) || (e = warning, false);
    });
    AddStreamCommand(t, "getRelationsByThemes", "relations",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetRelationsByThemes(RequestInput(w), out, w.PlainClient(), e);
                     });
    AddStreamCommand(t, "getRelationProperties", "relationProperties",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetRelationProperties(RequestKey(w), out, w.PlainClient(), e);
                     });
    AddStreamCommand(t, "getRelationThemes", "relationThemes",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetRelationThemes(RequestKey(w), out, w.PlainClient(), e);
                     });
}

// The written definitions read back by items "key_<n>".
bool ReadRelations(TThrDMWorker& w, std::ostream& out, const TRPL_KEYS& keys, std::string& error) {
    if (keys.empty()) return true;
    ParamsTextBuilder params;
    for (size_t i = 0; i < keys.size(); ++i) params.Key("key_" + std::to_string(i), keys[i].DbID, keys[i].ID);
    std::string warning;
    return w.Platform()->GetRelations(out, params.Text(), w.PlainClient(), warning) || (error = warning, false);
}

void AddRelationDefWrites(TWorkerCommandTable& t) {
    AddStreamCommand(t, "insertRelations", "relations", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        TRPL_KEYS keys;
        return MayDesign(w, e) && w.Platform()->InsertRelations(RequestInput(w), &keys, e) && ReadRelations(w, out, keys, e);
    });
    AddStreamCommand(t, "updateRelations", "relations", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        TRPL_KEYS keys;
        bool onlyDetails = true;
        return MayDesign(w, e) && w.Platform()->UpdateRelations(RequestInput(w), &keys, onlyDetails, e) &&
               ReadRelations(w, out, keys, e);
    });
    t.AddPair("deleteRelations", "removeRelations", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "deletedRelations", [purge](TThrDMWorker& worker, TResult& r, std::string& e) {
            std::ostringstream out;
            int count = 0;
            if (!MayDesign(worker, e) || !worker.Platform()->DeleteRelations(RequestInput(worker), &out, purge, count, e))
                return false;
            r.Stream = out.str();
            r.ReplyText = e;  // the rows that did not take effect, when some did not
            return true;
        });
    });
    t.AddPair("deleteRelation", "removeRelation", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "relationDeleted", [purge](TThrDMWorker& worker, TResult& r, std::string& e) {
            const TRPL_KEY key = RequestKey(worker);
            if (!MayDesign(worker, e) || !worker.Platform()->DeleteRelation(key, e, purge)) return false;
            r.ReplyText = KeyParamItem("key", key.DbID, key.ID);
            return true;
        });
    });
}

}  // namespace

void AddRelationDefCommands(TWorkerCommandTable& table) {
    AddRelationDefReads(table);
    AddRelationDefWrites(table);
}

}  // namespace kx
