#pragma once
// The engine of TSP templates (kind 10). This server computes nothing for
// them: every run ends without a result (kind 0, false), and the callers
// answer with their error for an empty result.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace kx {

class TIBDatabase;

class TTSPEngine {
public:
    TTSPEngine(TIBDatabase* database, std::string params, bool flag, std::ostream* errors, std::ostream* result);
    // Result kinds: 0 none, 1 a stream, 2 an MHT document, 3 saved to a folder, 4 a text.
    bool Execute();
    uint8_t ResultKind() const { return resultKind_; }

private:
    TIBDatabase* database_;
    std::string params_;
    std::ostream* result_;
    std::ostream* errors_;
    bool flag_;
    uint8_t resultKind_ = 0;
};

bool ExecuteTSP(TIBDatabase* database, const std::string& params, std::ostream* result, bool flag,
                uint8_t& resultKind, std::ostream* errors);

}  // namespace kx
