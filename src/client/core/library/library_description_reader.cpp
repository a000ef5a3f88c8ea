// Reads the library description (stream "typeLibCompInfo"): a DATASET whose
// sections under the root are the component lists, read in a fixed order.
#include <algorithm>

#include "client/core/library/library_description.h"
#include "client/core/records/record_readers.h"
#include "common/text/base64.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// The library keeps 3.x keys (RPL_GUID_*); a 4.x row names its own.
int LibGenOf(const XmlNode& row) { return row.child("RPL_GUID_ID") ? 3 : 4; }

// A row without ICON_SMALL gives an empty string, which the callers take as no picture.
std::string LibPicture(const XmlNode& row) {
    const XmlNode icon = row.child("ICON_SMALL");
    return icon ? DecodeBase64(icon.text()) : std::string();
}

// A missing section reads as an empty one, so a description that leaves out a list is no error.
std::vector<XmlNode> LibRows(const XmlNode& root, std::string_view section) {
    const XmlNode s = root.child(section);
    return s ? s.children() : std::vector<XmlNode>();
}

// Moves the entries, so it has to run before anything stores a position in the list. That is why
// the link targets are resolved in Finish and not while reading.
template <typename T>
void LibSortByName(std::vector<TLibItem<T>>& items, std::string (*name)(const T&)) {
    std::stable_sort(items.begin(), items.end(), [name](const TLibItem<T>& a, const TLibItem<T>& b) {
        return AsciiLowerCase(name(a.Data)) < AsciiLowerCase(name(b.Data));
    });
}

template <typename T>
std::string LibNameOf(const T& data) { return data.Name; }

// owner and target name the two sides of the link for ReadLinkKeys. Target keeps its default of -1
// here; LibLinkTargets fills it in later.
void LibReadLinks(const XmlNode& root, std::string_view section, std::string_view owner, std::string_view target,
               std::vector<TLibItem<TLibraryLink>>& out) {
    for (const XmlNode& row : LibRows(root, section)) {
        TLinkKeys keys;
        ReadLinkKeys(row, keys, owner, target);
        out.push_back({{keys.Key, keys.Key1, keys.Key2}});
    }
}

// A tree list: the entry goes under its parent listed before it, else to the top.
template <typename T>
void LibPlaceUnderParents(std::vector<TLibItem<T>>& items) {
    // Maps the keys of the entries passed so far to their positions. A parent is found only among
    // earlier entries, so Parent is below the entry's own index and no cycle can arise, not even
    // from an entry that names itself. Rows X (parent Y), Y, Z (parent Y) put X at the top and Z
    // under index 1.
    TLibKeyIndex seen;
    for (size_t i = 0; i < items.size(); ++i) {
        const TRPL_KEY& parent = items[i].Data.ParentKey;
        if (parent.DbID != 0 || parent.ID != 0)
            if (const auto p = seen.find(KeyOrder(parent)); p != seen.end()) items[i].Parent = p->second;
        seen.emplace(KeyOrder(items[i].Data.Key), static_cast<int>(i));
    }
}

// Resolves the second key of each link to a position in the target list. The index is built once
// per call, so each link costs a map lookup and not a scan. A target that is not listed leaves -1,
// which users of Target have to test before indexing.
void LibLinkTargets(const TLibraryDescription& d, std::vector<TLibItem<TLibraryLink>>& links, TLibList list) {
    const TLibKeyIndex index = KeyIndex(d, list);
    for (auto& link : links) {
        const auto found = index.find(KeyOrder(link.Data.Key2));
        link.Data.Target = found == index.end() ? -1 : found->second;
    }
}

// Turns each entry's icon key into a position in the Icons list, or -1 when that icon is not
// listed.
template <typename T>
void LibIconIndexes(const TLibKeyIndex& icons, std::vector<TLibItem<T>>& items) {
    for (auto& item : items) {
        const auto found = icons.find(KeyOrder(item.Data.IconKey));
        item.Data.ImageIndex = found == icons.end() ? -1 : found->second;
    }
}

