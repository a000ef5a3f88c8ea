/*
 * Reads, edits and writes back the collections kept by designed controls. CollectionOf gives a
 * copy, the item operations change that copy, and only SetCollection brings it to the control and
 * its stored state. An edit that is not followed by SetCollection is therefore lost.
 */
#include "client/ui/designer/ufd_collections.h"

#include <algorithm>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_factory_state.h"

namespace kx {

// The class name is matched without regard to ASCII case, and the result is the property name that
// CollectionOf and SetCollection expect.
std::string CollectionPropertyOf(const std::string& className) {
    static const std::pair<const char*, const char*> kCollections[] = {{"TListView", "Columns"},
                                                                       {"TStatusBarPro", "Panels"},
                                                                       {"TVirtualStringTree", "Header.Columns"},
                                                                       {"TAdvStringGrid", "Filter"}};
    for (const auto& [cls, property] : kCollections)
        if (SameTextAscii(className, cls)) return property;
    return {};
}

// A null control, an unmapped property, a missing getter and a value of another kind all end in
// the same empty collection, so callers can add items to the result straight away.
TComponentValue CollectionOf(QObject* control, const std::string& property) {
    const TPropertyMap* map = control ? FindPropertyMap(control, property) : nullptr;
    std::optional<TComponentValue> value = map && map->Get ? map->Get(control) : std::nullopt;
    if (value && value->kind == TComponentValue::Collection) return *value;
    TComponentValue empty;
    empty.kind = TComponentValue::Collection;
    return empty;
}

bool SetCollection(QWidget* root, QObject* control, const std::string& property, const TComponentValue& collection) {
    const TPropertyMap* map = control ? FindPropertyMap(control, property) : nullptr;
    if (!map || !map->Set) return false;
    TReadContext context;
    context.Root = root;
    TComponentValue written = collection;
    written.source.clear();  // written anew from its items
    map->Set(control, written, context);
    // The control writes a collection as stored (its items tell no change of
    // their own): the edited one becomes the stored and loaded value.
    TComponentState* state = TComponentState::Ensure(control, ComponentClassName(control));
    // Stored is searched without regard to case, so an existing entry is replaced and not added a
    // second time under another spelling.
    auto stored = std::find_if(state->Stored.begin(), state->Stored.end(),
                               [&property](const TComponentProperty& p) { return SameTextAscii(p.Name, property); });
    if (stored != state->Stored.end())
        stored->Value = written;
    else
        state->Stored.push_back({property, written});
    // Loaded is keyed by the upper-case name, unlike Stored, and has to receive the same value.
    state->Loaded[AsciiUpperCase(property)] = written;
    return true;
}

// If an item has several of these text properties, the last one wins. An index out of range gives
// just the number and the dash.
std::string CollectionItemText(const TComponentValue& collection, int index) {
    std::string name;
    if (index >= 0 && index < int(collection.items.size()))
        for (const TComponentProperty& p : collection.items[size_t(index)])
            if (p.Value.kind == TComponentValue::String &&
                (SameTextAscii(p.Name, "Caption") || SameTextAscii(p.Name, "Text") || SameTextAscii(p.Name, "WideText")))
                name = p.Value.text;
    return std::to_string(index) + " - " + name;
}

int AddCollectionItem(TComponentValue& collection) {
    collection.items.emplace_back();
    return int(collection.items.size()) - 1;
}

// Sorting and removing duplicates comes first, so that {1, 3, 1} deletes two items. A repeated 1
// would otherwise also take the item that moved into its place.
int DeleteCollectionItems(TComponentValue& collection, std::vector<int> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    // Going from the highest index down keeps the remaining indexes valid, since an erase shifts
    // only the items after it.
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        if (*it >= 0 && *it < int(collection.items.size())) collection.items.erase(collection.items.begin() + *it);
    return -1;
}

// The two items trade places: index 2 with delta 1 swaps items 2 and 3 and returns 3. A target
// outside the list changes nothing and returns the old index.
int MoveCollectionItem(TComponentValue& collection, int index, int delta) {
    const int to = index + delta;
    if (index < 0 || index >= int(collection.items.size()) || to < 0 || to >= int(collection.items.size())) return index;
    std::swap(collection.items[size_t(index)], collection.items[size_t(to)]);
    return to;
}

}  // namespace kx
