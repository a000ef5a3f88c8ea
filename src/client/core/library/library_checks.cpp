/*
 * Keeps the check marks of a library's items consistent while single items, links or whole schemes
 * are switched. All methods work on the shared lists in d_, where items refer to parents and link
 * targets by index and links name their owner by key. Switching an item sets its own mark first
 * and then passes the change on to its links, parents, children and targets; the order matters
 * because a link can be switched on only under a checked owner. Schemes instead clear everything
 * and mark what they list. ReadySummary counts the result.
 */
#include "client/core/library/library_checks.h"

#include "common/text/text_case.h"

namespace kx {

namespace {

bool LibEndsWith(const std::string& text, const std::string& tail) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool LibIsClassTemplateKind(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 7; }

// Returns the direct children only; callers recurse to reach deeper levels.
template <typename T>
std::vector<int> LibChildrenOf(const std::vector<TLibItem<T>>& items, int parent) {
    std::vector<int> found;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Parent == parent) found.push_back(static_cast<int>(i));
    return found;
}

template <typename T>
int LibCheckedCount(const std::vector<TLibItem<T>>& items) {
    int n = 0;
    for (const auto& item : items) n += item.Checked ? 1 : 0;
    return n;
}

}  // namespace

std::vector<TLibItem<TLibraryLink>>& TLibraryChecks::Links(TLibLinkList list) {
    switch (list) {
        case TLibLinkList::ClassProps: return d_.ClassProps;
        case TLibLinkList::ClassRels: return d_.ClassRels;
        case TLibLinkList::ClassThemes: return d_.ClassThemes;
        case TLibLinkList::RelationProps: return d_.RelationProps;
        case TLibLinkList::RelationThemes: return d_.RelationThemes;
        case TLibLinkList::PropertyThemes: break;
    }
    return d_.PropertyThemes;
}

// The list decides where the link's Key1 is looked up: property themes belong to properties, the
// two relation lists to relations and the rest to classes. An owner that is not found counts as
// unchecked.
bool TLibraryChecks::OwnerChecked(TLibLinkList list, const TLibraryLink& link) const {
    const TLibList owner = list == TLibLinkList::PropertyThemes ? TLibList::Properties
                           : (list == TLibLinkList::RelationProps || list == TLibLinkList::RelationThemes)
                               ? TLibList::Relations
                               : TLibList::Classes;
    const int i = FindByKey(d_, owner, link.Key1);
    if (i < 0) return false;
    if (owner == TLibList::Properties) return d_.Properties[i].Checked;
    if (owner == TLibList::Relations) return d_.Relations[i].Checked;
    return d_.Classes[i].Checked;
}

// Returns false and leaves the link as it was when switching on is refused; switching off always
// works. With OnlyMainThemes a link to an unchecked theme is refused, but a link with a negative
// Target has no theme to test and passes.
bool TLibraryChecks::SetLink(TLibLinkList list, int i, bool on) {
    auto& link = Links(list)[i];
    if (on && !OwnerChecked(list, link.Data)) return false;
    const bool themeLink =
        list == TLibLinkList::ClassThemes || list == TLibLinkList::RelationThemes || list == TLibLinkList::PropertyThemes;
    if (on && themeLink && OnlyMainThemes && link.Data.Target >= 0 && !d_.Themes[link.Data.Target].Checked) return false;
    link.Checked = on;
    return true;
}

// An icon cannot be switched off while a checked class uses it.
bool TLibraryChecks::SetIcon(int i, bool on) {
    if (!on)
        for (const auto& c : d_.Classes)
            if (c.Checked && c.Data.ImageIndex == i) return false;
    d_.Icons[i].Checked = on;
    return true;
}

// Refusals by SetLink are ignored here, so when switching on, the owner must already be checked or
// nothing changes.
void TLibraryChecks::SetLinksOf(TLibLinkList list, const TRPL_KEY& owner, bool on) {
    for (int i : LinksOf(Links(list), owner)) SetLink(list, i, on);
}

