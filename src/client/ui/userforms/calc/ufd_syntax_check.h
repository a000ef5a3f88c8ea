#pragma once
// The designer's checks of a user form's code without opening the form:
// a script compiled with every type, class and function that form scripts
// know, the design form's controls named as they are.
#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace kx {

// The design form's components by name.
using TDesignComponents = std::vector<std::pair<std::string, QObject*>>;

// Compiles the lines; messages get the header line and then one line per
// compiler message ("[Error] (line:col): text"). True when it compiled or
// the text is empty; a failed compile without a message of the compiler
// is false with the line "[Error] (0:0): compile failed".
bool CheckPascalScript(const std::vector<std::string>& lines, const TDesignComponents& components,
                       std::vector<std::string>& messages);

}  // namespace kx
