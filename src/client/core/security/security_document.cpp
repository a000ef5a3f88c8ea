/*
 * Converts security XML into users, record entries and rights tables, and writes the changes back
 * as XML sections. The public readers and writers of each kind are thin wrappers around two
 * templates, ReadKindRights and WriteKindRights, which get their element names from
 * SecSectionNames. Both directions find an item by the text key from RightsKeyOf, so the reader
 * and the writer must form it alike. A document is put together as head, sections and tail, and
 * SecurityDocumentBytes converts the finished text.
 */
#include "client/core/security/security_document.h"

#include "client/core/security/security_rights_rules.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_markup.h"

namespace kx {
namespace {

std::string SecNum(int value) { return std::to_string(value); }

// The rights section of a kind, as the reply and the update name it.
struct TSecSectionNames {
    // The views point at string literals, so they stay valid after SecSectionNames returns.
    std::string_view list, rights, itemTag;
};
TSecSectionNames SecSectionNames(TSecurityTableType kind) {
    switch (kind) {
    case TSecurityTableType::Class: return {"CLASSES", "SECURITY_CLASSES", "CLASS"};
    case TSecurityTableType::Prop: return {"PROPERTIES", "SECURITY_PROPERTIES", "PROPERTY"};
    case TSecurityTableType::Rel: return {"RELATIONS", "SECURITY_RELATIONS", "RELATION"};
    case TSecurityTableType::Template: return {"TEMPLATES", "SECURITY_TEMPLATES", "TEMPLATE"};
    case TSecurityTableType::Solution: return {"SOLUTIONS", "SECURITY_SOLUTIONS", "SOLUTION"};
    default: return {"OBJECTS", "SECURITY_OBJECTS", "OBJECT"};
    }
}

template <class TEntry>
void ReadKindRights(const XmlDocument& doc, TSecurityTableType kind, TSecRightsTable& rights,
                    std::vector<TEntry>& entries) {
    // A document without a root leaves the table and the entries as they were. Otherwise entries
    // are appended without clearing, so reading twice into one vector repeats them, while the
    // rights merge by key.
    const XmlNode root = doc.root();
    if (!root) return;
    const TSecSectionNames names = SecSectionNames(kind);
    for (const XmlNode& list : root.children(names.list))
        for (const XmlNode& child : list.children()) {
            TEntry entry;
            if (entry.LoadFromNode(child)) entries.push_back(std::move(entry));
        }
    for (const XmlNode& section : root.children(names.rights))
        for (const XmlNode& owner : section.children("USER")) {
            // Upper case makes the key independent of how the document writes ASCII letters.
            // WriteOwnerRights looks up with the owner's UserName unchanged, so that name must be
            // in the same upper-case form to be found.
            const std::string userName = AsciiUpperCase(owner.attr("name"));
            for (const XmlNode& child : owner.children()) {
                // The element has to be loaded into an item first, because the key is made of the
                // ids it carries.
                std::unique_ptr<TSecRightsItem> item = NewRightsItem(kind);
                if (!item->LoadFromNode(child)) continue;
                const std::string key = RightsKeyOf(kind, item->SolId, item->Id, userName);
                if (auto found = rights.find(key); found != rights.end()) {
                    // The existing object is reloaded in place rather than replaced, so pointers
                    // to it stay valid; the temporary item is dropped.
                    found->second->LoadFromNode(child);
                    continue;
                }
                item->UserName = userName;
                rights.emplace(key, std::move(item));
            }
        }
}

// The record key of an entry as its kind's rights keys use it.
struct TSecEntryKey {
    // A part the kind does not use stays 0; RightsKeyOf leaves it out of the key.
    int solId = 0, id = 0;
};
TSecEntryKey SecEntryKeyOf(const TScClass& e) { return {e.SolId, e.Id}; }
TSecEntryKey SecEntryKeyOf(const TScProperty& e) { return {0, e.Id}; }
TSecEntryKey SecEntryKeyOf(const TScRelation& e) { return {0, e.Id}; }
TSecEntryKey SecEntryKeyOf(const TScTemplate& e) { return {e.SolId, e.Id}; }
TSecEntryKey SecEntryKeyOf(const TScSolution& e) { return {e.SolId, 0}; }
TSecEntryKey SecEntryKeyOf(const TScObject& e) { return {0, e.Id}; }

// Class record 15 of solution 2 with state 1 and rights 1, 1, 0, 0 becomes a CLASS element with
// sol="2", id="15", state="1" and the text 1100.
void WriteRightsElement(std::string& out, std::string_view tag, const TSecRightsItem& item) {
    out += "<";
    out += tag;
    const TSecurityTableType kind = item.Type;
    if (kind == TSecurityTableType::Class || kind == TSecurityTableType::Template ||
        kind == TSecurityTableType::Solution)
        out += " sol=\"" + SecNum(item.SolId) + "\"";
    // A solution is identified by sol alone, and properties, relations and objects by id alone;
    // classes and templates need both.
    if (kind != TSecurityTableType::Solution) out += " id=\"" + SecNum(item.Id) + "\"";
    out += " state=\"" + SecNum(item.State) + "\"";
    // State 3 marks a deletion, for which the key is enough, so no rights are written.
    if (item.State == 3) {
        out += " />\r\n";
        return;
    }
    out += ">";
    // The digits have no separator, so each right must be a single digit, and their order has to
    // match the letters in the section's rights attribute.
    for (int i = 0; i < item.RightsCount(); ++i) out += SecNum(item.Rights[i]);
    out += "</";
    out += tag;
    out += ">\r\n";
}

// Writes the USER element even when none of the owner's items changed. The table is not const
// because normalising may change the state of its items.
void WriteOwnerRights(std::string& out, TSecurityTableType kind, const TScUser& owner, TSecRightsTable& rights,
                      const std::vector<TSecEntryKey>& keys) {
    out += "<USER name=\"" + XmlAttrValue(owner.UserName) + "\">\r\n";
    const std::string_view tag = SecSectionNames(kind).itemTag;
    // The output follows the order of the entries, not that of the unordered table. Rights of a
    // record that is not among the entries are not written.
    for (const TSecEntryKey& k : keys) {
        auto found = rights.find(RightsKeyOf(kind, k.solId, k.id, owner.UserName));
        if (found == rights.end()) continue;
        TSecRightsItem& item = *found->second;
        // Must come before the state test: it turns a new item that is back at the defaults from 2
        // to 0, which is then skipped, and a changed one from 1 to 3, which goes out as a
        // deletion. Repeating it changes nothing more.
        NormaliseRightsItem(item);
        if (item.State != 0) WriteRightsElement(out, tag, item);
    }
    out += "</USER>\r\n";
}

// The opening is the complete start tag with its attributes, while the end tag comes from
// SecSectionNames, so both must name the same element.
template <class TEntry>
void WriteKindRights(std::string& out, TSecurityTableType kind, std::string_view opening, const TScUserList& users,
                     const TScUserList& groups, TSecRightsTable& rights, const std::vector<TEntry>& entries) {
    // The keys are worked out once, since every group and user goes through the same records.
    std::vector<TSecEntryKey> keys;
    keys.reserve(entries.size());
    for (const TEntry& e : entries) keys.push_back(SecEntryKeyOf(e));
    out += opening;
    out += "\r\n";
    for (const auto& group : groups) WriteOwnerRights(out, kind, *group, rights, keys);
    for (const auto& user : users) WriteOwnerRights(out, kind, *user, rights, keys);
    out += "</";
    out += SecSectionNames(kind).rights;
    out += ">\r\n";
}

// The name goes into an attribute and is escaped for it; full name and note may hold free text and
// go into CDATA sections.
void WriteGroupElement(const TScUser& group, std::string& out) {
    out += "<USER name=\"" + XmlAttrValue(group.UserName) + "\" state=\"" + SecNum(group.State) + "\"";
    out += " flag_group=\"1\" UI=\"" + SecNum(group.UI) + "\">\r\n";
    out += "<NAME>" + CDataSection(group.FullName) + "</NAME>";
    out += "<NOTE>" + CDataSection(group.Note) + "</NOTE>";
    out += "</USER>\r\n";
}

}  // namespace

// Solution 3, record 12 and owner SALES give "3_12_SALES". The numbers come first and contain no
// underscore, so an underscore in the name cannot make two keys of one kind equal.
std::string ClassRightsKey(int solId, int id, std::string_view name) {
    return SecNum(solId) + "_" + SecNum(id) + "_" + std::string(name);
}
// Property 12, relation 12 and object 12 of one owner all give the same key, as does solution 12,
// so each kind needs a table of its own.
std::string PropertyRightsKey(int id, std::string_view name) { return SecNum(id) + "_" + std::string(name); }
std::string RelationRightsKey(int id, std::string_view name) { return SecNum(id) + "_" + std::string(name); }
std::string TemplateRightsKey(int solId, int id, std::string_view name) {
    return SecNum(solId) + "_" + SecNum(id) + "_" + std::string(name);
}
std::string SolutionRightsKey(int solId, std::string_view name) { return SecNum(solId) + "_" + std::string(name); }
std::string ObjectRightsKey(int id, std::string_view name) { return SecNum(id) + "_" + std::string(name); }

// Properties, relations and objects ignore solId, and solutions ignore id; callers may pass
// anything for the unused part.
std::string RightsKeyOf(TSecurityTableType kind, int solId, int id, std::string_view name) {
    switch (kind) {
    case TSecurityTableType::Class: return ClassRightsKey(solId, id, name);
    case TSecurityTableType::Prop: return PropertyRightsKey(id, name);
    case TSecurityTableType::Rel: return RelationRightsKey(id, name);
    case TSecurityTableType::Template: return TemplateRightsKey(solId, id, name);
    case TSecurityTableType::Solution: return SolutionRightsKey(solId, name);
    default: return ObjectRightsKey(id, name);
    }
}

// The kind picks the concrete class, whose LoadFromNode then reads the element. A kind without a
// case of its own is treated as an object, as in SecSectionNames and RightsKeyOf.
std::unique_ptr<TSecRightsItem> NewRightsItem(TSecurityTableType kind) {
    switch (kind) {
    case TSecurityTableType::Class: return std::make_unique<TSecClass>();
    case TSecurityTableType::Prop: return std::make_unique<TSecProperty>();
    case TSecurityTableType::Rel: return std::make_unique<TSecRelation>();
    case TSecurityTableType::Template: return std::make_unique<TSecTemplate>();
    case TSecurityTableType::Solution: return std::make_unique<TSecSolution>();
    default: return std::make_unique<TSecObject>();
    }
}

// Leaves the SECURITY element open; the sections follow, and SecurityDocumentTail closes it.
std::string SecurityDocumentHead() { return "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\r\n<SECURITY>\r\n"; }
std::string SecurityDocumentTail() { return "</SECURITY>\r\n"; }
std::string SecurityDocumentBytes(std::string_view utf8) { return Utf8ToCp1250Lenient(utf8); }

// A missing parameter and one with empty text give the same result, so the caller cannot tell them
// apart.
std::string ReadSecurityParam(const XmlDocument& doc, std::string_view name) {
    const XmlNode root = doc.root();
    if (!root) return {};
    for (const XmlNode& param : root.children("PARAM"))
        if (param.attr("name") == name) return param.text();
    return {};
}

// Adds to both lists without clearing them, so a reload into filled lists needs them emptied
// first.
void ReadSecurityUsers(const XmlDocument& doc, TScUserList& users, TScUserList& groups) {
    const XmlNode root = doc.root();
    if (!root) return;
    for (const XmlNode& section : root.children("USERS"))
        for (const XmlNode& child : section.children()) {
            auto user = std::make_unique<TScUser>();
            // IsGroup is tested only after a successful load, since it decides which list takes
            // ownership of the item.
            if (!user->LoadFromNode(child)) continue;
            (user->IsGroup != 0 ? groups : users).push_back(std::move(user));
        }
}

void ReadClassRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScClass>& entries) {
    ReadKindRights(doc, TSecurityTableType::Class, rights, entries);
}
void ReadPropertyRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScProperty>& entries) {
    ReadKindRights(doc, TSecurityTableType::Prop, rights, entries);
}
void ReadRelationRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScRelation>& entries) {
    ReadKindRights(doc, TSecurityTableType::Rel, rights, entries);
}
void ReadTemplateRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScTemplate>& entries) {
    ReadKindRights(doc, TSecurityTableType::Template, rights, entries);
}
void ReadSolutionRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScSolution>& entries) {
    ReadKindRights(doc, TSecurityTableType::Solution, rights, entries);
}
void ReadObjectRights(const XmlDocument& doc, TSecRightsTable& rights, std::vector<TScObject>& entries) {
    ReadKindRights(doc, TSecurityTableType::Object, rights, entries);
}

