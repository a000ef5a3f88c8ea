/*
 * Reads and changes a report template held as an XML tree: its parameters, query, graphs, main
 * part and external files. The tree is the only store, so parameter values set through
 * SetParamValues or UpdateParam must be in place before SubstituteParams, which reads them back
 * and rewrites the main part. The write methods then take their text from the tree. Most getters
 * give empty results when no template is loaded, whereas a missing main part raises ETemplateError
 * as soon as its text is needed.
 */
#include "common/templates/reports/report_template.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "common/templates/filters/filter_template.h"
#include "common/text/base64.h"
#include "common/text/format_settings.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"
#include "common/xml/xml_markup.h"

namespace kx {

namespace {

// Guards provider, which is also called while the lock is held; a provider must therefore not call
// SetReportFormatProvider.
std::mutex providerLock;
TReportFormatProvider provider;

// The position in this list is the numeric parameter kind: ParamKindFromName returns it and
// UpdateParam uses it to write the name back, so the order must agree with the rpk constants.
constexpr std::array<std::string_view, 3> kParamKinds = {"string", "text", "barcode"};

uint8_t ParamKindFromName(std::string_view name) {
    const std::string lower = AsciiLowerCase(name);
    for (size_t i = 0; i < kParamKinds.size(); ++i)
        if (kParamKinds[i] == lower) return static_cast<uint8_t>(i);
    return rpkString;
}

TReportParam ReadParam(const XmlNode& e) {
    TReportParam p;
    p.Kind = ParamKindFromName(e.attr("kind"));
    p.Name = e.attr("name");
    p.Alias = e.attr("alias");
    p.Description = e.attr("description");
    p.Value = e.attr("value");
    p.Formatted = e.attr("formatted");
    return p;
}


// A value as it goes into the main part.
std::string SubstitutedValue(std::string_view value, bool markup) {
    // The break is searched for in its escaped form, as literal text. Parts are escaped one by one
    // so that the inserted tag survives: with markup, "a<b&#13;&#10;c" becomes "a&lt;b<br/>c".
    constexpr std::string_view kBreak = "&#13;&#10;";
    std::string out;
    for (size_t at = 0;;) {
        const size_t next = value.find(kBreak, at);
        const std::string_view part = value.substr(at, next == std::string_view::npos ? next : next - at);
        out += markup ? XmlEscapeText(part) : std::string(part);
        if (next == std::string_view::npos) break;
        out += "<br/>";
        at = next + kBreak.size();
    }
    return out;
}

}  // namespace

void SetReportFormatProvider(TReportFormatProvider p) {
    std::lock_guard lock(providerLock);
    provider = std::move(p);
}

// Only whole segments equal to ".." are refused: "img/a..b.png" passes, "img/../x" does not, nor
// does anything with a colon in second place, such as "C:x". A lone "." passes, which is why
// TemplateReady tests for it separately.
bool IsContainedEntryName(std::string_view name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) return false;
    size_t at = 0;
    while (at <= name.size()) {
        const size_t next = name.find_first_of("/\\", at);
        const std::string_view segment = name.substr(at, next == std::string_view::npos ? next : next - at);
        if (segment == "..") return false;
        if (next == std::string_view::npos) break;
        at = next + 1;
    }
    return true;
}

// Gives 0 for a missing main part as well as for an unknown kind; TemplateReady takes that as no
// report template.
int TReportTemplate::GetOutputKind() const {
    const XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    const std::string kind = main ? AsciiLowerCase(main.attr("kind")) : std::string();
    return kind == "html" ? 1 : kind == "xsl" ? 2 : kind == "css" ? 3 : 0;
}

bool TReportTemplate::SubstituteOptions() const {
    const XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    return main && main.attr("substitute-options") == "1";
}

bool TReportTemplate::HasQuery() const { return Root() && Root().child("QUERY"); }

TTemplateStorage TReportTemplate::GetQueryStorage() const {
    return Root() ? ReadTemplateStorage(Root().child("QUERY")) : TTemplateStorage();
}

