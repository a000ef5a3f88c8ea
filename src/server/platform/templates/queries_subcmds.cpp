// The sub-commands a report template sends back to the platform while it
// runs: a stored template or a configuration value as a file of the report's
// container. Running a fetched template is left to the engines of its kind:
// buttons and layouts to the home-page buttons engine; the others fail.
#include <sstream>

#include "common/streams/hk_streams.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "server/platform/cfg_engine.h"
#include "server/platform/platform.h"
#include "server/platform/templates/hpb_engine.h"

namespace kx {
namespace {

bool IsButtonsTemplate(const std::string& ext) { return ext == "hpb" || ext == "hpu"; }

bool ExecuteTemplate(int64_t solID, const std::string& command, const std::vector<std::string>& params,
                     THKStreams& container, const std::string& data, bool buttons, std::string& errorText) {
    if (buttons) return THPBEngine(solID, container, params, data).Execute(errorText);
    errorText = "ProcessSubCmds " + command + ": execute template TODO.";
    return false;
}

// A file of the container under filename; an existing name keeps its file.
void AddFile(THKStreams& container, const StringList& params, const std::string& data) {
    container.AddStream(ParamValue(params, "filename"), data);
}

}  // namespace

bool TPlatform::ProcessSubCmds(int64_t solID, const std::string& command, std::string& errorText,
                               THKStreams& container, std::vector<std::string>& params) {
    if (!Is4x()) return true;
    const bool execute = ParamValue(params, "execute") == "1";
    const std::string ext = ParamValue(params, "ext");
    if (command == "TEMPLATE") {
        std::ostringstream out;
        std::string lastUpdate;
        const std::string location = ParamValue(params, "location");
        const std::string request = "SOL_ID=" + std::to_string(solID) + "," + QuotedPair("location=" + location) +
                                    "," + QuotedPair("extension=" + ext);
        if (!GetTemplate(request, out, errorText, lastUpdate)) return false;
        SetParamValue(params, "last_update", lastUpdate);
        if (ParamValue(params, "filename").empty()) SetParamValue(params, "filename", location + "." + ext);
        if (execute) return ExecuteTemplate(solID, command, params, container, out.str(), ext == "hpb", errorText);
        AddFile(container, params, out.str());
        return true;
    }
    if (command == "CONFIG" || command == "CONF_TEMPLATE") {
        std::ostringstream out;
        TCFGEngine engine(*this, static_cast<int32_t>(solID), params, &out);
        if (!engine.ReadConf(errorText)) return false;
        if (command == "CONF_TEMPLATE" && execute)
            return ExecuteTemplate(solID, command, params, container, out.str(), IsButtonsTemplate(ext), errorText);
        AddFile(container, params, out.str());
        return true;
    }
    return true;
}

}  // namespace kx
