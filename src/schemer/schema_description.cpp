/*
 * Gives the installer access to the schema document and to the statement files beside it. Sections
 * and single elements come from the loaded XML, while procedure and trigger texts are read from
 * the folder on each call. The free functions work on any element and need no description object.
 */
#include "schemer/schema_description.h"

#include "common/files/atomic_file.h"
#include "common/text/code_pages.h"
#include "schemer/schema_sql.h"
#include "schemer/schemer_errors.h"

namespace kx::schemer {

TSchemaDescription::TSchemaDescription(XmlDocument doc, std::string folder)
    : doc_(std::move(doc)), folder_(std::move(folder)) {}

TSchemaDescription::TSchemaDescription(const std::string& schemaFolder, const std::string& fileName)
    : doc_(XmlDocument::LoadFile(schemaFolder + fileName)), folder_(schemaFolder) {}

TSchemaDescription TSchemaDescription::FromText(const std::string& xml, const std::string& schemaFolder) {
    return TSchemaDescription(XmlDocument::LoadMemory(xml, "schema description"), schemaFolder);
}

std::vector<XmlNode> TSchemaDescription::Sections(const std::string& name) const {
    // Element names are compared exactly; the name is a plain identifier.
    return doc_.select("//" + CheckIdentifier(name, "section"));
}

XmlNode TSchemaDescription::Section(const std::string& name, const std::string& message) const {
    // Exactly one match is required. Two ROLES elements with the message "ROLES length" raise
    // "ROLES length = 2".
    auto found = Sections(name);
    if (found.size() != 1) throw ESchemaStructure(message + " = " + std::to_string(found.size()));
    return found.front();
}

std::string TSchemaDescription::ReadStatementFile(const std::string& relative) const {
    std::string bytes = ReadFileBytes(folder_ + relative);
    // Files are UTF-8; older ones in windows-1250 are taken as such.
    if (!IsValidUtf8(bytes)) bytes = Cp1250ToUtf8(bytes);
    return FileStatement(bytes);
}

std::string TSchemaDescription::ProcedureFile(const std::string& id, bool header) const {
    // The id becomes part of a file name, so it goes through CheckIdentifier first. Id P1 with
    // header set reads procedures/P1.SQLH.
    return ReadStatementFile("procedures/" + CheckIdentifier(id, "procedure") + (header ? ".SQLH" : ".SQLB"));
}

std::string TSchemaDescription::TriggerFile(const std::string& id) const {
    return ReadStatementFile("triggers/" + CheckIdentifier(id, "trigger") + ".DDL");
}

std::string ElementText(const XmlNode& element) { return ElementStatement(element.text()); }

std::string Id(const XmlNode& element) { return element.attr("ID"); }

std::string NodePath(const XmlNode& element) {
    // Climbs from the element to the root and puts each level in front of the text gathered so
    // far.
    std::string path;
    for (XmlNode n = element; n; n = n.parent()) {
        std::string level = n.name();
        if (n.hasAttr("ID")) level += "[" + Id(n) + "]";
        path = level + "\\" + path;
    }
    return "#document\\" + path;
}

bool AppliesToPlatform(const XmlNode& element, const std::string& platform) {
    if (!element.hasAttr("platform")) return true;
    // Entries are compared whole, with case and blanks: "a;b" matches "b", but "a; b" does not. An
    // attribute that is present but empty matches only an empty platform name.
    std::string list = element.attr("platform");
    size_t from = 0;
    for (;;) {
        size_t pos = list.find(';', from);
        if (list.substr(from, pos == std::string::npos ? std::string::npos : pos - from) == platform) return true;
        if (pos == std::string::npos) return false;
        from = pos + 1;
    }
}

std::vector<XmlNode> ElementChildren(const XmlNode& element) { return element.children(); }

}  // namespace kx::schemer