void TLibraryChecks::SetLinksTo(TLibLinkList list, int target, bool on) {
    auto& links = Links(list);
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i].Data.Target == target) SetLink(list, static_cast<int>(i), on);
}

// Expects class i to be checked already. Its links are switched on first, since the loops below
// follow only links that ended up checked and whose target index is not negative.
void TLibraryChecks::ClassEffects(int i) {
    const TClassData& c = d_.Classes[i].Data;
    for (TLibLinkList list : {TLibLinkList::ClassProps, TLibLinkList::ClassRels, TLibLinkList::ClassThemes})
        SetLinksOf(list, c.Key, true);
    for (int l : LinksOf(d_.ClassRels, c.Key))
        if (d_.ClassRels[l].Checked && d_.ClassRels[l].Data.Target >= 0) SetRelation(d_.ClassRels[l].Data.Target, true);
    for (int l : LinksOf(d_.ClassProps, c.Key))
        if (d_.ClassProps[l].Checked && d_.ClassProps[l].Data.Target >= 0) SetProperty(d_.ClassProps[l].Data.Target, true);
    if (c.ImageIndex >= 0) d_.Icons[c.ImageIndex].Checked = true;
    // Templates belong to a class by the end of their Special text. For DbID 1 and ID 5 the tail
    // is "_1_5", which fits "Card_1_5" but not "Card_11_5", because the leading underscore closes
    // off the first number.
    const std::string tail = "_" + std::to_string(c.Key.DbID) + "_" + std::to_string(c.Key.ID);
    for (size_t t = 0; t < d_.Templates.size(); ++t) {
        const auto& item = d_.Templates[t];
        if (!item.Checked && item.Data.Node == TLibTemplateNode::Template &&
            LibIsClassTemplateKind(item.Data.Item.Header.Kind) && LibEndsWith(item.Data.Item.Header.Special, tail))
            SetTemplate(static_cast<int>(t), true);
    }
}

// Clears the class, its links and all classes below it. Relations, properties, icons and templates
// that ClassEffects switched on keep their marks.
void TLibraryChecks::ClassOff(int i) {
    d_.Classes[i].Checked = false;
    for (TLibLinkList list : {TLibLinkList::ClassProps, TLibLinkList::ClassRels, TLibLinkList::ClassThemes})
        SetLinksOf(list, d_.Classes[i].Data.Key, false);
    for (int child : LibChildrenOf(d_.Classes, i)) ClassOff(child);
}

void TLibraryChecks::SetClass(int i, bool on, bool shift) {
    if (!on) return ClassOff(i);
    // A class that is already checked does not run its effects again, so links switched off one by
    // one stay off.
    if (!d_.Classes[i].Checked) {
        d_.Classes[i].Checked = true;
        ClassEffects(i);
    }
    // Checks the ancestors too, each with its own effects, and stops at the first one already
    // checked.
    for (int p = d_.Classes[i].Parent; p >= 0 && !d_.Classes[p].Checked; p = d_.Classes[p].Parent) {
        d_.Classes[p].Checked = true;
        ClassEffects(p);
    }
    if (shift)
        for (int child : LibChildrenOf(d_.Classes, i)) SetClass(child, true, true);
}

// Switching on also checks the object's class, through SetClass with its effects, and its icon.
// Switching off clears the objects below but leaves the class and icon checked.
void TLibraryChecks::SetObject(int i, bool on, bool shift) {
    if (!on) {
        d_.Objects[i].Checked = false;
        for (int child : LibChildrenOf(d_.Objects, i)) SetObject(child, false);
        return;
    }
    // The object itself is handled even if it is already checked, while its ancestors are followed
    // only up to the first checked one.
    for (int o = i; o >= 0 && (o == i || !d_.Objects[o].Checked); o = d_.Objects[o].Parent) {
        d_.Objects[o].Checked = true;
        if (const int c = FindByKey(d_, TLibList::Classes, d_.Objects[o].Data.ClassKey); c >= 0) SetClass(c, true);
        if (d_.Objects[o].Data.ImageIndex >= 0) d_.Icons[d_.Objects[o].Data.ImageIndex].Checked = true;
    }
    if (shift)
        for (int child : LibChildrenOf(d_.Objects, i)) SetObject(child, true, true);
}

