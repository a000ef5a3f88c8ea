#pragma once
// Plug-in libraries that a solution keeps on the server as templates: one
// download session fetches them one after the other with getTemplate (the
// last requested first) and hands what it received to the plug-in cache,
// which writes and recognises them; they load at the next start.
#include <string>
#include <utility>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "common/text/param_list.h"

namespace kx {

class TPluginDownload : public TBaseDataCMM {
public:
    explicit TPluginDownload(int solutionId) : SolutionId(solutionId) {}
    std::string ClassName() const override { return "TPluginDownload"; }

    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    // Sends the last pending request; with none left, ends idle.
    void Execute() override;
    // Clears Current, Finished, Succeeded and ErrorText.
    void Cancel() override;
    // Called first by both answer handlers.
    virtual void BeforeResponse() {}

    // location=<location>,extension=<extension>,SOL_ID=<SolutionId>
    void AddRequest(const std::string& location, const std::string& extension);

    std::string Current;
    StringList Pending;
    // Request texts with the library bytes received for them.
    std::vector<std::pair<std::string, std::string>> Received;
    bool Finished = false;
    bool Succeeded = false;
    std::string ErrorText;
    int SolutionId = 0;
    // The connection's folder below the cache's plug-in folder: where the
    // check looks and the installation writes.
    std::string FolderName;
};

// A location from the server names one file: no "/", "\" or "..", not empty.
bool IsPlainPlugInLocation(const std::string& location);

}  // namespace kx
