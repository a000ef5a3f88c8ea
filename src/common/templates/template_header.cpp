/*
 * Moves template headers and storages between structures, XML attributes and parameter texts.
 * SetTemplateAttribute is the one place that maps an attribute name to a field; both readers go
 * through it, each passing on its own share of the attributes and a throwaway object for the other
 * half. The writers set the attributes directly, and the params functions carry a storage as
 * comma-separated name=value text.
 */
#include "common/templates/template_header.h"

#include <cstdlib>

#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Skips leading spaces only, not tabs. A text that is blank or not a whole number gives 0.
int IntAfterBlanks(std::string_view text) {
    const size_t from = text.find_first_not_of(' ');
    return from == std::string_view::npos ? 0 : WholeNumberOr(text.substr(from), 0);
}

// Line feeds become CR LF; a CR LF that came as character references stays one.
std::string WithCrLf(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Looks back in the input, not in the output, so "a\nb" gains a CR while "a\r\nb" stays as
        // it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return out;
}

// Server lists carry line breaks of descriptions as character references
// written out.
std::string ListDescription(std::string text) {
    for (const auto& [from, to] : {std::pair<std::string_view, std::string_view>{"&#13;&#10;", "\n"}, {"&#9;", "\t"}})
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    return text;
}

void SetAttrWhen(XmlNode element, std::string_view name, bool set, const std::string& value) {
    if (set) element.setAttr(name, value);
    else element.removeAttr(name);
}

}  // namespace

void ClearTemplateHeader(TTemplateHeader& header) { header = TTemplateHeader(); }

std::string UniversalViewFormName(const TTemplateItem& view) {
    return view.Header.Special + "." + view.Storage.Location + "." + view.Storage.User;
}

// Keeping the location lets a template be reloaded from new content while it still knows where it
// belongs.
void ClearTemplateStorage(TTemplateStorage& storage, bool withLocation) {
    storage.AsNew = false;
    storage.Attr = 0;
    storage.User.clear();
    storage.Key = {};
    if (withLocation) storage.Location.clear();
}

bool IsReadOnlyTemplate(const TTemplateStorage& storage) {
    // The sign of attr can be an enabled flag, so the bit is tested on the magnitude: 4 and -4 are
    // both read-only.
    return (std::llabs(storage.Attr) & 4) != 0;
}

// Location and user identify a storage; the key and attr may differ between two that count as the
// same.
bool SameTemplateStorage(const TTemplateStorage& a, const TTemplateStorage& b) {
    return a.Location == b.Location && a.User == b.User;
}

// The name must already be in lower case, as the readers below make it; an unknown name is
// ignored.
void SetTemplateAttribute(TTemplateHeader& h, TTemplateStorage& s, std::string_view name, std::string_view value) {
    if (name == "name") h.Name = value;
    else if (name == "cathegory") h.Cathegory = value;
    else if (name == "for") h.For = value;
    else if (name == "special") h.Special = value;
    else if (name == "description") h.Description = WithCrLf(value);
    else if (name == "langid") h.LangID = value;
    else if (name == "version") h.Version = value;
    else if (name == "icon") {
        const size_t comma = value.find(',');
        // Both numbers need the comma: "3, 17" gives 3 and 17, while "3" alone gives 0 and 0.
        h.IconDb = comma == std::string_view::npos ? 0 : IntAfterBlanks(value.substr(0, comma));
        h.IconId = comma == std::string_view::npos ? 0 : IntAfterBlanks(value.substr(comma + 1));
    } else if (name == "location") s.Location = value;
    else if (name == "attr") s.Attr = IntAfterBlanks(value);
    else if (name == "user") s.User = value;
    else if (name == "sol") s.Key.DbID = IntAfterBlanks(value);
    else if (name == "id") s.Key.ID = IntAfterBlanks(value);
    else if (name == "last_update") s.LastUpdate = value;
}

TTemplateHeader ReadTemplateHeader(const XmlNode& element) {
    TTemplateHeader h;
    if (!element) return h;
    h.Kind = TemplateKindFromRoot(element.name());
    // An element that is no known template root gives an empty header, whatever attributes it has.
    if (h.Kind == tkNone) return h;
    TTemplateStorage ignored;
    for (const auto& [rawName, value] : element.attributes()) {
        const std::string name = AsciiLowerCase(rawName);
        // Only descriptions are decoded here. The storage names are left out, as
        // ReadTemplateStorage handles them.
        if (name == "description") SetTemplateAttribute(h, ignored, name, ListDescription(value));
        else if (name != "location" && name != "attr" && name != "user" && name != "sol" && name != "id" &&
                 name != "last_update")
            SetTemplateAttribute(h, ignored, name, value);
    }
    return h;
}

