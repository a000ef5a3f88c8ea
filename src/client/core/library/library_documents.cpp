/*
 * Turns the check marks of a library description into the texts sent to the server. The selection
 * document nests the checked links inside the row of their checked owner, while the scheme
 * document lists every checked entry flat under its own tag, in the form the description reader
 * takes back. The check marks are taken as they stand and the description is not changed. The
 * parameter functions only assemble name=value pairs and leave the quoting to the comma-text
 * writer.
 */
#include "client/core/library/library_documents.h"

#include "common/text/param_list.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Drops a \r that is followed by \n, so "a\r\nb" becomes "a b" with one blank. A lone \r or \n
// also becomes a blank, and two line breaks in a row give two.
std::string LibOneLine(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out += (text[i] == '\r' || text[i] == '\n') ? ' ' : text[i];
    }
    return out;
}

// Writes the RPL_GUID_ pair of elements, the form the description reader recognizes as 3.x keys.
// Returns the row so that the caller can hang link sections into it.
XmlNode LibKeyRow(XmlNode section, const TRPL_KEY& key) {
    XmlNode row = section.appendChild("R");
    row.appendChild("RPL_GUID_DB", std::to_string(key.DbID));
    row.appendChild("RPL_GUID_ID", std::to_string(key.ID));
    return row;
}

template <typename T>
void LibCheckedRows(XmlNode section, const std::vector<TLibItem<T>>& items) {
    for (const auto& item : items)
        if (item.Checked) LibKeyRow(section, item.Data.Key);
}

// A section of the checked links of owner inside its open row.
void LibLinkSection(XmlNode row, const char* name, const std::vector<TLibItem<TLibraryLink>>& links, const TRPL_KEY& owner) {
    XmlNode section = row.appendChild(name);
    // The section element is already there, so an owner without checked links gets an empty
    // section. The key written is the link's own, not that of its target.
    for (int i : LinksOf(links, owner))
        if (links[i].Checked) LibKeyRow(section, links[i].Data.Key);
}

// Themes the checked links point to that are listed but not checked go too.
void LibThemesSection(XmlNode root, const TLibraryDescription& d) {
    XmlNode themes = root.appendChild("THEMES");
    LibCheckedRows(themes, d.Themes);
    // A checked link may point to a theme the user left unchecked; sending the link alone would
    // leave out the theme it needs. Themes that are checked were written just above and are passed
    // over. A target of -1 means the theme is not listed, and the test must come before the index
    // is used.
    for (const auto* links : {&d.ClassThemes, &d.RelationThemes, &d.PropertyThemes})
        for (const auto& link : *links)
            if (link.Checked && link.Data.Target >= 0 && !d.Themes[link.Data.Target].Checked)
                LibKeyRow(themes, link.Data.Key2);
}

// Links are written only inside the row of a checked owner, so one that is checked under an
// unchecked owner is not sent from here. Classes go in tree order, which puts a parent class
// before its descendants.
void LibOwnerSections(XmlNode root, const TLibraryDescription& d) {
    XmlNode properties = root.appendChild("PROPERTIES");
    for (const auto& p : d.Properties)
        if (p.Checked) {
            LibLinkSection(LibKeyRow(properties, p.Data.Key), "PROPERTY_THEMES", d.PropertyThemes, p.Data.Key);
        }
    XmlNode relations = root.appendChild("RELATIONS");
    for (const auto& r : d.Relations)
        if (r.Checked) {
            const XmlNode row = LibKeyRow(relations, r.Data.Key);
            LibLinkSection(row, "RELATION_THEMES", d.RelationThemes, r.Data.Key);
            LibLinkSection(row, "RELATION_PROPS", d.RelationProps, r.Data.Key);
        }
    XmlNode classes = root.appendChild("CLASSES");
    for (int i : ClassOrder(d))
        if (d.Classes[i].Checked) {
            const TRPL_KEY& key = d.Classes[i].Data.Key;
            const XmlNode row = LibKeyRow(classes, key);
            LibLinkSection(row, "CLASS_THEMES", d.ClassThemes, key);
            LibLinkSection(row, "CLASS_PROPS", d.ClassProps, key);
            LibLinkSection(row, "CLASS_RELS", d.ClassRels, key);
        }
}

std::string LibAddOnTag(const TLibraryAddOn& a) { return a.Shortcut ? "SHORTCUT" : "ADDON"; }

}  // namespace