void TLibraryChecks::SetTemplate(int i, bool on, bool shift) {
    d_.Templates[i].Checked = on;
    if (on)
        for (int p = d_.Templates[i].Parent; p >= 0 && !d_.Templates[p].Checked; p = d_.Templates[p].Parent)
            d_.Templates[p].Checked = true;
    // Switching off always covers the whole subtree, switching on only with shift.
    if (!on || shift)
        for (int child : LibChildrenOf(d_.Templates, i)) SetTemplate(child, on, shift);
}

void TLibraryChecks::SetTheme(int i, bool on) {
    // The theme's mark is set before its owners are switched, because under OnlyMainThemes SetLink
    // would otherwise refuse their links to this theme.
    d_.Themes[i].Checked = on;
    // Finds the owners of the links that point to theme i and calls set for each one found. The
    // calls change marks but not the length of the lists, so the loop over links stays valid. The
    // callbacks skip owners already in the wanted state.
    const auto follow = [&](const std::vector<TLibItem<TLibraryLink>>& links, TLibList owners, auto set) {
        for (const auto& link : links)
            if (link.Data.Target == i)
                if (const int owner = FindByKey(d_, owners, link.Data.Key1); owner >= 0) set(owner);
    };
    follow(d_.ClassThemes, TLibList::Classes, [&](int c) {
        if (d_.Classes[c].Checked != on) SetClass(c, on);
    });
    follow(d_.RelationThemes, TLibList::Relations, [&](int r) {
        if (d_.Relations[r].Checked != on) SetRelation(r, on);
    });
    follow(d_.PropertyThemes, TLibList::Properties, [&](int p) {
        if (d_.Properties[p].Checked != on) SetProperty(p, on);
    });
}

// Switching on marks the linked properties directly, not through SetProperty, so the properties'
// own theme links are not switched. Switching off leaves the properties alone but clears the class
// links that point to this relation.
void TLibraryChecks::SetRelation(int i, bool on) {
    d_.Relations[i].Checked = on;
    const TRPL_KEY& key = d_.Relations[i].Data.Key;
    SetLinksOf(TLibLinkList::RelationProps, key, on);
    SetLinksOf(TLibLinkList::RelationThemes, key, on);
    if (on) {
        for (int l : LinksOf(d_.RelationProps, key))
            if (d_.RelationProps[l].Checked && d_.RelationProps[l].Data.Target >= 0)
                d_.Properties[d_.RelationProps[l].Data.Target].Checked = true;
    } else {
        SetLinksTo(TLibLinkList::ClassRels, i, false);
    }
}

// Theme links follow the property both ways. Switching off also clears the class and relation
// links that point to it, so no checked link is left with an unchecked property.
void TLibraryChecks::SetProperty(int i, bool on) {
    d_.Properties[i].Checked = on;
    SetLinksOf(TLibLinkList::PropertyThemes, d_.Properties[i].Data.Key, on);
    if (!on) {
        SetLinksTo(TLibLinkList::ClassProps, i, false);
        SetLinksTo(TLibLinkList::RelationProps, i, false);
    }
}

// The result depends only on the checked schemes: all other marks are cleared first, then each
// scheme adds its own, so two checked schemes give the union of both.
void TLibraryChecks::ApplySchemes() {
    const auto clear = [](auto& items) {
        for (auto& item : items) item.Checked = false;
    };
    clear(d_.Themes), clear(d_.Icons), clear(d_.Properties), clear(d_.Relations), clear(d_.Classes);
    clear(d_.Objects), clear(d_.Templates), clear(d_.AddOns);
    for (TLibLinkList list : {TLibLinkList::ClassProps, TLibLinkList::ClassRels, TLibLinkList::ClassThemes,
                              TLibLinkList::RelationProps, TLibLinkList::RelationThemes, TLibLinkList::PropertyThemes})
        clear(Links(list));
    for (const auto& scheme : d_.Schemes)
        if (scheme.Checked) ApplyScheme(scheme.Data);
}

