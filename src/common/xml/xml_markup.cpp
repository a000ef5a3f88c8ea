/*
 * Turns plain text into XML markup byte by byte, in one pass, with nothing kept between calls. The
 * two escapers share one table of entities and one filter for control characters, and differ in
 * how they treat apostrophes, tabs and line breaks. CDATA text is not filtered, only split.
 */
#include "common/xml/xml_markup.h"

namespace kx {
namespace {

// The entity of a character that needs one in both contexts, else null.
const char* CommonEntity(char c) {
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return nullptr;
    }
}

bool AllowedInXml(char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up would be negative and get dropped without
    // this cast.
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::string XmlEscapeText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (const char* entity = CommonEntity(c)) out += entity;
        else if (AllowedInXml(c)) out += c;
    }
    return out;
}

std::string XmlAttrValue(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (const char* entity = CommonEntity(c)) out += entity;
        else if (c == '\'') out += "&apos;";
        else if (c == '\t') out += "&#9;";
        else if (c == '\n') out += "&#10;";
        else if (c == '\r') out += "&#13;";
        else if (AllowedInXml(c)) out += c;
    }
    return out;
}

std::string CDataSection(std::string_view text) {
    std::string out = "<![CDATA[";
    for (size_t at = text.find("]]>"); at != std::string_view::npos; at = text.find("]]>")) {
        // Cuts between "]]" and ">", so "a]]>b" becomes one section holding "a]]" and a second
        // holding ">b".
        out.append(text.substr(0, at + 2));
        out += "]]><![CDATA[";
        text.remove_prefix(at + 2);
    }
    out.append(text);
    out += "]]>";
    return out;
}

}  // namespace kx
