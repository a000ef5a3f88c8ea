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

// The answer to a TSP run: the stream frame's name ("tsp 1", "tspAsMHT 2",
// "tsp 4", or "tsp" with a message), whether the frame is a named-stream
// container, and its content.
struct TTSPAnswer {
    std::string FrameName;
    bool MfStream = false;
    std::string Stream;
};
TTSPAnswer TSPAnswer(uint8_t code, std::string output);
// Runs the engine on the database with the parameter text and answers.
TTSPAnswer RunTSP(TIBDatabase* database, const std::string& params);

}  // namespace kx
