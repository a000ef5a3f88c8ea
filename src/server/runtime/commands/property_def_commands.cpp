#include "server/runtime/commands/property_def_commands.h"

#include <optional>
#include <sstream>
#include <ostream>
#include <string>

#include "common/text/param_list.h"
#include "server/platform/platform.h"
#include "server/runtime/commands/command_shapes.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/worker_commands.h"

namespace kx {

namespace {

using TResult = TWorkerResult;

// The changed definitions read back; none changed: an empty reply.
bool ReadProperties(TThrDMWorker& w, std::ostream& out, const TRPL_KEYS& keys, std::string& error) {
    if (keys.empty()) return true;
    std::string warning;
    return w.Platform()->GetProperties(out, &keys, w.PlainClient(), warning) || (error = warning, false);
}

void AddPropertyDefReads(TWorkerCommandTable& t) {
    AddStreamCommand(t, "getProperties", "properties", [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
        std::optional<TRPL_KEYS> keys;
        if (!w.ParamText().empty()) keys = TRPL_KEYS{RequestKey(w)};
        return w.Platform()->GetProperties(out, keys ? &*keys : nullptr, w.PlainClient(), e);
    });
    AddStreamCommand(t, "getPropertiesByThemes", "properties",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetPropertiesByThemes(RequestInput(w), out, w.PlainClient(), e);
                     });
    AddStreamCommand(t, "getPropertyValues", "propertyValues",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetPropertyValues(RequestKey(w), out, w.PlainClient(), e);
                     });
    AddStreamCommand(t, "getPropertyThemes", "propertyThemes",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetPropertyThemes(RequestKey(w), out, w.PlainClient(), e);
                     });
    AddStreamCommand(t, "getRegListTypes", "regListTypes",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         return w.Platform()->GetRegListTypes(out, e);
                     });
    AddStreamCommand(t, "getRegList", "regList", [](TThrDMWorker& w, std::ostream& out, std::string& text, std::string& e) {
        text = w.ParamText();
        return w.Platform()->GetRegList(RequestKey(w).ID, out, e);
    });
}

void AddPropertyDefWrites(TWorkerCommandTable& t) {
    AddStreamCommand(t, "insertProperties", "properties",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         TRPL_KEYS keys;
                         return MayDesign(w, e) && w.Platform()->InsertProperties(RequestInput(w), &keys, e) &&
                                ReadProperties(w, out, keys, e);
                     });
    AddStreamCommand(t, "updateProperties", "properties",
                     [](TThrDMWorker& w, std::ostream& out, std::string&, std::string& e) {
                         TRPL_KEYS keys;
                         bool onlyDetails = true;
                         return MayDesign(w, e) &&
                                w.Platform()->UpdateProperties(RequestInput(w), &keys, onlyDetails, e) &&
                                ReadProperties(w, out, keys, e);
                     });
    t.AddPair("deleteProperties", "removeProperties", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "deletedProperties", [purge](TThrDMWorker& worker, TResult& r, std::string& e) {
            std::ostringstream out;
            int count = 0;
            if (!MayDesign(worker, e) || !worker.Platform()->DeleteProperties(RequestInput(worker), &out, purge, count, e))
                return false;
            r.Stream = out.str();
            r.ReplyText = e;  // the rows that did not take effect, when some did not
            return true;
        });
    });
    t.AddPair("deleteProperty", "removeProperty", [](TThrDMWorker& w, bool purge) {
        return RunWorkerCommand(w, "propertyDeleted", [purge](TThrDMWorker& worker, TResult& r, std::string& e) {
            const TRPL_KEY key = RequestKey(worker);
            if (!MayDesign(worker, e) || !worker.Platform()->DeleteProperty(key, e, purge)) return false;
            r.ReplyText = KeyParamItem("key", key.DbID, key.ID);
            return true;
        });
    });
}

}  // namespace

void AddPropertyDefCommands(TWorkerCommandTable& table) {
    AddPropertyDefReads(table);
    AddPropertyDefWrites(table);
}

}  // namespace kx
