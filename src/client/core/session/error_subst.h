#pragma once
// The table that rewrites server error texts for the user: the file
// ErrorSubst_<language id>.cfg in the Langs folder of the installation holds
// non-empty lines alternating pattern, replacement, pattern, ...
#include <string>
#include <vector>

namespace kx {

class TErrorSubstTable {
public:
    // Replaces the table by the file's; a missing or unreadable file leaves it empty.
    void Load(const std::string& fileName);
    void Clear() { patterns_.clear(), replacements_.clear(); }
    size_t Count() const { return replacements_.size(); }
    // Every occurrence of each pattern (in order, case-sensitive) replaced;
    // a changed text gets CR LF and the original in parentheses appended.
    std::string Apply(const std::string& text) const;

private:
    std::vector<std::string> patterns_;
    std::vector<std::string> replacements_;
};

// <installation root>/Langs/ErrorSubst_<languageId>.cfg
std::string ErrorSubstFileName(const std::string& languageId);

}  // namespace kx