int TReportTemplate::GetParamCount() const {
    return Root() ? static_cast<int>(Root().children("PARAMETER").size()) : 0;
}

TReportParamList TReportTemplate::GetParams() const {
    TReportParamList list;
    if (Root())
        for (const XmlNode& e : Root().children("PARAMETER")) list.push_back(ReadParam(e));
    return list;
}

void TReportTemplate::GetParam(std::string_view name, TReportParam& param) const {
    if (Root())
        for (const XmlNode& e : Root().children("PARAMETER"))
            if (e.attr("name") == name) {
                param = ReadParam(e);
                return;
            }
}

// Changes the first parameter with this name and does nothing if there is none. The name itself is
// not rewritten, and a kind outside the list is stored as "string".
void TReportTemplate::UpdateParam(std::string_view name, const TReportParam& p) {
    if (!Root()) return;
    for (XmlNode e : Root().children("PARAMETER"))
        if (e.attr("name") == name) {
            e.setAttr("kind", kParamKinds[p.Kind < kParamKinds.size() ? p.Kind : 0]);
            e.setAttr("alias", p.Alias);
            e.setAttr("description", p.Description);
            e.setAttr("value", p.Value);
            e.setAttr("formatted", p.Formatted);
            return;
        }
}

void TReportTemplate::SetParamValues(const StringList& values) {
    if (!Root()) return;
    for (XmlNode e : Root().children("PARAMETER"))
        if (const auto value = FindParamValue(values, e.attr("name"))) e.setAttr("value", *value);
}

std::vector<TReportParam> TReportTemplate::SubstitutionParams() const {
    std::vector<TReportParam> params = GetParams();
    if (!SubstituteOptions()) return params;
    const auto fs = RegionalSettings();
    std::string floatFormat, dateFormat, timeFormat;
    {
        std::lock_guard lock(providerLock);
        if (provider) provider(floatFormat, dateFormat, timeFormat);
    }
    // Formats the provider left empty, or that have no provider, fall back to a fixed number
    // format and the regional date and time formats.
    if (floatFormat.empty()) floatFormat = "#,##0.00";
    if (dateFormat.empty()) dateFormat = fs->shortDateFormat;
    if (timeFormat.empty()) timeFormat = fs->longTimeFormat;
    std::vector<TReportParam> options = {{rpkString, "optFloatFormat", {}, {}, floatFormat, {}},
                                         {rpkString, "optDecimalSep", {}, {}, fs->decimalSeparator, {}},
                                         {rpkString, "optThousandSep", {}, {}, fs->thousandSeparator, {}},
                                         {rpkString, "optDateFormat", {}, {}, dateFormat, {}},
                                         {rpkString, "optTimeFormat", {}, {}, timeFormat, {}}};
    // The options stand first, and SubstituteParams keeps the first of two equally long matches,
    // so an option wins over a template parameter of the same name.
    options.insert(options.end(), params.begin(), params.end());
    return options;
}

void TReportTemplate::SubstituteParams() {
    XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    if (!main) throw ETemplateError("Main part of template is not defined.");
    const std::vector<TReportParam> params = SubstitutionParams();
    const bool markup = GetOutputKind() == 1 || GetOutputKind() == 2;
    const std::string text = GetMainText();
    std::string out;
    for (size_t at = 0; at < text.size();) {
        const size_t dollar = text.find('$', at);
        out.append(text, at, dollar == std::string::npos ? std::string::npos : dollar - at);
        if (dollar == std::string::npos) break;
        const TReportParam* best = nullptr;
        // The longest matching name wins: with parameters NAME and NAME2, "$NAME2" takes the value
        // of NAME2, while "$NAMES" gives the value of NAME followed by "S".
        for (const TReportParam& p : params)
            if (!p.Name.empty() && text.compare(dollar + 1, p.Name.size(), p.Name) == 0 &&
                (!best || p.Name.size() > best->Name.size()))
                best = &p;
        if (best) {
            // The search goes on behind the name in the original text, so a "$" inside an inserted
            // value is not expanded again.
            out += SubstitutedValue(best->Value, markup);
            at = dollar + 1 + best->Name.size();
        } else {
            out += '$';
            at = dollar + 1;
        }
    }
    // Stored in the same encoding the element declares, because GetMainText decodes by that
    // attribute.
    SetCDATAText(main, main.attr("encoded") == "1" ? EncodeBase64(out) : out);
}

