#pragma once
// What the tree view reads from its query template's parameters: the add
// commands (ADD_OBJECT, whose formatted text lists "name:value" items) and
// the display options (OPTION), and the parameter text of the new-object
// command an add command hands to the main window.
#include <optional>
#include <string>

#include "client/core/session/uni_view_rows.h"
#include "common/records/rpl_key.h"
#include "common/templates/reports/query_param.h"

namespace kx {

struct TViewAddItem {
    TRPL_KEY Icon;
    std::string ActionAfter;  // trimmed, lower-cased
    std::optional<TRPL_KEY> ClassDefault, ParentDefault;
    std::string ClassSelectTitle, ParentSelectTitle, NewName, ParentSelectFilter, ParentSelectPlace, LevelIndex;
};

TViewAddItem ReadViewAddItem(const std::string& formatted);

// The "system.newObject" parameter text of an add item over the focused row
// (nullptr: none).
std::string ViewNewObjectParams(const TViewAddItem& item, const TCommonData* focused);

// What an OPTION parameter does to the window.
enum class TViewOption { None, ShowLines, ShowButtons, AutoSort, ShowDetail, Property };
struct TViewOptionEffect {
    TViewOption Option = TViewOption::None;
    bool Flag = false;           // ShowLines, ShowButtons; ShowDetail when Known
    bool Known = true;           // ShowDetail: the value was "0" or "1"
    int SortColumn = -1;         // AutoSort: -1 switches sorting off
    bool Descending = false;
    std::string Path, Value;     // Property: the window's property path and value
};

// The effect of one OPTION parameter. Only the names the window knows take
// effect: the four options and the property paths DetailVisible,
// DetailAtRight, LookUpAsFilter and Caption (after any five characters);
// any other name gives None (the caller logs it).
TViewOptionEffect ReadViewOption(const TQueryParam& param);

}  // namespace kx