// Changes just the fields whose attributes are present; the rest keep what the caller put in, so
// clear the storage first if old values must not remain.
void ReadTemplateStorage(const XmlNode& element, TTemplateStorage& storage) {
    if (!element) return;
    TTemplateHeader ignored;
    for (const auto& [rawName, value] : element.attributes()) {
        const std::string name = AsciiLowerCase(rawName);
        if (name == "location" || name == "attr" || name == "user" || name == "sol" || name == "id" ||
            name == "last_update")
            SetTemplateAttribute(ignored, storage, name, value);
    }
}

TTemplateStorage ReadTemplateStorage(const XmlNode& element) {
    TTemplateStorage s;
    ReadTemplateStorage(element, s);
    return s;
}

void WriteTemplateHeader(const XmlNode& element, const TTemplateHeader& h) {
    XmlNode e = element;
    e.setAttr("name", h.Name);
    e.setAttr("cathegory", h.Cathegory);
    e.setAttr("for", h.For);
    e.setAttr("special", h.Special);
    e.setAttr("description", h.Description);
    e.setAttr("langid", h.LangID);
    e.setAttr("version", h.Version);
    // The icon needs both numbers; if either is 0 the attribute is removed, so an earlier icon
    // does not survive.
    SetAttrWhen(e, "icon", h.IconDb != 0 && h.IconId != 0,
                std::to_string(h.IconDb) + "," + std::to_string(h.IconId));
}

void WriteTemplateStorage(const XmlNode& element, const TTemplateStorage& s) {
    XmlNode e = element;
    e.setAttr("location", s.Location);
    e.setAttr("attr", std::to_string(s.Attr));
    e.setAttr("user", s.User);
    // The two halves of the key are written or removed together, so no half key is left on the
    // element. LastUpdate is not written here; TTemplate::SetHeader writes last_update from its
    // own text.
    const bool key = !s.Key.IsEmpty();
    SetAttrWhen(e, "sol", key, std::to_string(s.Key.DbID));
    SetAttrWhen(e, "id", key, std::to_string(s.Key.ID));
}

std::string BuildTemplateParamsEx(std::string_view location, std::string_view user, int kind, int solutionId) {
    std::string text;
    // A negative solution leaves SOL_ID out, while 0 is written as "SOL_ID=0,".
    if (solutionId >= 0) text = "SOL_ID=" + std::to_string(solutionId) + ",";
    return text + QuotedPair("location=" + std::string(location)) + ",extension=" +
           std::string(TemplateKindDescs(kind).extension) + "," + QuotedPair("user=" + std::string(user));
}

std::string BuildTemplateParams(const TTemplateStorage& storage, int kind, int solutionId) {
    return BuildTemplateParamsEx(storage.Location, storage.User, kind, solutionId);
}

// SOL_ID is written even without the key. ParamsToStorage reads only sol and id, so a key survives
// the round trip only when withKey is true.
std::string StorageToParams(const TTemplateStorage& s, bool withKey) {
    std::string text = s.AsNew ? "asNew=1," : "";
    text += QuotedPair("location=" + s.Location) + "," + QuotedPair("user=" + s.User) + ",attr=" + std::to_string(s.Attr);
    if (withKey) text += ",sol=" + std::to_string(s.Key.DbID) + ",id=" + std::to_string(s.Key.ID);
    return text + ",SOL_ID=" + std::to_string(s.Key.DbID);
}

void ParamsToStorage(std::string_view text, TTemplateStorage& s) {
    // Everything is cleared first, location included, so no field carries over from the storage's
    // earlier use.
    ClearTemplateStorage(s, true);
    const StringList list = ParseParamsText(text);
    s.AsNew = ParamValue(list, "asNew") == "1";
    s.Location = ParamValue(list, "location");
    s.User = ParamValue(list, "user");
    s.Attr = IntAfterBlanks(ParamValue(list, "attr"));
    s.Key.DbID = IntAfterBlanks(ParamValue(list, "sol"));
    s.Key.ID = IntAfterBlanks(ParamValue(list, "id"));
}

}  // namespace kx
