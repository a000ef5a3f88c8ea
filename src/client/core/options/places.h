#pragma once
// The places of the pickers' places bars (the data tree, favourites, recent
// records, search results, ...) by kind number and text name ("#recent").
// The numbers are also the place images and the row kinds of the pickers'
// second lists.
#include <string>
#include <string_view>

namespace kx {

enum TPlaceKind : int {
    pkData = 0,
    pkClasses = 1,
    pkProperties = 2,
    pkRelations = 3,
    pkFavorites = 4,
    pkBookmarks = 5,
    pkFilters = 6,
    pkSearch = 7,
    pkReports = 8,
    pkShortcuts = 9,
    pkSelections = 10,
    pkTsp = 11,
    pkRecent = 12,
    pkHistory = 13,
    pkObjTempl = 14,
    pkTimesheet = 15,
    pkReminders = 16,
    pkBookCath = 18,
};

// "#" and the place's name; empty for 17 and for kinds outside 0..18.
std::string PlaceName(int kind);
// The kind named exactly so (with its "#"); -1 for anything else.
int PlaceKindFromName(std::string_view name);

}  // namespace kx
