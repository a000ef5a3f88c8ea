/*
 * Looks kinds up in one constant table whose position is the kind number, so a row moved there
 * gives other kinds its extension and root element. The scans by extension and by root element
 * start at entry 1 and fall back to kind 0, whose texts are empty. The dialog filter turns a set
 * of kinds into an ordered list and joins the extensions, with language captions unless just the
 * patterns are asked for.
 */
#include "common/templates/template_kinds.h"

#include <algorithm>
#include <array>
#include <vector>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr std::array<TTemplateKindDesc, kTemplateKindCount> kKinds = {{
    {"", ""}, {"rpt", "REPORT"}, {"qry", "QUERY"}, {"gph", "GRAPH"}, {"flt", "FILTER"},
    {"adv", "ADVICE"}, {"dbs", "DBSETUP"}, {"ifm", "FORM"}, {"tms", "TIMESHEET"}, {"sht", "SCHED_TASK"},
    {"tsp", "TSP"}, {"hpb", "BUTTONS"}, {"hpu", "BUTTONS"}, {"dll", "MZP"},
}};

// Bit 0 is not looked at: a set of just that bit counts as non-empty, so it gives an empty list
// and later an empty filter.
std::vector<int> FilterKinds(TTemplateKinds kinds) {
    std::vector<int> list;
    for (int k = 1; k < kTemplateKindCount; ++k)
        if (kinds == 0 || (kinds & (1u << k))) list.push_back(k);
    if (kinds == 0)
        std::stable_sort(list.begin(), list.end(),
                         [](int a, int b) { return kKinds[a].extension < kKinds[b].extension; });
    return list;
}

}  // namespace

const TTemplateKindDesc& TemplateKindDescs(int kind) {
    return kKinds[kind > 0 && kind < kTemplateKindCount ? kind : 0];
}

TTemplateKind TemplateKindFromExt(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (extension.empty()) return tkNone;
    const std::string lower = AsciiLowerCase(extension);
    for (int k = 1; k < kTemplateKindCount; ++k)
        if (kKinds[k].extension == lower) return TTemplateKind(k);
    return tkNone;
}

TTemplateKind TemplateKindFromRoot(std::string_view rootElement) {
    if (rootElement.empty()) return tkNone;
    const std::string upper = AsciiUpperCase(rootElement);
    for (int k = 1; k < kTemplateKindCount; ++k)
        if (kKinds[k].rootElement == upper) return TTemplateKind(k);
    return tkNone;
}

// Pieces start with their separator and the first one is cut at the end: kinds 6 (bits 1 and 2)
// with extensionsOnly builds ";*.rpt;*.qry" and returns "*.rpt;*.qry".
std::string GetTemplateFileFilter(TTemplateKinds kinds, bool extensionsOnly) {
    std::string text;
    for (int k : FilterKinds(kinds)) {
        const std::string ext(kKinds[k].extension);
        if (extensionsOnly)
            text += ";*." + ext;
        else
            text += "|" + LangConst("TTK_" + ext, ext) + " (*." + ext + ")|*." + ext;
    }
    return text.empty() ? text : text.substr(1);
}

}  // namespace kx