class TDescriptionReader {
public:
    TDescriptionReader(TLibraryDescription& d, const XmlNode& root) : d_(d), root_(root) {}

    // Fills the description section by section. An exception from one of the readers leaves the
    // remaining sections empty, while the lists already filled stay in d_, which belongs to the
    // caller.
    void Run() {
        Themes();
        Icons();
        Properties();
        LibReadLinks(root_, "PROPERTY_THEMES", "PROPERTIES", "THEMES", d_.PropertyThemes);
        Relations();
        LibReadLinks(root_, "RELATION_PROPS", "RELATIONS", "PROPERTIES", d_.RelationProps);
        LibReadLinks(root_, "RELATION_THEMES", "RELATIONS", "THEMES", d_.RelationThemes);
        Classes();
        LibReadLinks(root_, "CLASS_PROPS", "CLASSES", "PROPERTIES", d_.ClassProps);
        LibReadLinks(root_, "CLASS_RELS", "CLASSES", "RELATIONS", d_.ClassRels);
        LibReadLinks(root_, "CLASS_THEMES", "CLASSES", "THEMES", d_.ClassThemes);
        Objects();
        Templates();
        AddOns();
        Schemes();
    }

    // Links find their targets once every list is read (also after an error).
    static void Finish(TLibraryDescription& d) {
        LibLinkTargets(d, d.PropertyThemes, TLibList::Themes);
        LibLinkTargets(d, d.RelationProps, TLibList::Properties);
        LibLinkTargets(d, d.RelationThemes, TLibList::Themes);
        LibLinkTargets(d, d.ClassProps, TLibList::Properties);
        LibLinkTargets(d, d.ClassRels, TLibList::Relations);
        LibLinkTargets(d, d.ClassThemes, TLibList::Themes);
        // Classes and objects share this one index. Icons are not sorted after reading, so the
        // position found here agrees with the ImageIndex the icon got in Icons().
        const TLibKeyIndex icons = KeyIndex(d, TLibList::Icons);
        LibIconIndexes(icons, d.Classes);
        LibIconIndexes(icons, d.Objects);
    }

private:
    void Themes() {
        for (const XmlNode& row : LibRows(root_, "THEMES")) {
            TLibItem<TThemeData> item;
            ReadThemeData(row, &item.Data);
            item.Picture = LibPicture(row);
            d_.Themes.push_back(std::move(item));
        }
        LibSortByName(d_.Themes, &LibNameOf<TThemeData>);
    }
    void Icons() {
        for (const XmlNode& row : LibRows(root_, "ICONS")) {
            TLibItem<TIconData> item;
            ReadIconData(LibGenOf(row), row, &item.Data);
            item.Picture = LibPicture(row);
            item.Data.HasSmall = !item.Picture.empty();
            // The size before the push is the position the icon is about to take: the first icon
            // gets 0. Sorting this list later would break that match.
            item.Data.ImageIndex = static_cast<int32_t>(d_.Icons.size());
            d_.Icons.push_back(std::move(item));
        }
    }
    void Properties() {
        for (const XmlNode& row : LibRows(root_, "PROPERTIES")) {
            TLibItem<TPropertyData> item;
            ReadPropertyData(LibGenOf(row), row, &item.Data, false, false);
            d_.Properties.push_back(std::move(item));
        }
        LibSortByName(d_.Properties, &LibNameOf<TPropertyData>);
    }
    void Relations() {
        for (const XmlNode& row : LibRows(root_, "RELATIONS")) {
            TLibItem<TRelationData> item;
            ReadRelationData(LibGenOf(row), row, &item.Data);
            d_.Relations.push_back(std::move(item));
        }
        LibSortByName(d_.Relations, &LibNameOf<TRelationData>);
    }
    void Classes() {
        for (const XmlNode& row : LibRows(root_, "CLASSES")) {
            TLibItem<TClassData> item;
            ReadClassData(LibGenOf(row), row, &item.Data);
            d_.Classes.push_back(std::move(item));
        }
        // Not sorted by name here, since sorting would move parents away from the positions just
        // stored. ClassOrder gives the sorted view.
        LibPlaceUnderParents(d_.Classes);
    }
    void Objects() {
        for (const XmlNode& row : LibRows(root_, "OBJECTS")) {
            TLibItem<TObjectData> item;
            ReadObjectData(LibGenOf(row), row, &item.Data);
            d_.Objects.push_back(std::move(item));
        }
        LibPlaceUnderParents(d_.Objects);
    }
    void Templates() {
        for (const XmlNode& element : LibRows(root_, "TEMPLATE_HEADERS")) {
            TLibItem<TLibTemplate> item;
            item.Data.Item.Header = ReadTemplateHeader(element);
            // Skipped before the folder lookup, so an unusable header leaves no empty folder
            // behind in the tree.
            if (item.Data.Item.Header.Kind == tkNone) continue;
            item.Data.Item.Storage = ReadTemplateStorage(element);
            // May append the root and folders to d_.Templates, which is why the template itself is
            // pushed afterwards: its parents then stand before it. item is a local, so growth of
            // the list does not touch it.
            item.Parent = TemplateFolderNode(d_, item.Data.Item.Header.Kind, item.Data.Item.Header.Cathegory);
            d_.Templates.push_back(std::move(item));
        }
    }
    void AddOns() {
        // Any element other than SHORTCUT counts as a plain add-on; its text is the name shown.
        for (const XmlNode& element : LibRows(root_, "ADDONS"))
            d_.AddOns.push_back({{element.text(), element.attr("location"), element.name() == "SHORTCUT"}});
        LibSortByName(d_.AddOns, &LibNameOf<TLibraryAddOn>);
    }
    void Schemes() {
        for (const XmlNode& element : LibRows(root_, "SCHEMES")) {
            TLibItem<TSchemeData> item;
            item.Data.Name = element.attr("name");
            item.Data.Note = element.attr("note");
            for (const XmlNode& member : element.children()) SchemeMember(item.Data, member);
            d_.Schemes.push_back(std::move(item));
        }
        LibSortByName(d_.Schemes, &LibNameOf<TSchemeData>);
    }
    // Sorts a member into one of three lists by its tag. Templates are known by storage and kind,
    // add-ons by location alone, and everything else by tag and key. An unknown tag is kept as a
    // keyed member and not refused here.
    static void SchemeMember(TSchemeData& scheme, const XmlNode& member) {
        const std::string tag = member.name();
        if (tag == "TEMPLATE") {
            TSchemeTemplate t;
            t.Storage = ReadTemplateStorage(member);
            t.Kind = TemplateKindFromExt(member.attr("kind"));
            // Sets the kind explicitly when the attribute is missing or empty, so the result does
            // not depend on what the extension lookup makes of an empty text.
            if (member.attr("kind").empty()) t.Kind = tkNone;
            scheme.Templates.push_back(std::move(t));
        } else if (tag == "ADDON" || tag == "SHORTCUT") {
            scheme.AddOns.push_back(member.attr("location"));
        } else {
            TRPL_KEY key;
            ReadRplKeyAttributes(member, key);
            scheme.Members.emplace_back(tag, key);
        }
    }

    TLibraryDescription& d_;
    // A node of the document loaded in ReadLibraryDescription. The reader is a temporary there and
    // ends before that document does.
    XmlNode root_;
};

}  // namespace

TLibraryDescription ReadLibraryDescription(std::string_view stream) {
    TLibraryDescription d;
    try {
        const XmlDocument xml = LoadXMLDocumentFromStream(stream);
        // A stream without a document element gives an empty description and not an error.
        if (HasDocumentElement(xml)) TDescriptionReader(d, xml.root()).Run();
    } catch (const std::exception&) {
        // What was read stays; the wizard goes on with it.
    }
    // Outside the try block so that it also runs after a failed read. Without it, links already
    // read would keep Target -1 and look as if they pointed at unlisted entries.
    TDescriptionReader::Finish(d);
    return d;
}

}  // namespace kx
