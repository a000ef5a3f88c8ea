#pragma once
// The checks of FbTestDb through the engine in the test's own process. Every
// isql-fb run starts a process and the engine anew (some tens of
// milliseconds, thousands of times in the suite); an attachment here costs a
// fraction of that. What isql-fb would show differently (or could fail on)
// is left to isql-fb: these functions then answer nothing and change nothing.
#include <optional>
#include <string>

namespace kx::test {

struct TEngineLogin {
    std::string Database;
    std::string User;
    std::string Password;
};

// The text isql-fb prints for the single SELECT in list mode ("set list
// on"), or nothing when the statement is not a single SELECT, a column has a
// type this reader does not print as isql-fb does (floating point, blobs,
// octets), or the engine reports an error.
std::optional<std::string> ListSelect(const TEngineLogin& login, const std::string& select);

// Runs a script of INSERT, UPDATE and DELETE statements (';' after each,
// COMMIT at the end or not) in one transaction and commits it: true. false,
// with nothing of the script kept, when it holds anything else (comments,
// other statements, isql commands) or a statement fails.
bool RunDmlScript(const TEngineLogin& login, const std::string& script);

}  // namespace kx::test
