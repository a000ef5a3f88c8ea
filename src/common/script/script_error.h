#pragma once
// Messages of the script compiler and the errors of a running script.
#include <string>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

// A place in the script text: 1-based line and column (in characters).
struct TScriptPos {
    int line = 0;
    int col = 0;
    std::string Text() const { return std::to_string(line) + ":" + std::to_string(col); }
};

// The error kind of a run its host's running hook stopped (the user chose
// to stop it): hosts end such a run quietly, it is no failure of the script.
inline constexpr const char* kScriptStoppedKind = "erStopped";

enum class TScriptMessageKind { Error, Warning, Hint };

struct TScriptMessage {
    TScriptMessageKind kind = TScriptMessageKind::Error;
    TScriptPos pos;
    std::string text;
    // "[Error] (line:col): text", as the designer's messages pane reads it.
    std::string Full() const;
};

using TScriptMessages = std::vector<TScriptMessage>;

// "Error", "Warning" or "Hint".
const char* ScriptMessageKindName(TScriptMessageKind kind);

// The messages one a line, each followed by CR LF; "compile failed" when
// there are none, so that a failed compile never reads as a success.
std::string ScriptMessagesText(const TScriptMessages& messages);

// A fault that stops the compile at its place.
class EScriptCompileError : public EKxError {
public:
    EScriptCompileError(const std::string& message, TScriptPos pos) : EKxError(message), pos_(pos) {}
    TScriptPos Pos() const { return pos_; }

private:
    TScriptPos pos_;
};

// A running script's error that the host sees: a run-time error, an
// exception the script did not handle, or a limit.
class EScriptRunError : public EKxError {
public:
    using EKxError::EKxError;
};

}  // namespace kx
