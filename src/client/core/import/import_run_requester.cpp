#include "client/core/import/import_run_requester.h"

namespace kx {

TImportRunRequester::TImportRunRequester() : Run(*this) {}

void TImportRunRequester::SendRunCommand(const std::string& command, const std::string& params) {
    if (OnSent) OnSent(command, params, {});
    if (SendCommand(command, params) == srRefused) Run.ProcessText("commandFail", command);
}

void TImportRunRequester::SendRunStream(const std::string& stream, const std::string& command,
                                        const std::string& params) {
    if (OnSent) OnSent(command, params, stream);
    if (SendStream(stream, command, params) == srRefused) Run.ProcessText("commandFail", command);
}

void TImportRunRequester::ProcessCommand(TPrcResponse& response) { Run.ProcessText(response.Event, response.Params); }

void TImportRunRequester::ProcessStream(TPrcResponse& response) { Run.ProcessData(response.Stream); }

TDocumentsRunRequester::TDocumentsRunRequester() : Run(*this) {}

void TDocumentsRunRequester::SendRunCommand(const std::string& command, const std::string& params) {
    if (OnSent) OnSent(command, params, {});
    if (SendCommand(command, params) == srRefused) Run.ProcessText("commandFail", command);
}

void TDocumentsRunRequester::SendRunStream(const std::string& stream, const std::string& command,
                                           const std::string& params) {
    if (OnSent) OnSent(command, params, stream);
    if (SendStream(stream, command, params) == srRefused) Run.ProcessText("commandFail", command);
}

void TDocumentsRunRequester::ProcessCommand(TPrcResponse& response) {
    Run.ProcessText(response.Event, response.Params);
}

}  // namespace kx
