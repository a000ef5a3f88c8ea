/*
 * Looks up a solution by its id in a static list and builds a group caption from it, falling back
 * to the id itself when no entry matches.
 */
#include "client/ui/admin/classes/solution_catalogue.h"

#include <vector>

#include "common/language/language_manager.h"

namespace kx {

namespace solution_catalogue {

const std::vector<TSolution>& Entries() {
    static const std::vector<TSolution> entries;
    return entries;
}

}  // namespace solution_catalogue

bool FindSolutionInfo(int32_t solId, TSolution& entry) {
    for (const TSolution& s : solution_catalogue::Entries())
        if (s.SolId == solId) {
            entry = s;
            return true;
        }
    // Overwrites what the caller passed in, so no stale entry survives a miss.
    entry = {};
    return false;
}

std::string SolutionGroupCaption(int32_t solId) {
    TSolution entry;
    if (FindSolutionInfo(solId, entry)) return entry.ShortCode + "-" + entry.Description;
    return LangConst("STR_SOLUTION_GROUP", "Skupina typů ") + std::to_string(solId);
}

}  // namespace kx
