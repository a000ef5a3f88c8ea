/*
 * Copies the attributes of one template element into a TListedTemplate, texts as they stand and
 * numbers through a strict parser. A malformed number does not stop the reading: its field becomes
 * 0 and the rest is still filled.
 */
#include "client/core/records/listed_template.h"

#include <charconv>

#include "common/xml/xml_document.h"

namespace kx {

namespace {

int64_t Number(const XmlNode& element, std::string_view name) {
    const std::string text = element.attr(name);
    int64_t value = 0;
    // from_chars stops at the first character that does not fit, so its end is compared with the
    // end of the text. "12" gives 12, while "12a", " 12", an empty text and a value beyond 64 bits
    // all give 0.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

TListedTemplate ReadListedTemplate(const XmlNode& element) {
    TListedTemplate t;
    // The kind of template is carried by the element's name, not by an attribute.
    t.RootElement = element.name();
    t.Name = element.attr("name");
    t.Cathegory = element.attr("cathegory");
    t.For = element.attr("for");
    t.Special = element.attr("special");
    t.Description = element.attr("description");
    t.LangID = element.attr("langid");
    t.IconId = Number(element, "icon");
    t.Location = element.attr("location");
    t.User = element.attr("user");
    t.Attr = Number(element, "attr");
    t.Key = {Number(element, "sol"), Number(element, "id")};
    return t;
}

}  // namespace kx
