#pragma once
// The import run over a connection of the client session: a requester that
// sends the run's commands under its own id and hands every reply back to
// the run.
#include <functional>

#include "client/core/import/documents_import.h"
#include "client/core/import/import_run.h"
#include "client/core/session/base_data_cmm.h"

namespace kx {

class TImportRunRequester : public TBaseDataCMM, public TImportRunSender {
public:
    TImportRunRequester();
    std::string ClassName() const override { return "TImportRunRequester"; }

    TImportRun Run;
    // Each command as it goes out: name, parameter text and stream.
    std::function<void(const std::string& command, const std::string& params, const std::string& stream)> OnSent;

    void SendRunCommand(const std::string& command, const std::string& params) override;
    void SendRunStream(const std::string& stream, const std::string& command, const std::string& params) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
};

// The same for the documents import's run.
class TDocumentsRunRequester : public TBaseDataCMM, public TImportRunSender {
public:
    TDocumentsRunRequester();
    std::string ClassName() const override { return "TDocumentsRunRequester"; }

    TDocumentsImportRun Run;
    std::function<void(const std::string& command, const std::string& params, const std::string& stream)> OnSent;

    void SendRunCommand(const std::string& command, const std::string& params) override;
    void SendRunStream(const std::string& stream, const std::string& command, const std::string& params) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse&) override {}
};

}  // namespace kx
