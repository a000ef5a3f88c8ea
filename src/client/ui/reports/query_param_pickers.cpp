/*
 * Chooses a picker by the parameter's Special text, opens it for the connection and turns the
 * choice into a key text and a name. Titles, places and limits come from the parameter's options,
 * and for objects also from its formatted text. Key and text are written only after a choice, so a
 * false result leaves the caller's values as they were.
 */
#include "client/ui/reports/query_param_pickers.h"

#include "client/core/records/client_records.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/framework/requester_link.h"
#include "common/records/object_records.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

std::string KeyText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

// A missing group and a missing option both give an empty text, which callers take as the sign to
// try the next source.
std::string ParamOption(const TQueryParam& param, const std::string& group, const std::string& option) {
    const auto g = param.Options.find(group);
    if (g == param.Options.end()) return {};
    const auto o = g->second.find(option);
    return o == g->second.end() ? std::string() : o->second;
}

// "name:value;name:value" of the formatted text.
std::string FormattedItem(const TQueryParam& param, const std::string& name) {
    // Semicolons become commas because the splitter works on commas. From
    // "default-place:Docs;filter-places:Open" the name "filter-places" gives "Open". The first
    // item with the name wins, and case matters.
    for (const std::string& item : SplitCommaQuoted(ReplaceAll(param.Formatted, ";", ","))) {
        // Only the first colon separates, so the value may contain further ones.
        const size_t colon = item.find(':');
        if (colon != std::string::npos && TrimWhiteSpace(item.substr(0, colon)) == name)
            return TrimWhiteSpace(item.substr(colon + 1));
    }
    return {};
}

}  // namespace

bool PickQueryParamValue(TConnectionRec* connection, QPoint at, const TQueryParam& param, std::string& key,
                         std::string& text) {
    if (!connection) return false;
    if (param.Special == "CLASS") {
        TClassData data;
        if (!SelectClass(connection, at, data, ParamOption(param, "SELECT_CLASS", "DIALOG_TITLE"))) return false;
        key = KeyText(data.Key);
        text = data.Name;
        return true;
    }
    if (param.Special == "OBJECT") {
        // The option's title comes first, then the alias, then the description; if all are blank
        // the picker gets an empty title.
        std::string title = ParamOption(param, "SELECT_OBJECT", "DIALOG_TITLE");
        if (title.empty()) title = TrimWhiteSpace(param.Alias);
        if (title.empty()) title = TrimWhiteSpace(param.Description);
        std::string place = ParamOption(param, "SELECT_OBJECT", "DEFAULT_PLACE");
        if (place.empty()) place = FormattedItem(param, "default-place");
        std::string filter = ParamOption(param, "SELECT_OBJECT", "FILTER_PLACES");
        if (filter.empty()) filter = FormattedItem(param, "filter-places");
        TObjectData data;
        if (!SelectObjectDataAt(connection, at, data, ParamOption(param, "SELECT_OBJECT", "DATA_CONDITION"), title,
                                place, filter))
            return false;
        key = KeyText(data.Key);
        text = data.Name;
        return true;
    }
    if (param.Special == "PROPERTY") {
        TRPL_KEY classKey;
        const std::string forClass = ParamOption(param, "SELECT_PROPERTY", "FOR_CLASS");
        // The class limit applies only if the option parses as a key; otherwise a null class is
        // passed on.
        const bool limited = !forClass.empty() && ParseKeyValue(forClass, classKey.DbID, classKey.ID);
        TPropertyData property;
        SelectPropertyOfClass(connection, at, nullptr, limited ? &classKey : nullptr, {}, property);
        // A choice is recognised by the key the picker filled in: both parts still zero means
        // nothing was picked.
        if (property.Key.DbID == 0 && property.Key.ID == 0) return false;
        key = KeyText(property.Key);
        text = property.Name;
        return true;
    }
    // The remaining pickers take a rectangle, so the point is passed as one of zero size.
    const TPickerRect rect{at.x(), at.y(), 0, 0};
    if (param.Special == "RELATION") {
        TRPL_KEY current;
        // The incoming key preselects a relation if it parses; this is the one branch that reads
        // it before overwriting it.
        const bool hasCurrent = ParseKeyValue(key, current.DbID, current.ID);
        TRelationData relation;
        SelectRelation(connection, rect, hasCurrent ? &current : nullptr, false, relation);
        if (relation.Key.IsEmpty()) return false;
        key = KeyText(relation.Key);
        text = relation.Name;
        return true;
    }
    // Icons and themes need a ready session and not just a connection. Without one their branches
    // return false before a picker opens.
    TKartexOpenDatabase* session = ReadySessionOf(connection);
    if (param.Special == "ICON") {
        TIconData icon;
        if (!session || !SelectIcon(session, rect, nullptr, icon)) return false;
        key = KeyText(icon.Key);
        text = icon.Name;
        return true;
    }
    if (param.Special == "THEME") {
        TThemeData theme;
        if (!session || !SelectTheme(session, rect, nullptr, theme)) return false;
        key = KeyText(theme.Key);
        text = theme.Name;
        return true;
    }
    // An unrecognised Special opens nothing and counts as no choice.
    return false;
}

}  // namespace kx
