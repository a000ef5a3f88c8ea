/*
 * Builds and searches the lists of the solution library. Templates become a tree:
 * TemplateFolderNode finds or makes the category root and the folders below it, and the caller
 * then appends the template under the returned index. The order functions turn the Parent indexes
 * of a tree list into display order, sorting siblings by the same caption text the row shows. Key
 * lookups come in two forms, a scan for one key and an index for many. Everything refers to
 * entries by position, so an index holds only until its list is sorted again.
 */
#include "client/core/library/library_description.h"

#include <algorithm>
#include <functional>

#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Groups the entries by parent, sorts each group by lower-cased caption, then walks depth first
// from the top. Entries with Parent -1 share one extra group behind the real ones: with 3 items,
// children[3] holds the top entries. Parent must be -1 or a valid index. An entry that is its own
// ancestor would not be reached from the top and so would be missing from the result.
template <typename T>
std::vector<int> LibOrderBy(const std::vector<TLibItem<T>>& items,
                         const std::function<std::string(const TLibItem<T>&)>& caption) {
    std::vector<std::vector<int>> children(items.size() + 1);
    for (size_t i = 0; i < items.size(); ++i) {
        const int parent = items[i].Parent;
        children[parent < 0 ? items.size() : static_cast<size_t>(parent)].push_back(static_cast<int>(i));
    }
    for (auto& list : children)
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            return AsciiLowerCase(caption(items[a])) < AsciiLowerCase(caption(items[b]));
        });
    std::vector<int> order;
    std::function<void(size_t)> walk = [&](size_t node) {
        for (int child : children[node]) {
            order.push_back(child);
            walk(static_cast<size_t>(child));
        }
    };
    walk(items.size());
    return order;
}

// Linear scan; the first entry wins when a key occurs twice.
template <typename T>
int LibFind(const std::vector<TLibItem<T>>& items, const TRPL_KEY& key) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Data.Key == key) return static_cast<int>(i);
    return -1;
}

template <typename T>
TLibKeyIndex LibIndexOf(const std::vector<TLibItem<T>>& items) {
    TLibKeyIndex index;
    // emplace keeps the entry already there, so a repeated key maps to its first position, the
    // same answer LibFind gives.
    for (size_t i = 0; i < items.size(); ++i) index.emplace(KeyOrder(items[i].Data.Key), static_cast<int>(i));
    return index;
}

// Kinds 1, 2 and 3 give the same text. Since LibChildNode matches roots by caption, their
// templates share one root node.
std::string LibCategoryRootText(int kind) {
    switch (kind) {
        case 1: case 2: case 3: return LangConst("TLIB_TCAT_REPORTS", "Sestavy");
        case 4: return LangConst("TLIB_TCAT_FILTERS", "Filtry");
        case 6: return LangConst("TLIB_TCAT_DBSETUP", "Skripty databáze");
        case 7: return LangConst("TLIB_TCAT_FORMS", "Formuláře");
        case 8: return LangConst("TLIB_TCAT_TIMESHEET", "Časové plány");
        case 9: return LangConst("TLIB_TCAT_ADVICES", "Plánované úlohy");
        case 10: return LangConst("TLIB_TCAT_TSP", "Tabulky");
        default: return LangConst("TLIB_TCAT_OTHERS", "Ostatní");
    }
}

// The child node of parent with this caption, made when missing.
int LibChildNode(TLibraryDescription& d, int parent, TLibTemplateNode node, const std::string& caption) {
    for (size_t i = 0; i < d.Templates.size(); ++i) {
        const auto& t = d.Templates[i];
        // The node type has to match as well, so a template is not taken for a folder of the same
        // name. Case is ignored: "Sales" and "sales" lead to one folder, shown as it was first
        // spelled.
        if (t.Parent == parent && t.Data.Node == node && AsciiLowerCase(t.Data.Caption) == AsciiLowerCase(caption))
            return static_cast<int>(i);
    }
    TLibItem<TLibTemplate> item;
    item.Data.Node = node;
    item.Data.Caption = caption;
    item.Parent = parent;
    d.Templates.push_back(std::move(item));
    return static_cast<int>(d.Templates.size() - 1);
}

}  // namespace

