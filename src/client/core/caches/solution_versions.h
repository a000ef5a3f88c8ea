// The program version that the solutions of a database require.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TKX_SolutionList;

// The higher of two version texts: empty when both are, the non-empty one
// when only one is; else compared as four numbers "a.b.c.d" (missing or
// non-numeric parts count 0, each read as an unsigned 16-bit number).
std::string HigherVersion(std::string_view a, std::string_view b);
// One warning line for each solution whose required version is above the
// program's version.
std::vector<std::string> RequiredVersionWarnings(const TKX_SolutionList& list, const std::string& programVersion);

}  // namespace kx
