/*
 * Pulls the plain text out of a docx package: DocxToText unzips word/document.xml, parses it and
 * lets the recursive Walk append the text in document order.
 */
#include "common/files/docx_text.h"

#include "common/files/zip_reader.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace docx_text {

// Goes depth first, so the CR LF of a p element follows everything inside it. Field instructions
// and deleted text are left out.
void Walk(const XmlNode& node, std::string& text) {
    for (const XmlNode& child : node.children()) {
        const std::string name = child.name();
        if (name == "t") text += child.text();
        else if (name == "tab") text += '\t';
        else if (name == "br" || name == "cr") text += "\r\n";
        else if (name == "instrText" || name == "delText") continue;
        else Walk(child, text);
        if (name == "p") text += "\r\n";
    }
}

}  // namespace docx_text

bool DocxToText(std::string_view bytes, std::string& text, std::string& error) {
    TZipReader zip(bytes);
    std::optional<std::string> member = zip.read("word/document.xml");
    if (!member) {
        error = zip.isOpen() ? "No word/document.xml in the document" : zip.error();
        return false;
    }
    const std::string& xml = *member;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(xml, "word/document.xml");
        // Walk appends, so whatever the caller already had in text stays in front.
        docx_text::Walk(doc.root(), text);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    return true;
}

}  // namespace kx
