#pragma once
// One condition item of a filter as lines of the WHERE list of the object
// select (O = objects, OT = its tree row, OC = its class, oth = its first
// location). Problems become message lines; the SQL is still added with 0
// where a value could not be found, so the text stays complete.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"
#include "common/templates/filters/filter_template.h"
#include "common/text/param_list.h"

namespace kx {

struct TConditionContext {
    // A key text ("db,id" or "id", macros and "$SOL_ID" resolved).
    std::function<TRPL_KEY(std::string_view)> ResolveKey;
    // KIND and SPECIAL_KIND of a property; false when it does not exist.
    std::function<bool(int64_t id, int& kind, int& specialKind)> LookupProperty;
    // CLASS_L and CLASS_R of a class; false when it does not exist.
    std::function<bool(const TRPL_KEY& cls, int64_t& left, int64_t& right)> LookupClass;
    // Extension conditions: name=sql lines (and name.isnull=..., ...).
    const StringList* Extensions = nullptr;
    StringList* Messages = nullptr;
    bool NeedHistory = false;
};

// Appends the lines of condition c (a condition item, not a group item).
void AddConditionSQL(const TConditionItem& item, int c, TConditionContext& ctx, StringList& where);

}  // namespace kx
