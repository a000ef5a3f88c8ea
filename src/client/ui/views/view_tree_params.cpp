/*
 * Turns template parameters into typed values and back into command text. ReadViewAddItem parses
 * an add command into a TViewAddItem, and ViewNewObjectParams writes that item out again as quoted
 * pairs, filling gaps from the focused row. ReadViewOption stands apart and describes the effect
 * of one display option. The functions keep no state and touch no window; applying the results is
 * up to the caller.
 */
#include "client/ui/views/view_tree_params.h"

#include "client/core/records/record_keys.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// An item that is missing and one that is blank both give no value, so callers can tell a key that
// was not given from one that was.
std::optional<TRPL_KEY> KeyItem(const StringList& items, const char* name) {
    const std::optional<std::string> value = FindParamValue(items, name);
    if (!value || TrimWhiteSpace(*value).empty()) return std::nullopt;
    return StrToKey(TrimWhiteSpace(*value));
}

std::string TextItem(const StringList& items, const char* name) { return TrimWhiteSpace(ParamValue(items, name)); }

// The pair as the new-object command reads it: always in double quotes.
void AddQuoted(std::string& text, const std::string& name, const std::string& value) {
    // Each pair brings its own leading comma; ViewNewObjectParams cuts off the first.
    text += ",\"" + name + "=" + value + "\"";
}

}  // namespace

TViewAddItem ReadViewAddItem(const std::string& formatted) {
    StringList items;
    ParamStrToList(formatted, items);
    TViewAddItem item;
    // A missing icon becomes an empty key, while the class and parent defaults stay optional
    // because ViewNewObjectParams treats an absent default differently.
    item.Icon = KeyItem(items, "icon").value_or(TRPL_KEY{});
    item.ActionAfter = AsciiLowerCase(TextItem(items, "action-after"));
    item.ClassDefault = KeyItem(items, "class-default");
    item.ParentDefault = KeyItem(items, "parent-default");
    item.ClassSelectTitle = TextItem(items, "class-select-title");
    item.ParentSelectTitle = TextItem(items, "parent-select-title");
    item.NewName = TextItem(items, "new-name");
    item.ParentSelectFilter = TextItem(items, "parent-select-filter");
    item.ParentSelectPlace = TextItem(items, "parent-select-place");
    item.LevelIndex = TextItem(items, "level-index");
    return item;
}

std::string ViewNewObjectParams(const TViewAddItem& item, const TCommonData* focused) {
    const TObjectData* object = focused ? std::get_if<TObjectData>(&focused->Data) : nullptr;
    const TClassData* cls = focused ? std::get_if<TClassData>(&focused->Data) : nullptr;
    TRPL_KEY classKey;
    // The item's own default wins, then the class of a focused object, then a focused class
    // itself. With none of these the key stays as constructed and is still written.
    if (item.ClassDefault)
        classKey = *item.ClassDefault;
    else if (object)
        classKey = object->ClassKey;
    else if (cls)
        classKey = cls->Key;
    std::string text;
    AddQuoted(text, "ckey", KeyToStr(classKey, ','));
    if (!item.ClassSelectTitle.empty()) AddQuoted(text, "selclass", item.ClassSelectTitle);
    const TRPL_KEY parent = item.ParentDefault ? *item.ParentDefault : object ? object->ParentKey : TRPL_KEY{};
    // A default given by the item is written even if its key is empty; an empty parent taken from
    // the focused row is left out. A focused class supplies no parent.
    if (!parent.IsEmpty() || item.ParentDefault) AddQuoted(text, "ukey", KeyToStr(parent, ','));
    for (const auto& [name, value] : {std::pair<const char*, const std::string&>{"selunder", item.ParentSelectTitle},
                                      {"newname", item.NewName},
                                      {"selfilter", item.ParentSelectFilter},
                                      {"selplace", item.ParentSelectPlace},
                                      {"asFirst", item.LevelIndex}})
        if (!value.empty()) AddQuoted(text, name, value);
    // The ckey pair is always written, so the text is not empty and its first character is the
    // surplus comma.
    return text.substr(1);
}

TViewOptionEffect ReadViewOption(const TQueryParam& param) {
    TViewOptionEffect effect;
    std::string value = QueryParamDisplayText(param);
    // The raw value steps in when the parameter has no display text.
    if (value.empty()) value = param.Value;
    effect.Value = value;
    const std::string name = AsciiLowerCase(param.Name);
    if (name == "showlines" || name == "showbuttons") {
        effect.Option = name == "showlines" ? TViewOption::ShowLines : TViewOption::ShowButtons;
        // Any value other than "0" switches the option on, an empty one included.
        effect.Flag = value != "0";
    } else if (name == "autosort") {
        effect.Option = TViewOption::AutoSort;
        int n = 0;
        try {
            // std::stoi throws on text without a leading number and on overflow; both count as 0,
            // which switches sorting off.
            n = std::stoi(TrimWhiteSpace(value));
        } catch (const std::exception&) {
            n = 0;
        }
        // Columns are numbered from 1 in the parameter and the sign gives the direction: "3" sorts
        // column 2 ascending, "-3" sorts column 2 descending, and "0" gives -1.
        effect.SortColumn = n > 0 ? n - 1 : n < 0 ? -n - 1 : -1;
        effect.Descending = n < 0;
    } else if (name == "showdetail") {
        effect.Option = TViewOption::ShowDetail;
        // For any other value both Known and Flag are false, so Known has to be read before Flag.
        effect.Known = value == "0" || value == "1";
        effect.Flag = value == "1";
    } else if (param.Name.size() > 5) {
        // Only the window's own display properties: a template must not
        // reach the window's fonts, geometry or children.
        const std::string path = param.Name.substr(5);
        // The comparison ignores case, but the effect gets the spelling from this list, so the
        // caller can match Path exactly. Without a match the option stays None.
        for (const char* known : {"DetailVisible", "DetailAtRight", "LookUpAsFilter", "Caption"})
            if (SameTextAscii(path, known)) {
                effect.Option = TViewOption::Property;
                effect.Path = known;
            }
    }
    return effect;
}

}  // namespace kx