// The USERS element is written even when nobody changed; users and groups with state 0 are left
// out.
void WriteSecurityUsers(std::string& out, const TScUserList& users, const TScUserList& groups) {
    out += "<USERS>\r\n";
    for (const auto& group : groups)
        if (group->State != 0) WriteGroupElement(*group, out);
    for (const auto& user : users)
        if (user->State != 0) WriteUserElement(*user, out, false);
    out += "</USERS>\r\n";
}

// The rights attribute names the letters of the digits in each item: a single A here, SUIM for
// classes and objects, SU for properties and relations.
void WriteSolutionRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                         TSecRightsTable& rights, const std::vector<TScSolution>& entries) {
    WriteKindRights(out, TSecurityTableType::Solution, "<SECURITY_SOLUTIONS rights=\"A\">", users, groups, rights,
                    entries);
}
// Here and in WriteTemplateRights groups is the last parameter, while the other writers take it
// right after users. Both lists have the same type, so the compiler will not notice a swap.
void WriteClassRights(std::string& out, int solId, const TScUserList& users, TSecRightsTable& rights,
                      const std::vector<TScClass>& entries, const TScUserList& groups) {
    // The solution id stands on the section, and each CLASS element still carries its own sol,
    // taken from the item.
    WriteKindRights(out, TSecurityTableType::Class,
                    "<SECURITY_CLASSES sol_id=\"" + SecNum(solId) + "\" rights=\"SUIM\">", users, groups, rights,
                    entries);
}
void WritePropertyRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                         TSecRightsTable& rights, const std::vector<TScProperty>& entries) {
    WriteKindRights(out, TSecurityTableType::Prop, "<SECURITY_PROPERTIES rights=\"SU\">", users, groups, rights,
                    entries);
}
void WriteRelationRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                         TSecRightsTable& rights, const std::vector<TScRelation>& entries) {
    WriteKindRights(out, TSecurityTableType::Rel, "<SECURITY_RELATIONS rights=\"SU\">", users, groups, rights,
                    entries);
}
void WriteTemplateRights(std::string& out, int solId, const TScUserList& users, TSecRightsTable& rights,
                         const std::vector<TScTemplate>& entries, const TScUserList& groups) {
    WriteKindRights(out, TSecurityTableType::Template,
                    "<SECURITY_TEMPLATES sol_id=\"" + SecNum(solId) + "\" rights=\"A\">", users, groups, rights,
                    entries);
}
void WriteObjectRights(std::string& out, const TScUserList& users, const TScUserList& groups,
                       TSecRightsTable& rights, const std::vector<TScObject>& entries) {
    WriteKindRights(out, TSecurityTableType::Object, "<SECURITY_OBJECTS rights=\"SUIM\">", users, groups, rights,
                    entries);
}

}  // namespace kx
