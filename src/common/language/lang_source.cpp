/*
 * Turns the start tags of a language source into callbacks, keeping just the entries meant for one
 * project. ReadLangSource sends each tag by element name to OnConst, OnProperty or the language
 * callback, and the two helpers filter by project before they check for missing attributes.
 * ReadLangSourceHeader stops at the first LANGUAGE element. Both readers raise a shared atomic
 * parse counter before they read.
 */
#include "common/language/lang_source.h"

#include <atomic>

#include "common/text/text_case.h"
#include "common/xml/xml_reader.h"

namespace kx {
namespace {

std::atomic<uint64_t> g_parses{0};

std::string Where(std::string_view source, const XmlStartTag& tag) {
    return std::string(source) + ":" + std::to_string(tag.line) + ": ";
}

void OnConst(const XmlStartTag& tag, std::string_view source, std::string_view project,
             const LangSourceHandler& h) {
    const std::string* p = tag.find("project");
    // A CONST without a project, or with an empty one, belongs to every project. Foreign entries
    // leave here, so their missing attributes are not reported.
    if (p && !p->empty() && !SameTextAscii(*p, project)) return;
    const std::string name = tag.get("name");
    // find tells an absent value from an empty one: value="" is delivered as an empty text, no
    // value attribute is a skipped entry.
    const std::string* value = tag.find("value");
    if (name.empty() || !value) {
        if (h.skipped) h.skipped(Where(source, tag) + "CONST without name or value skipped");
        return;
    }
    if (h.constant) h.constant(name, *value);
}

void OnProperty(const XmlStartTag& tag, std::string_view source, std::string_view project,
                const LangSourceHandler& h) {
    const std::string* p = tag.find("project");
    // Stricter than CONST: without a project attribute the entry is dropped unless global="1",
    // which also lets entries of other projects through.
    if (!(p && SameTextAscii(*p, project)) && tag.get("global") != "1") return;
    const std::string form = tag.get("form");
    const std::string component = tag.get("component");
    const std::string name = tag.get("name");
    const std::string* value = tag.find("value");
    if (form.empty() || component.empty() || name.empty() || !value) {
        if (h.skipped) h.skipped(Where(source, tag) + "PROPERTY without form, component, name or value skipped");
        return;
    }
    if (h.property) h.property(form + "." + component + "." + name, *value);
}

}  // namespace

void ReadLangSource(std::string_view bytes, std::string_view source, std::string_view projectName,
                    const LangSourceHandler& handler) {
    ++g_parses;
    ReadXmlStartTags(bytes, source, [&](const XmlStartTag& tag) {
        if (tag.name == "CONST")
            OnConst(tag, source, projectName, handler);
        else if (tag.name == "PROPERTY")
            OnProperty(tag, source, projectName, handler);
        else if (tag.name == "LANGUAGE" && handler.language)
            handler.language(tag.get("LanguageID"), tag.get("ProductID"));
        return true;
    });
}

LangSourceHeader ReadLangSourceHeader(std::string_view bytes, std::string_view source) {
    ++g_parses;
    LangSourceHeader header;
    ReadXmlStartTags(bytes, source, [&](const XmlStartTag& tag) {
        if (tag.name != "LANGUAGE") return true;
        header.name = tag.get("name");
        header.langID = tag.get("LanguageID");
        // Returning false ends the reading.
        return false;
    });
    return header;
}

uint64_t LangSourceParseCount() { return g_parses.load(); }

}  // namespace kx
