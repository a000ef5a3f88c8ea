/*
 * Converts a place's kind number to its "#" name and back through one table indexed by kind, so
 * the table's order must follow TPlaceKind.
 */
#include "client/core/options/places.h"

#include <array>

namespace kx {
namespace {

// The empty entry holds index 17, which keeps "bookcath" at 18.
constexpr std::array<std::string_view, 19> kPlaceNames = {
    "data",      "classes",    "properties", "relations", "favorites", "bookmarks", "filters",
    "search",    "reports",    "shortcuts",  "selections", "tsp",      "recent",    "history",
    "objtempl",  "timesheet",  "reminders",  "",          "bookcath"};

}  // namespace

std::string PlaceName(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kPlaceNames.size()) || kPlaceNames[kind].empty()) return {};
    return "#" + std::string(kPlaceNames[kind]);
}

// The comparison is case-sensitive: "#recent" gives 12, "#Recent" gives -1.
int PlaceKindFromName(std::string_view name) {
    if (name.size() < 2 || name.front() != '#') return -1;
    name.remove_prefix(1);
    for (size_t kind = 0; kind < kPlaceNames.size(); ++kind)
        if (!kPlaceNames[kind].empty() && kPlaceNames[kind] == name) return static_cast<int>(kind);
    return -1;
}

}  // namespace kx
