#pragma once
// The schema description "SCHEMA_4_0.xml" with its folders procedures/ and
// triggers/: loading, sections, statement texts of elements and files, and
// element paths for messages.
#include <string>

#include "common/xml/xml_document.h"

namespace kx::schemer {

class TSchemaDescription {
public:
    // Raises EXmlError when the file cannot be loaded.
    TSchemaDescription(const std::string& schemaFolder, const std::string& fileName);
    // A description held in memory (tests); files are looked up in schemaFolder.
    static TSchemaDescription FromText(const std::string& xml, const std::string& schemaFolder);

    XmlNode Root() const { return doc_.root(); }
    std::string Version() const { return Root().attr("version"); }
    // Every element of that name anywhere in the document.
    std::vector<XmlNode> Sections(const std::string& name) const;
    // The one element of that name; ESchemaStructure "<message> = <count>"
    // when there is none or more than one.
    XmlNode Section(const std::string& name, const std::string& message) const;

    // Statement of procedures/<id>.SQLH (header) or .SQLB, of triggers/<id>.DDL.
    std::string ProcedureFile(const std::string& id, bool header) const;
    std::string TriggerFile(const std::string& id) const;
    const std::string& Folder() const { return folder_; }

private:
    TSchemaDescription(XmlDocument doc, std::string folder);
    std::string ReadStatementFile(const std::string& relative) const;

    XmlDocument doc_;
    std::string folder_;
};

// Statement text of an element (its text, lines trimmed, empty lines dropped).
std::string ElementText(const XmlNode& element);
// Attribute `ID` of an element, "" when missing.
std::string Id(const XmlNode& element);
// "#document\SCHEMA\UPDATES\STEP[4.0.0.3]\": each element's name with its
// ID in brackets when it has one, outermost first, each level ended by "\".
std::string NodePath(const XmlNode& element);
// True when a `platform` attribute is missing or lists the platform.
bool AppliesToPlatform(const XmlNode& element, const std::string& platform);
// The element children of an element, in document order.
std::vector<XmlNode> ElementChildren(const XmlNode& element);

}  // namespace kx::schemer
