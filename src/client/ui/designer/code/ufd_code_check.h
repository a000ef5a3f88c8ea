#pragma once
// The code editor's check (F9): a simple expression by both evaluators, a
// PascalScript text by the compiler with the form's controls known. The
// script is only compiled, never run.
#include <string>
#include <vector>

#include "client/ui/userforms/calc/ufd_syntax_check.h"

namespace kx {

// Languages 0 and 4 are checked; true when the check passed (its messages
// then end with the OK text). Other languages check nothing and give false.
bool RunCodeCheck(int language, const std::vector<std::string>& lines, const TDesignComponents& components,
                  std::vector<std::string>& messages);
bool CanCheckLanguage(int language);

// A compiler message line ("[Error] (12:5): ...") gives its line and column;
// false for any other line.
bool MessagePosition(const std::string& messageLine, int& line, int& column);

}  // namespace kx
