/*
 * Turns a language's name=value file into two lookup maps, one for property names and one for
 * values. LoadInspectorTexts reads and decodes the file, and ParseInspectorTexts fills the maps
 * under upper-case keys, which the lookups match by upper-casing what they are asked for.
 */
#include "client/ui/designer/ufd_inspector_texts.h"

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/stored_text.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

std::string FoundText(const std::map<std::string, std::string>& texts, std::string_view name) {
    const auto it = texts.find(AsciiUpperCase(name));
    return it == texts.end() ? std::string() : it->second;
}

}  // namespace

std::string TInspectorTexts::PropertyText(std::string_view name) const { return FoundText(Properties, name); }

std::string TInspectorTexts::ValueText(std::string_view value) const { return FoundText(Values, value); }

TInspectorTexts ParseInspectorTexts(std::string_view text) {
    TInspectorTexts texts;
    for (const std::string& line : TextLines(text)) {
        const size_t equals = line.find('=');
        // Without "=" the position is npos, so the whole line becomes the name and its text stays
        // empty.
        const std::string name = TrimWhiteSpace(std::string_view(line).substr(0, equals));
        if (name.empty() || name[0] == ';') continue;
        // The text is kept untrimmed: "Hint = Tip" stores " Tip" under HINT. A later line with the
        // same name replaces the earlier one.
        const std::string value = equals == std::string::npos ? std::string() : line.substr(equals + 1);
        if (name[0] == '.') {
            // ".true=Yes" is stored in Values under TRUE; a lone "." names no value and is
            // dropped.
            if (name.size() > 1) texts.Values[AsciiUpperCase(name.substr(1))] = value;
        } else {
            texts.Properties[AsciiUpperCase(name)] = value;
        }
    }
    return texts;
}

TInspectorTexts LoadInspectorTexts(const std::string& fileName) {
    std::string bytes;
    if (!LoadFileToString(bytes, fileName)) return {};
    return ParseInspectorTexts(DecodeStoredText(bytes).Utf8);
}

std::string InspectorTextsFileName(const std::string& langId) {
    return GetAppRootFolder() + "Langs/UFDesign_" + langId + ".cfg";
}

}  // namespace kx
