#pragma once
// Handcom32.log and Handcom32.msg in the system folder: what other programs
// read about a transfer. Texts are written in windows-1250.
#include <ctime>
#include <string>

namespace kx::handcom {

class THandcomResults {
public:
    explicit THandcomResults(std::string systemFolder = {}) : folder_(std::move(systemFolder)) {}
    void SetFolder(const std::string& folder) { folder_ = folder; }

    std::string LogFile() const;
    std::string MessageFile() const;
    // Appends "<local time> <text>" CR LF to the log.
    void AppendLog(const std::string& utf8Text) const;
    // The message file anew with one line: the text (empty on success).
    void WriteMessage(const std::string& utf8Text) const;
    void DeleteMessage() const;
    // Both: the log line and the message file.
    void Report(const std::string& utf8Text) const;

private:
    std::string folder_;
};

// The action's file pattern expanded with strftime for the given time.
std::string ExpandFilePattern(const std::string& pattern, const std::tm& when);

}  // namespace kx::handcom
