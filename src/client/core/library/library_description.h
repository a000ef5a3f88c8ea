#pragma once
// The server's solution library as the library wizard lists it: the
// components with a check box each, the links between them, the template
// tree, the add-ons and the stored schemes.
#include <cstdint>
#include <string>
#include <string_view>
#include <map>
#include <utility>
#include <vector>

#include "client/core/records/client_records.h"
#include "common/records/object_records.h"
#include "common/templates/template_header.h"

namespace kx {

// One entry of a list: its record, check box, parent entry (trees; -1 at top)
// and picture bytes (an icon file, empty for none).
template <typename T>
struct TLibItem {
    T Data;
    bool Checked = false;
    int Parent = -1;
    std::string Picture;
};

// A link between two components: own key, owner (first) and target (second);
// Target indexes the target's list (-1 when it is not listed).
struct TLibraryLink {
    TRPL_KEY Key, Key1, Key2;
    int Target = -1;
};

struct TLibraryAddOn {
    std::string Name, Location;
    bool Shortcut = false;
};

struct TSchemeTemplate {
    int Kind = 0;
    TTemplateStorage Storage;
};

// A named selection: keyed members by their element tag (THEME, CLASS_PROP,
// ...), templates and add-on locations.
struct TSchemeData {
    std::string Name, Note;
    std::vector<std::pair<std::string, TRPL_KEY>> Members;
    std::vector<TSchemeTemplate> Templates;
    std::vector<std::string> AddOns;
};

// The template tree: category roots, folders of the category path, templates.
enum class TLibTemplateNode { Root, Folder, Template };
struct TLibTemplate {
    TLibTemplateNode Node = TLibTemplateNode::Template;
    std::string Caption;  // roots and folders
    TTemplateItem Item;   // templates
};

// What a link list links: the owner's list and the target's.
enum class TLibList { Themes, Icons, Properties, Relations, Classes, Objects };

struct TLibraryDescription {
    std::vector<TLibItem<TThemeData>> Themes;
    std::vector<TLibItem<TIconData>> Icons;
    std::vector<TLibItem<TPropertyData>> Properties;
    std::vector<TLibItem<TRelationData>> Relations;
    std::vector<TLibItem<TClassData>> Classes;
    std::vector<TLibItem<TObjectData>> Objects;
    std::vector<TLibItem<TLibraryLink>> PropertyThemes, RelationProps, RelationThemes, ClassProps, ClassRels,
        ClassThemes;
    std::vector<TLibItem<TLibTemplate>> Templates;
    std::vector<TLibItem<TLibraryAddOn>> AddOns;
    std::vector<TLibItem<TSchemeData>> Schemes;
};

// Never throws: what was read before an error stays. Flat lists come sorted
// by name (case ignored), trees with parents before children.
TLibraryDescription ReadLibraryDescription(std::string_view stream);

// What a template row shows: folders their caption, a database script its
// description with "[category - name]", other templates their name.
std::string TemplateCaption(const TLibTemplate& t);
// Indexes of a tree list in display order: each entry followed by its
// children, siblings by caption (case ignored).
std::vector<int> ClassOrder(const TLibraryDescription& d);
std::vector<int> ObjectOrder(const TLibraryDescription& d);
std::vector<int> TemplateOrder(const TLibraryDescription& d);

// The template's root, folders and itself: index of the node a template of
// this kind and category goes under (folders made when missing).
int TemplateFolderNode(TLibraryDescription& d, int kind, const std::string& category);

// Entries whose first key is owner.
std::vector<int> LinksOf(const std::vector<TLibItem<TLibraryLink>>& links, const TRPL_KEY& owner);
int FindByKey(const TLibraryDescription& d, TLibList list, const TRPL_KEY& key);
// Entry indexes of a list by key.
using TLibKeyIndex = std::map<std::pair<int64_t, int64_t>, int>;
inline std::pair<int64_t, int64_t> KeyOrder(const TRPL_KEY& key) { return {key.DbID, key.ID}; }
TLibKeyIndex KeyIndex(const TLibraryDescription& d, TLibList list);

}  // namespace kx
