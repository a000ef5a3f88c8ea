#include "server/runtime/services/tsp_engine.h"

#include <sstream>
#include <utility>

namespace kx {

TTSPEngine::TTSPEngine(TIBDatabase* database, std::string params, bool flag, std::ostream* errors,
                       std::ostream* result)
    : database_(database), params_(std::move(params)), result_(result), errors_(errors), flag_(flag) {}

bool TTSPEngine::Execute() {
    resultKind_ = 0;
    return false;
}

bool ExecuteTSP(TIBDatabase* database, const std::string& params, std::ostream* result, bool flag,
                uint8_t& resultKind, std::ostream* errors) {
    TTSPEngine engine(database, params, flag, errors, result);
    const bool ok = engine.Execute();
    resultKind = engine.ResultKind();
    return ok;
}

TTSPAnswer TSPAnswer(uint8_t code, std::string output) {
    TTSPAnswer a;
    a.Stream = std::move(output);
    if (code == 1 || code == 2 || code == 4) {
        a.FrameName = (code == 2 ? "tspAsMHT " : "tsp ") + std::to_string(code);
        a.MfStream = code == 1;
        return a;
    }
    a.FrameName = "tsp";
    if (code == 3) a.Stream = "Saving TSP results to folder is not supported in this kind of product server.";
    else if (a.Stream.empty()) a.Stream = "Internal TSP error";
    return a;
}

TTSPAnswer RunTSP(TIBDatabase* database, const std::string& params) {
    std::ostringstream result;
    uint8_t code = 0;
    ExecuteTSP(database, params, &result, false, code, nullptr);
    return TSPAnswer(code, result.str());
}

}  // namespace kx
