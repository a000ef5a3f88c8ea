#pragma once
// The rule expressions of property values: Perl-like regular expressions
// (PCRE2) searched anywhere in the value, under match limits so that a
// hostile or broken pattern ends as a failed check instead of a frozen form.
#include <string>
#include <string_view>

namespace kx {

struct TRuleMatch {
    bool matched = false;
    std::string error;  // empty when the pattern compiled and ran to a result
};

// An empty pattern matches everything.
TRuleMatch MatchValueRule(std::string_view pattern, std::string_view value);

}  // namespace kx
