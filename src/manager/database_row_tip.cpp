/*
 * Joins the parts of a database entry into a multi-line text, then trims both ends so that empty
 * parts leave no stray lines there.
 */
#include "manager/database_row_tip.h"

namespace kx::mngr {

std::string DatabaseRowTip(const TSrvDatabaseEntry& entry, const std::string& commonText) {
    std::string tip = entry.Alias;
    if (!entry.Description.empty()) tip += " (" + entry.Description + ")";
    tip += "\n";
    if (entry.Database != entry.Alias) tip += entry.Database + "\n";
    // An empty role leaves a trailing line break, which the trim below removes.
    tip += entry.UserName + "\n" + entry.Role;
    if (entry.IsCommonDb()) tip += "\n(" + commonText + ")";
    const auto blank = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!tip.empty() && blank(tip.back())) tip.pop_back();
    size_t first = 0;
    while (first < tip.size() && blank(tip[first])) ++first;
    return tip.substr(first);
}

}  // namespace kx::mngr