int TReportTemplate::GetGraphCount() const {
    return Root() ? static_cast<int>(Root().children("GRAPH").size()) : 0;
}

TReportGraph TReportTemplate::GetGraph(int index) const {
    const std::vector<XmlNode> graphs = Root() ? Root().children("GRAPH") : std::vector<XmlNode>();
    if (index < 0 || static_cast<size_t>(index) >= graphs.size())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    const XmlNode& e = graphs[index];
    TReportGraph g;
    g.Storage.Location = e.attr("location");
    g.Storage.Attr = WholeNumberOr(e.attr("attr"), 0);
    g.Storage.User = e.attr("user");
    g.Source = e.attr("source");
    g.File = e.attr("file");
    return g;
}

std::string TReportTemplate::GetPrintTemplateName() const {
    if (!Root()) return {};
    // An external print settings file takes precedence: the name of the print template is then
    // reported as empty.
    for (const XmlNode& e : Root().children("EXTERNAL"))
        if (SameTextAscii(e.attr("kind"), "pt")) return {};
    const XmlNode pt = Root().child("PP_TEMPLATE");
    return pt ? pt.attr("name") : std::string();
}

std::string TReportTemplate::GetMainText() const {
    const XmlNode main = Root() ? Root().child("MAIN") : XmlNode();
    if (!main) throw ETemplateError("Main part of template is not defined.");
    std::string text;
    GetNodeText(main, main.attr("encoded") == "1", text);
    return text;
}

void TReportTemplate::WriteMainToFile(const std::string& fileName) const {
    const std::string text = GetMainText();
    // Binary mode keeps the line ends as they are in the template. Unlike an external file, a main
    // file that cannot be opened or written raises an error.
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())))
        throw ETemplateError("Cannot write " + fileName);
}

void TReportTemplate::WriteMainToContainer(THKStreams& container, std::string_view entryName) const {
    container.AddStream(entryName, GetMainText());
}

std::vector<std::pair<std::string, std::string>> TReportTemplate::Externals() const {
    std::vector<std::pair<std::string, std::string>> files;
    if (!Root()) return files;
    for (const XmlNode& e : Root().children("EXTERNAL")) {
        std::string name = e.attr("name");
        // An unnamed print settings file is named after the template: the header name "sales"
        // gives "sales.pt". Other unnamed externals fail the name check below and are left out.
        if (name.empty() && SameTextAscii(e.attr("kind"), "pt")) name = GetHeader().Name + ".pt";
        std::string data;
        if (!IsContainedEntryName(name) || !GetNodeText(e, e.attr("encoded") == "1", data)) continue;
        files.emplace_back(std::move(name), std::move(data));
    }
    return files;
}

void TReportTemplate::WriteExternalsToFolder(const std::string& folder) const {
    for (const auto& [name, data] : Externals()) {
        std::string relative = name;
        std::replace(relative.begin(), relative.end(), '\\', '/');
        const std::filesystem::path file = std::filesystem::path(folder) / relative;
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        if (out) out.write(data.data(), static_cast<std::streamsize>(data.size()));  // an unwritable one is skipped
    }
}

void TReportTemplate::WriteExternalsToContainer(THKStreams& container, std::string_view prefix) const {
    // The prefix is simply put in front, so a folder has to come with its trailing slash, as
    // ReportFolder does.
    for (const auto& [name, data] : Externals()) container.AddStream(std::string(prefix) + name, data);
}

}  // namespace kx