// Members are marked directly by key, without the effects of SetClass or SetRelation, so a scheme
// must list its links and targets itself. Unknown tags and keys without an item are passed over.
// Templates go through SetTemplate, which also checks the nodes above them.
void TLibraryChecks::ApplyScheme(const TSchemeData& scheme) {
    const auto byKey = [](auto& items, const TRPL_KEY& key) {
        for (auto& item : items)
            if (item.Data.Key == key) item.Checked = true;
    };
    for (const auto& [tag, key] : scheme.Members) {
        if (tag == "THEME") byKey(d_.Themes, key);
        else if (tag == "ICON") byKey(d_.Icons, key);
        else if (tag == "CLASS") byKey(d_.Classes, key);
        else if (tag == "CLASS_PROP") byKey(d_.ClassProps, key);
        else if (tag == "CLASS_REL") byKey(d_.ClassRels, key);
        else if (tag == "CLASS_THEME") byKey(d_.ClassThemes, key);
        else if (tag == "RELATION") byKey(d_.Relations, key);
        else if (tag == "RELATION_PROP") byKey(d_.RelationProps, key);
        else if (tag == "RELATION_THEME") byKey(d_.RelationThemes, key);
        else if (tag == "PROPERTY") byKey(d_.Properties, key);
        else if (tag == "PROPERTY_THEME") byKey(d_.PropertyThemes, key);
        else if (tag == "DATA") byKey(d_.Objects, key);
    }
    for (const TSchemeTemplate& st : scheme.Templates)
        for (size_t i = 0; i < d_.Templates.size(); ++i) {
            const TLibTemplate& t = d_.Templates[i].Data;
            // Kind, location and user must all agree; every template that fits is checked.
            if (t.Node == TLibTemplateNode::Template && t.Item.Header.Kind == st.Kind &&
                t.Item.Storage.Location == st.Storage.Location && t.Item.Storage.User == st.Storage.User)
                SetTemplate(static_cast<int>(i), true);
        }
    for (const std::string& location : scheme.AddOns)
        for (auto& a : d_.AddOns)
            if (AsciiLowerCase(a.Data.Location) == AsciiLowerCase(location)) a.Checked = true;
}

// Changes marks as well as counting. Themes that checked links point to are checked first, so that
// the theme count includes them.
std::vector<std::pair<std::string, int>> TLibraryChecks::ReadySummary() {
    for (const auto* links : {&d_.ClassThemes, &d_.RelationThemes, &d_.PropertyThemes})
        for (const auto& link : *links)
            if (link.Checked && link.Data.Target >= 0) d_.Themes[link.Data.Target].Checked = true;
    int templates = 0;
    // Only real templates count; checked nodes of other kinds, such as parents marked by
    // SetTemplate, do not.
    for (const auto& t : d_.Templates) templates += t.Checked && t.Data.Node == TLibTemplateNode::Template ? 1 : 0;
    const std::pair<std::string, int> counts[] = {
        {"TLIB_READY_THEMES", LibCheckedCount(d_.Themes)},         {"TLIB_READY_CLASSES", LibCheckedCount(d_.Classes)},
        {"TLIB_READY_RELATIONS", LibCheckedCount(d_.Relations)},   {"TLIB_READY_PROPERTIES", LibCheckedCount(d_.Properties)},
        {"TLIB_READY_ICONS", LibCheckedCount(d_.Icons)},           {"TLIB_READY_TEMPLATES", templates},
        {"TLIB_READY_ADDONS", LibCheckedCount(d_.AddOns)},         {"TLIB_READY_DATA", LibCheckedCount(d_.Objects)},
    };
    std::vector<std::pair<std::string, int>> lines;
    for (const auto& c : counts)
        if (c.second > 0) lines.push_back(c);
    return lines;
}

}  // namespace kx
