/*
 * Maps template kind numbers to file extensions and root element names through one constant table,
 * and reads a document's header with libxml2's streaming reader. The reader advances to the first
 * element, whose name gives the kind. Only a known kind goes on to the attributes, which
 * SetAttribute sorts into the header's fields. Input names are folded to one ASCII case before
 * each lookup, so the table and the attribute names are spelled in that case.
 */
#include "common/records/template_doc_header.h"

#include <libxml/xmlreader.h>

#include <array>
#include <charconv>
#include <memory>

#include "common/text/text_case.h"

namespace kx {

namespace {

// The row number is the kind, so rows must keep their order. Extensions stay lower case and roots
// upper case, because the lookups fold only their input. Kinds 11 and 12 share BUTTONS, so 12 can
// be found by extension only.
constexpr std::array<TTemplateKindNames, kTemplateKindNoCount> kKinds = {{
    {"", ""}, {"rpt", "REPORT"}, {"qry", "QUERY"}, {"gph", "GRAPH"}, {"flt", "FILTER"},
    {"adv", "ADVICE"}, {"dbs", "DBSETUP"}, {"ifm", "FORM"}, {"tms", "TIMESHEET"}, {"sht", "SCHED_TASK"},
    {"tsp", "TSP"}, {"hpb", "BUTTONS"}, {"hpu", "BUTTONS"}, {"dll", "MZP"},
}};

// The whole text has to be a number: "12" gives 12, while " 12", "12a", an empty text and a value
// beyond 32 bits give 0.
int32_t IntOrZero(std::string_view text) {
    int32_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

// Line feeds become CR LF; a CR LF that came as character references stays one.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Looks at the input's previous character, not at the output: "a\nb" gains a CR, "a\r\nb"
        // passes unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Expects the name already lower-cased; a name not listed is ignored.
void SetAttribute(TTemplateDocHeader& h, const std::string& name, std::string_view value) {
    if (name == "name") h.Name = value;
    else if (name == "cathegory") h.Cathegory = value;
    else if (name == "for") h.For = value;
    else if (name == "special") h.Special = value;
    else if (name == "description") h.Description = WithCrLf(value);
    else if (name == "langid") h.LangID = value;
    else if (name == "version") h.Version = value;
    else if (name == "icon") {
        // "3,17" gives IconDb 3 and IconId 17; without a comma both keep their 0.
        const size_t comma = value.find(',');
        if (comma != std::string_view::npos) {
            h.IconDb = IntOrZero(value.substr(0, comma));
            h.IconId = IntOrZero(value.substr(comma + 1));
        }
    }
}

struct TFreeReader {
    void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

void IgnoreErrors(void*, const char*, xmlParserSeverities, xmlTextReaderLocatorPtr) {}

// libxml2 returns null for a missing string, which a string_view cannot be built from. The view
// borrows the reader's memory, so the text must be copied before the reader moves on.
std::string_view Text(const xmlChar* s) { return s ? reinterpret_cast<const char*>(s) : ""; }

}  // namespace

const TTemplateKindNames& TemplateKindNames(TTemplateKindNo kind) {
    // A number past the table falls back to the empty entry 0, so the reference is valid for every
    // argument.
    return kKinds[kind < kTemplateKindNoCount ? kind : 0];
}

TTemplateKindNo TemplateKindFromExt(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    if (extension.empty()) return 0;
    const std::string lower = AsciiLowerCase(extension);
    for (TTemplateKindNo k = 1; k < kTemplateKindNoCount; ++k)
        if (kKinds[k].extension == lower) return k;
    return 0;
}

TTemplateKindNo TemplateKindFromRoot(std::string_view rootElement) {
    if (rootElement.empty()) return 0;
    const std::string upper = AsciiUpperCase(rootElement);
    for (TTemplateKindNo k = 1; k < kTemplateKindNoCount; ++k)
        if (kKinds[k].rootElement == upper) return k;
    return 0;
}

TTemplateDocHeader ReadTemplateDocHeader(std::string_view document) {
    TTemplateDocHeader header;
    // The parser takes the length as an int, so a longer document would have its size cut by the
    // cast below.
    if (document.empty() || document.size() > static_cast<size_t>(INT32_MAX)) return header;
    std::unique_ptr<xmlTextReader, TFreeReader> reader(
        xmlReaderForMemory(document.data(), static_cast<int>(document.size()), nullptr, nullptr,
                           XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    if (!reader) return header;
    xmlTextReaderSetErrorHandler(reader.get(), IgnoreErrors, nullptr);
    // Stop at the root element: the rest of the document is never parsed.
    while (xmlTextReaderRead(reader.get()) == 1) {
        // The XML declaration, comments and a DOCTYPE may come before the root and are passed
        // over.
        if (xmlTextReaderNodeType(reader.get()) != XML_READER_TYPE_ELEMENT) continue;
        header.Kind = TemplateKindFromRoot(Text(xmlTextReaderConstLocalName(reader.get())));
        if (header.Kind == 0) return header;
        while (xmlTextReaderMoveToNextAttribute(reader.get()) == 1)
            SetAttribute(header, AsciiLowerCase(Text(xmlTextReaderConstLocalName(reader.get()))),
                         Text(xmlTextReaderConstValue(reader.get())));
        return header;
    }
    // Reached when the input ends or fails to parse before any element; the header still has its
    // defaults.
    return header;
}

}  // namespace kx
