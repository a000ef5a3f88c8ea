#include "client/core/plugins/plugin_download.h"

namespace kx {

bool IsPlainPlugInLocation(const std::string& location) {
    return !location.empty() && location.find_first_of("/\\") == std::string::npos &&
           location.find("..") == std::string::npos && location.find('\0') == std::string::npos;
}

void TPluginDownload::AddRequest(const std::string& location, const std::string& extension) {
    Pending.push_back(ParamsTextBuilder()
                          .Add("location", location)
                          .Add("extension", extension)
                          .Add("SOL_ID", SolutionId)
                          .Text());
}

void TPluginDownload::Execute() {
    if (Pending.empty()) {
        SetState(rsIdle);
        return;
    }
    Current = Pending.back();
    Pending.pop_back();
    SendCommand("getTemplate", Current);
}

void TPluginDownload::ProcessStream(TPrcResponse& response) {
    BeforeResponse();
    Received.emplace_back(Current, response.Stream);
    Current.clear();
    Succeeded = true;
    if (Pending.empty())
        Finished = true;  // the answer's end leaves the requester idle: the finish
    else
        Execute();
}

void TPluginDownload::ProcessCommand(TPrcResponse& response) {
    BeforeResponse();
    // A text answer to getTemplate is its failure: the rest is not asked for.
    Succeeded = false;
    Finished = true;
    ErrorText = response.Params.empty() ? response.Event : response.Params;
    Pending.clear();
}

void TPluginDownload::Cancel() {
    Current.clear();
    Finished = false;
    Succeeded = false;
    ErrorText.clear();
    TBaseDataCMM::Cancel();
}

}  // namespace kx