std::string TemplateCaption(const TLibTemplate& t) {
    if (t.Node != TLibTemplateNode::Template) return t.Caption;
    const TTemplateHeader& h = t.Item.Header;
    // A database script with neither name nor category falls through and shows its name, which is
    // then empty.
    if (h.Kind == tkDBSetup && !(h.Name.empty() && h.Cathegory.empty()))
        return h.Description + " [" + h.Cathegory + " - " + h.Name + "]";
    return h.Name;
}

std::vector<int> ClassOrder(const TLibraryDescription& d) {
    return LibOrderBy<TClassData>(d.Classes, [](const TLibItem<TClassData>& c) { return c.Data.Name; });
}

std::vector<int> ObjectOrder(const TLibraryDescription& d) {
    return LibOrderBy<TObjectData>(d.Objects, [](const TLibItem<TObjectData>& o) {
        return TrimWhiteSpace(o.Data.ClassName + " " + o.Data.Name);
    });
}

std::vector<int> TemplateOrder(const TLibraryDescription& d) {
    return LibOrderBy<TLibTemplate>(d.Templates, [](const TLibItem<TLibTemplate>& t) {
        // Equal captions are ordered by kind. Adding 100 keeps the digits aligned for a text
        // comparison: kinds 4 and 10 give "104" and "110", while "4" would sort after "10". The
        // \x01 sorts below printable characters, so "Ab" still comes before "Ab c".
        return TemplateCaption(t.Data) + '\x01' + std::to_string(100 + t.Data.Item.Header.Kind);
    });
}

// Category "A\B" of kind 4 gives the filters root, A below it and B below A, and returns the index
// of B. An empty category returns the root. New nodes are appended to d.Templates, so references
// into that list may dangle after the call; indexes stay good.
int TemplateFolderNode(TLibraryDescription& d, int kind, const std::string& category) {
    int node = LibChildNode(d, -1, TLibTemplateNode::Root, LibCategoryRootText(kind));
    for (const std::string& folder : SplitStr(category, "\\", false))
        if (!folder.empty()) node = LibChildNode(d, node, TLibTemplateNode::Folder, folder);
    return node;
}

std::vector<int> LinksOf(const std::vector<TLibItem<TLibraryLink>>& links, const TRPL_KEY& owner) {
    std::vector<int> found;
    for (size_t i = 0; i < links.size(); ++i)
        if (links[i].Data.Key1 == owner) found.push_back(static_cast<int>(i));
    return found;
}

int FindByKey(const TLibraryDescription& d, TLibList list, const TRPL_KEY& key) {
    switch (list) {
        case TLibList::Themes: return LibFind(d.Themes, key);
        case TLibList::Icons: return LibFind(d.Icons, key);
        case TLibList::Properties: return LibFind(d.Properties, key);
        case TLibList::Relations: return LibFind(d.Relations, key);
        case TLibList::Classes: return LibFind(d.Classes, key);
        case TLibList::Objects: return LibFind(d.Objects, key);
    }
    return -1;
}

TLibKeyIndex KeyIndex(const TLibraryDescription& d, TLibList list) {
    switch (list) {
        case TLibList::Themes: return LibIndexOf(d.Themes);
        case TLibList::Icons: return LibIndexOf(d.Icons);
        case TLibList::Properties: return LibIndexOf(d.Properties);
        case TLibList::Relations: return LibIndexOf(d.Relations);
        case TLibList::Classes: return LibIndexOf(d.Classes);
        case TLibList::Objects: return LibIndexOf(d.Objects);
    }
    return {};
}

}  // namespace kx
