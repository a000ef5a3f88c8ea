#pragma once
// The rows of the errors window: failures and warnings that servers answer
// to commands and errors of the program itself, newest first, at most 100.
#include <cstdint>
#include <deque>
#include <string>

namespace kx {

enum TErrorKind : uint8_t { ekMessage = 0, ekWarning = 1, ekError = 2 };

struct TErrorData {
    std::string Connection;
    uint8_t Kind = ekError;
    std::string Message;         // as received
    std::string MessageOneLine;  // every "\n" (backslash, n) a blank
    std::string MessageLines;    // every "\n" a line break (CR LF)
    std::string Command;
    std::string Answer;
};

class TErrorsListRows {
public:
    static constexpr size_t kMaxRows = 100;
    // Adds a row in front; a full list drops its oldest row first.
    const TErrorData& Add(uint8_t kind, std::string connection, std::string answer, std::string command,
                          std::string message);
    void Clear() { rows_.clear(); }
    size_t Count() const { return rows_.size(); }
    const TErrorData& Row(size_t i) const { return rows_.at(i); }

private:
    std::deque<TErrorData> rows_;
};

// What the detail memo shows for a row: command, answer, a rule, the message.
std::string ErrorDetailText(const TErrorData& row);

}  // namespace kx
