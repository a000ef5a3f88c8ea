/*
 * Compares dotted version texts as four numbers and uses that order to build a warning for each
 * solution that needs a newer program.
 */
#include "client/core/caches/solution_versions.h"

#include <array>
#include <charconv>
#include <cstdint>

#include "client/core/caches/solution_list.h"
#include "common/language/language_manager.h"
#include "common/text/format_text.h"

namespace kx {

namespace {

// Splits at the first three dots: "5.10.2" gives 5, 10, 2, 0. In "1.2.3.4.5" the last part is
// "4.5", which is no number and counts 0.
std::array<uint16_t, 4> VersionParts(std::string_view text) {
    std::array<uint16_t, 4> parts{};
    for (size_t i = 0; i < 4; ++i) {
        // The last part takes the rest of the text.
        const size_t dot = i < 3 ? text.find('.') : std::string_view::npos;
        const std::string_view part = text.substr(0, dot);
        unsigned long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The whole part must be digits, so "3b" gives 0 and not 3. The cast keeps the low 16
        // bits: 65537 becomes 1.
        parts[i] = ec == std::errc() && end == part.data() + part.size() ? static_cast<uint16_t>(value) : 0;
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    }
    return parts;
}

}  // namespace

std::string HigherVersion(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    return VersionParts(a) <= VersionParts(b) ? std::string(b) : std::string(a);
}

std::vector<std::string> RequiredVersionWarnings(const TKX_SolutionList& list, const std::string& programVersion) {
    std::vector<std::string> warnings;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TKX_Solution& s = list.GetSolution(i);
        // The program's version must be the second argument: on a tie HigherVersion returns that
        // text, so an equal version written differently raises no warning.
        if (s.RtmVer.empty() || HigherVersion(s.RtmVer, programVersion) == programVersion) continue;
        warnings.push_back(LangFormat("MSG_SOL_VER_WARNING", {s.ShortName, s.Name, s.RtmVer, programVersion},
                                      "Aktualizujte program, řešení %s - %s vyžaduje alespoň verzi programu %s, "
                                      "aktuální je %s."));
    }
    return warnings;
}

}  // namespace kx
