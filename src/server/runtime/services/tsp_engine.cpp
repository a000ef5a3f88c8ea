#include "server/runtime/services/tsp_engine.h"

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

}  // namespace kx
