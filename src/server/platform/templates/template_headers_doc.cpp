/*
 * Chooses which template headers a request wants and writes them as elements of one XML document.
 * The filter parses the parameters once and then judges headers one at a time. The writer opens
 * the document when constructed, takes one Write per header, and needs Finish at the end, since
 * nothing reaches the output stream before that.
 */
#include "server/platform/templates/template_headers_doc.h"

#include "common/text/text_case.h"

namespace kx {

namespace {

bool ContainsText(const std::vector<std::string>& list, std::string_view value) {
    for (const std::string& item : list)
        if (SameTextAscii(item, value)) return true;
    return false;
}

void AddIfSet(TXmlAttributes& attrs, const char* name, std::string_view value) {
    if (!value.empty()) attrs.emplace_back(name, std::string(value));
}

}  // namespace

std::vector<std::string> ParamListItems(const StringList& params, std::string_view name) {
    return SplitCommaQuoted(ParamValue(params, name));
}

TTemplateHeaderFilter::TTemplateHeaderFilter(const StringList& params)
    : for_(ParamListItems(params, "for")),
      special_(ParamListItems(params, "special")),
      name_(ParamValue(params, "name")),
      langID_(ParamValue(params, "langid")) {}

// The tests are joined by AND: a header must pass for, special, name and langid in turn.
bool TTemplateHeaderFilter::Keeps(const TTemplateHeader& h) const {
    if (!for_.empty() && !ContainsText(for_, h.For)) return false;
    const bool any = special_.size() == 1 && SameTextAscii(special_[0], "any");
    // Without a special list, headers that have a Special are dropped. The word "any" lifts the
    // test when it is the sole item; in "any,x" it is compared like other text.
    if (special_.empty() ? !h.Special.empty() : !any && !ContainsText(special_, h.Special)) return false;
    if (!name_.empty() && name_ != h.Name) return false;
    return langID_.empty() || h.LangID.empty() || langID_ == h.LangID;
}

TTemplateHeadersWriter::TTemplateHeadersWriter(std::ostream& out)
    : out_(out),
      writer_(text_, {XmlIndent() ? TDataSetLayout::Indented : TDataSetLayout::Compact}) {
    writer_.BeginDocument("TEMPLATE_HEADERS");
}

void TTemplateHeadersWriter::Write(const TTemplateHeader& h, const TTemplateStorageAttrs& s) {
    WriteTemplateHeaderElement(writer_, h, s);
}

void WriteTemplateHeaderElement(TDataSetWriter& writer, const TTemplateHeader& h, const TTemplateStorageAttrs& s) {
    TXmlAttributes attrs;
    AddIfSet(attrs, "name", h.Name);
    AddIfSet(attrs, "cathegory", h.Cathegory);
    AddIfSet(attrs, "for", h.For);
    AddIfSet(attrs, "special", h.Special);
    // A storage icon that is set wins even when empty: the header's pair is then not used and no
    // icon attribute appears. Otherwise both halves must be non-zero, so 3 and 12 give "3,12" and
    // 3 and 0 give nothing.
    if (s.Icon)
        AddIfSet(attrs, "icon", *s.Icon);
    else if (h.IconDb != 0 && h.IconId != 0)
        attrs.emplace_back("icon", std::to_string(h.IconDb) + "," + std::to_string(h.IconId));
    AddIfSet(attrs, "langid", h.LangID);
    // Line breaks and tabs reach the attribute as character references.
    AddIfSet(attrs, "description", h.Description);
    AddIfSet(attrs, "location", s.Location);
    for (const auto& [name, value] : {std::pair{"user", &s.User}, std::pair{"attr", &s.Attr},
                                      std::pair{"sol", &s.Sol}, std::pair{"id", &s.Id}})
        if (*value) AddIfSet(attrs, name, **value);
    writer.BeginElement(TemplateKindDescs(h.Kind).rootElement, attrs);
    writer.EndElement();
}

void TTemplateHeadersWriter::Finish() {
    // The document has to be closed before text_ is copied out, or the output would lack its end.
    writer_.EndDocument();
    out_ << text_;
}

}  // namespace kx
