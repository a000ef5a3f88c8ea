/*
 * Reads the header and storage fields of a template from XML attributes and builds the parameter
 * text that names a stored template. Both readers compare attribute names in lower case, skip
 * names they do not know and return a default record for a null element. BuildTemplateParams takes
 * the location and user from the storage record and passes them through QuotedPair.
 */
#include "client/core/template_header.h"


#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Leading blanks are skipped so that the second half of "3, 15" is read as 15; blank text gives 0.
int Int(std::string_view text) {
    const size_t from = text.find_first_not_of(' ');
    return from == std::string_view::npos ? 0 : WholeNumberOr(text.substr(from), 0);
}

// Server lists carry line breaks of descriptions as character references
// written out; a description ends up with CR LF line ends.
std::string DescriptionText(std::string text) {
    // The search resumes after the inserted text, so a replacement is not scanned again.
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"&#13;&#10;", "\n"}, {"&#9;", "\t"}})
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    std::string out;
    for (char c : text) {
        // Dropping each CR and putting one before each LF brings "\n" and "\r\n" to the same CR LF
        // without doubling.
        if (c == '\r') continue;
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

}  // namespace

// Inner quotes are doubled: user=a"b becomes "user=a""b" with the outer quotes.
std::string QuotedPair(std::string_view pair) {
    std::string out = "\"";
    for (char c : pair) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

TTemplateHeader ReadTemplateHeader(const XmlNode& element) {
    TTemplateHeader h;
    if (!element) return h;
    h.Kind = TemplateKindFromRoot(element.name());
    // An element name that gives no template kind ends here, with no attribute read.
    if (h.Kind == tkNone) return h;
    for (const auto& [rawName, value] : element.attributes()) {
        const std::string name = AsciiLowerCase(rawName);
        if (name == "name") h.Name = value;
        else if (name == "cathegory") h.Cathegory = value;
        else if (name == "for") h.For = value;
        else if (name == "special") h.Special = value;
        else if (name == "description") h.Description = DescriptionText(value);
        else if (name == "langid") h.LangID = value;
        else if (name == "version") h.Version = value;
        else if (name == "icon") {
            const size_t comma = value.find(',');
            // Without a comma both icon numbers keep their defaults.
            if (comma != std::string::npos) {
                h.IconDb = Int(std::string_view(value).substr(0, comma));
                h.IconId = Int(std::string_view(value).substr(comma + 1));
            }
        }
    }
    return h;
}

TTemplateStorage ReadTemplateStorage(const XmlNode& element) {
    TTemplateStorage s;
    if (!element) return s;
    for (const auto& [rawName, value] : element.attributes()) {
        const std::string name = AsciiLowerCase(rawName);
        if (name == "location") s.Location = value;
        else if (name == "attr") s.Attr = Int(value);
        else if (name == "user") s.User = value;
        else if (name == "sol") s.Key.DbID = Int(value);
        else if (name == "id") s.Key.ID = Int(value);
        else if (name == "last_update") s.LastUpdate = value;
    }
    return s;
}

std::string BuildTemplateParams(const TTemplateStorage& storage, int kind, int solutionId) {
    std::string text;
    // Solution 0 is written as SOL_ID=0; only a negative id leaves the item out.
    if (solutionId >= 0) text = "SOL_ID=" + std::to_string(solutionId) + ",";
    // A kind out of range uses the tkNone entry, which keeps the lookup within the known kinds.
    text += QuotedPair("location=" + storage.Location) + ",extension=" + std::string(TemplateKindNames(kind >= 0 && kind < kTemplateKindCount ? kind : tkNone).extension) +
            "," + QuotedPair("user=" + storage.User);
    return text;
}

}  // namespace kx
