#pragma once
// Plan codes in words for the plan and tasks editors. Every word comes from
// the language constants STR_* (a missing constant shows its own name).
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Case modes of the list builders: 0 all lower, 1 first character kept and
// the rest lower, 2 all upper, other values leave the text.
std::string PlanDaysToWords(std::string_view item, bool shortNames, bool andList, int caseMode);
std::string PlanMonthsToWords(std::string_view item, bool thirdForm, int caseMode);

// One item in words. editorMode is the mode letter the plan editor shows
// (G, I and J word the shift of a month-limited item differently);
// wholeCode is the editor's code, whose window the A items describe.
std::string DescribePlanItem(std::string_view item, char editorMode, std::string_view wholeCode);
// The items' descriptions joined with "; ", cut to 256 characters.
std::string DescribePlan(const std::vector<std::string>& items, char editorMode, std::string_view wholeCode);

}  // namespace kx
