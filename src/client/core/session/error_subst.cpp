/*
 * Rewords error texts from a per-language file of line pairs, a pattern followed by its
 * replacement, and appends the original text when anything changed.
 */
#include "client/core/session/error_subst.h"

#include <fstream>

#include "common/files/folders.h"
#include "common/text/str_utils.h"

namespace kx {

void TErrorSubstTable::Load(const std::string& fileName) {
    Clear();
    std::ifstream in(fileName, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines are dropped before pairing, so they may separate pairs but cannot stand for
        // an empty replacement.
        if (!TrimWhiteSpace(line).empty()) lines.push_back(line);
    }
    // A pattern without its replacement line is not used.
    for (size_t i = 0; i + 1 < lines.size(); i += 2) {
        patterns_.push_back(lines[i]);
        replacements_.push_back(lines[i + 1]);
    }
}

std::string TErrorSubstTable::Apply(const std::string& text) const {
    std::string result = text;
    // Patterns run in file order on the result so far, so a later one can match text an earlier
    // one put in.
    for (size_t i = 0; i < patterns_.size(); ++i) {
        const std::string& pattern = patterns_[i];
        if (pattern.empty()) continue;
        // The search goes on behind the inserted text, so a replacement containing its own
        // pattern, such as "a" to "aa", cannot loop.
        for (size_t at = result.find(pattern); at != std::string::npos;
             at = result.find(pattern, at + replacements_[i].size())) {
            result.replace(at, pattern.size(), replacements_[i]);
        }
    }
    return result == text ? result : result + "\r\n(" + text + ")";
}

std::string ErrorSubstFileName(const std::string& languageId) {
    return GetAppRootFolder() + "Langs/ErrorSubst_" + languageId + ".cfg";
}

}  // namespace kx