// The check boxes of all lists go into one document. addOns may be null; otherwise it is
// overwritten, and ends up empty when no add-on is checked.
std::string WriteSelectionDocument(const TLibraryDescription& d, std::string* addOns) {
    XmlDocument doc = XmlDocument::Create("DATASET");
    XmlNode root = doc.root();
    LibThemesSection(root, d);
    LibCheckedRows(root.appendChild("ICONS"), d.Icons);
    LibOwnerSections(root, d);
    XmlNode objects = root.appendChild("OBJECTS");
    // Tree order again: a parent object is written before the objects below it.
    for (int i : ObjectOrder(d))
        if (d.Objects[i].Checked) LibKeyRow(objects, d.Objects[i].Data.Key);
    XmlNode templates = root.appendChild("TEMPLATE_HEADERS");
    for (int i : TemplateOrder(d)) {
        const auto& t = d.Templates[i];
        // Roots and folders have check boxes too, but they exist only for display and have no
        // storage to send.
        if (!t.Checked || t.Data.Node != TLibTemplateNode::Template) continue;
        // The element name depends on the template's kind; the attributes say where the template
        // is stored. User and attr are left out when they are empty or zero.
        XmlNode e = templates.appendChild(TemplateKindDescs(t.Data.Item.Header.Kind).rootElement);
        e.setAttr("location", t.Data.Item.Storage.Location);
        if (!t.Data.Item.Storage.User.empty()) e.setAttr("user", t.Data.Item.Storage.User);
        if (t.Data.Item.Storage.Attr != 0) e.setAttr("attr", std::to_string(t.Data.Item.Storage.Attr));
    }
    XmlNode addOnSection = root.appendChild("ADDONS");
    std::vector<std::string> locations;
    for (const auto& a : d.AddOns)
        if (a.Checked) {
            addOnSection.appendChild(LibAddOnTag(a.Data)).setAttr("location", a.Data.Location);
            locations.push_back(a.Data.Location);
        }
    if (addOns) {
        // Each quoted, its own quotes doubled, so a location never splits.
        addOns->clear();
        for (const std::string& location : locations) {
            std::string quoted;
            // Locations x and y"z give "x","y""z": the inner quote is doubled and the comma
            // between the pairs stays the only separator.
            for (char c : location) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            *addOns += (addOns->empty() ? "\"" : ",\"") + quoted + "\"";
        }
    }
    return doc.saveMemory({.encoding = "windows-1250"});
}

// Entries are written in list order, without the tree order of the selection. Links stand on their
// own here, so a checked link is written whether or not its owner is checked.
std::string WriteSchemeDocument(const TLibraryDescription& d, const std::string& name, const std::string& note,
                                const std::string& langId) {
    XmlDocument doc = XmlDocument::Create("SCHEME");
    XmlNode root = doc.root();
    root.setAttr("name", name);
    root.setAttr("note", LibOneLine(note));
    root.setAttr("langid", langId);
    // Takes components and links alike, because both have a Key in their Data. For a link that is
    // the key of the link itself, so its two ends are not repeated in the scheme.
    const auto keyed = [&root](const char* tag, const auto& items) {
        for (const auto& item : items)
            if (item.Checked) {
                XmlNode e = root.appendChild(tag);
                e.setAttr("key_db", std::to_string(item.Data.Key.DbID));
                e.setAttr("key_id", std::to_string(item.Data.Key.ID));
            }
    };
    // These tags are what SchemeMember stores with each key when the scheme is read back, so a
    // renamed tag would no longer match schemes already stored.
    keyed("THEME", d.Themes);
    keyed("ICON", d.Icons);
    keyed("CLASS", d.Classes);
    keyed("CLASS_PROP", d.ClassProps);
    keyed("CLASS_REL", d.ClassRels);
    keyed("CLASS_THEME", d.ClassThemes);
    keyed("RELATION", d.Relations);
    keyed("RELATION_PROP", d.RelationProps);
    keyed("RELATION_THEME", d.RelationThemes);
    keyed("PROPERTY", d.Properties);
    keyed("PROPERTY_THEME", d.PropertyThemes);
    keyed("DATA", d.Objects);
    for (const auto& t : d.Templates)
        if (t.Checked && t.Data.Node == TLibTemplateNode::Template) {
            XmlNode e = root.appendChild("TEMPLATE");
            WriteTemplateStorage(e, t.Data.Item.Storage);
            // The kind travels as a file extension; the reader turns it back with
            // TemplateKindFromExt.
            e.setAttr("kind", TemplateKindDescs(t.Data.Item.Header.Kind).extension);
        }
    for (const auto& a : d.AddOns)
        if (a.Checked) root.appendChild(LibAddOnTag(a.Data)).setAttr("location", a.Data.Location);
    return doc.saveMemory({.encoding = "windows-1250", .indent = true});
}

// The pairs are joined as a whole: langId "cs" with data gives the two values langid=cs and
// data=1.
std::string CompInfoParams(const std::string& langId, bool withData) {
    return JoinCommaQuoted({"langid=" + langId, std::string("data=") + (withData ? "1" : "0")});
}

std::string ImportParams(const std::string& langId) { return JoinCommaQuoted({"langid=" + langId, "mode=1"}); }

// The same parameters as a direct import plus a name and a note. The note is put on one line, as
// in the scheme document.
std::string ImportScriptParams(const std::string& langId, const std::string& name, const std::string& note) {
    return JoinCommaQuoted({"langid=" + langId, "mode=1", "dbsid=" + name, "note=" + LibOneLine(note)});
}

std::string SchemeUploadParams(const std::string& name, const std::string& langId) {
    return JoinCommaQuoted({"name=" + name, "langid=" + langId});
}

}  // namespace kx
