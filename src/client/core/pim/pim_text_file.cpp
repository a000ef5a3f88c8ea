/*
 * Reads vCard and iCalendar text into a tree of components and writes such a tree back. Reading
 * unfolds the physical lines, parses each into name, parameters and value, and uses a stack of
 * open components to place it in the tree. Each property also keeps its original line, and the
 * writer repeats that line while it still agrees with the fields, so edits touch only what they
 * change. Values stay escaped in the tree, so callers pass them through the escape and field
 * helpers on the way in and out.
 */
#include "client/core/pim/pim_text_file.h"

#include <algorithm>
#include <utility>

namespace kx {

namespace {

// Changes ASCII letters only, so the bytes of UTF-8 sequences pass through untouched and the
// result does not depend on the locale.
std::string PimUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// The dot is not a name character; PimParseLine admits it separately for group prefixes.
bool PimNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
}

// Text is what gets parsed; Physical is kept so that the writer can repeat the folds as they were.
struct TPimLine {
    std::string Text;      // unfolded
    std::string Physical;  // the physical lines, joined with CRLF
};

// Unfolds the physical lines: a line starting with a blank or tab continues
// the previous one. Accepts CRLF and bare LF.
std::vector<TPimLine> PimUnfold(std::string_view bytes) {
    std::vector<TPimLine> lines;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        // The last line may lack a line end. pos then moves past the size and ends the loop.
        if (end == std::string_view::npos) end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos = end + 1;
        // One leading blank is removed and further ones belong to the value: "SUMMARY:a" followed
        // by "  b" reads as "SUMMARY:a b". Empty lines are skipped, so a continuation after one
        // still joins the line before it.
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t')) {
            if (lines.empty()) throw EPimFormatError("continuation line before the first line");
            lines.back().Text.append(line.substr(1));
            lines.back().Physical.append("\r\n").append(line);
        } else if (!line.empty()) {
            lines.push_back({std::string(line), std::string(line)});
        }
    }
    return lines;
}

// Splits one unfolded line at the first ':' outside quotes. For item1.TEL;TYPE="a:b":123 the name
// is TEL, Params is TYPE="a:b" and Value is 123. The number serves the error texts and counts
// unfolded, non-empty lines.
TPimProperty PimParseLine(const std::string& line, size_t number) {
    TPimProperty prop;
    size_t i = 0;
    while (i < line.size() && (PimNameChar(line[i]) || line[i] == '.')) ++i;
    if (i == 0) throw EPimFormatError("line " + std::to_string(number) + ": no property name");
    std::string_view name(line.data(), i);
    // A group prefix ("item1.TEL") is dropped from the name.
    if (size_t dot = name.rfind('.'); dot != std::string_view::npos) name.remove_prefix(dot + 1);
    if (name.empty()) throw EPimFormatError("line " + std::to_string(number) + ": no property name");
    prop.Name = PimUpper(name);
    size_t paramsStart = i;
    // A quoted parameter value may hold a ':', which must not end the parameters. A quote left
    // open hides the remaining colons, and the line is refused below.
    bool quoted = false;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') quoted = !quoted;
        else if (!quoted && c == ':') break;
    }
    if (i >= line.size()) throw EPimFormatError("line " + std::to_string(number) + ": no ':' after the name");
    if (paramsStart < i) {
        // The name scan stops at the first character that cannot belong to a name; if that is
        // neither ':' nor ';', as in "TEL X:1", the line is refused.
        if (line[paramsStart] != ';')
            throw EPimFormatError("line " + std::to_string(number) + ": bad character in the name");
        prop.Params = line.substr(paramsStart + 1, i - paramsStart - 1);
    }
    prop.Value = line.substr(i + 1);
    return prop;
}

// Writes one line with its line end, folding so that no physical line exceeds 75 octets. A line of
// 80 ASCII characters becomes 75, then a blank and the other 5.
void PimFoldLine(std::string& out, std::string_view line) {
    size_t width = 0;
    size_t i = 0;
    while (i < line.size()) {
        // The length of the UTF-8 sequence starting here (a stray byte counts alone).
        const auto lead = static_cast<unsigned char>(line[i]);
        // The top bits of the lead byte give the length: 110 is two bytes, 1110 three, 11110 four.
        size_t n = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 1;
        // A sequence cut short by the end of the line must not reach past it.
        n = std::min(n, line.size() - i);
        if (width + n > 75) {
            out += "\r\n ";
            // The blank that marks the continuation counts towards the 75.
            width = 1;
        }
        out.append(line.substr(i, n));
        width += n;
        i += n;
    }
    out += "\r\n";
}

// Whether the line as read still says what the property holds.
bool PimLineHolds(const TPimProperty& prop) {
    // A property made by Set or by the constructor has no line and is written from its fields.
    if (prop.Line.empty()) return false;
    std::string text;
    for (size_t i = 0; i < prop.Line.size(); ++i) {
        if (prop.Line.compare(i, 2, "\r\n") == 0) {
            i += 2;  // the fold and the blank after it
            continue;
        }
        text += prop.Line[i];
    }
    // Parsing again with the reader's own function makes any change to name, parameters or value
    // show up as a difference, so code that edits the fields need not clear Line.
    const TPimProperty read = PimParseLine(text, 0);
    return read.Name == prop.Name && read.Params == prop.Params && read.Value == prop.Value;
}

// Recurses through the tree, properties first. A property that follows a subcomponent in the file
// therefore moves ahead of it in the output.
void PimWriteComponent(std::string& out, const TPimComponent& component) {
    out += "BEGIN:" + component.Name + "\r\n";
    for (const TPimProperty& prop : component.Props) {
        if (PimLineHolds(prop)) {
            // Line holds its folds but not its final line end. It must not go through PimFoldLine,
            // which would fold it a second time.
            out += prop.Line + "\r\n";
            continue;
        }
        std::string line = prop.Name;
        if (!prop.Params.empty()) line += ";" + prop.Params;
        line += ":" + prop.Value;
        PimFoldLine(out, line);
    }
    for (const TPimComponent& child : component.Children) PimWriteComponent(out, child);
    out += "END:" + component.Name + "\r\n";
}

}  // namespace

// Walks the parameters from the left and returns the first match. With TYPE="a;b";PREF=1, asking
// for pref gives 1, because the quoted ';' does not end TYPE.
std::string TPimProperty::Param(std::string_view name) const {
    const std::string wanted = PimUpper(name);
    size_t i = 0;
    while (i < Params.size()) {
        size_t eq = Params.find('=', i);
        size_t semi = Params.find(';', i);
        // A piece without '=' before the next ';' has no name to match and is skipped.
        if (eq == std::string::npos || (semi != std::string::npos && semi < eq)) {
            if (semi == std::string::npos) break;
            i = semi + 1;
            continue;
        }
        const std::string key = PimUpper(std::string_view(Params).substr(i, eq - i));
        std::string value;
        size_t j = eq + 1;
        bool quoted = false;
        for (; j < Params.size(); ++j) {
            const char c = Params[j];
            if (c == '"') quoted = !quoted;
            else if (c == ';' && !quoted) break;
            else value += c;
        }
        if (key == wanted) return value;
        i = j + 1;
    }
    return {};
}

// The match is exact. Names read from a file are upper case, so the caller has to pass upper case
// too.
const TPimProperty* TPimComponent::Find(std::string_view name) const {
    for (const TPimProperty& prop : Props)
        if (prop.Name == name) return &prop;
    return nullptr;
}

TPimProperty* TPimComponent::Find(std::string_view name) {
    // Casting const away is allowed because this overload runs on a component that is not const
    // itself.
    return const_cast<TPimProperty*>(std::as_const(*this).Find(name));
}

// A child is tested before its own children, and its whole subtree before the next sibling. The
// component it is called on is not tested.
const TPimComponent* TPimComponent::FindChild(std::string_view name) const {
    for (const TPimComponent& child : Children) {
        if (child.Name == name) return &child;
        if (const TPimComponent* found = child.FindChild(name)) return found;
    }
    return nullptr;
}

TPimComponent* TPimComponent::FindChild(std::string_view name) {
    return const_cast<TPimComponent*>(std::as_const(*this).FindChild(name));
}

// Line is left alone: the writer notices the new value, and setting the value already there keeps
// the original line. The value must already be escaped if it is text.
void TPimComponent::Set(std::string_view name, std::string_view value) {
    if (TPimProperty* prop = Find(name)) {
        prop->Value = value;
        return;
    }
    // Appending may move the list, so pointers obtained from Find earlier are no longer valid.
    Props.push_back({std::string(name), {}, std::string(value)});
}

void TPimComponent::Set(std::string_view name, std::string_view params, std::string_view value) {
    if (TPimProperty* prop = Find(name)) {
        prop->Params = params;
        prop->Value = value;
        return;
    }
    Props.push_back({std::string(name), std::string(params), std::string(value)});
}

// Works on this component's own properties; those of its children stay.
void TPimComponent::Remove(std::string_view name) {
    std::erase_if(Props, [&](const TPimProperty& prop) { return prop.Name == name; });
}

// A finished component moves into its parent when its END arrives, so siblings keep the order of
// the file. An error leaves no partial result, since the tree is returned only at the end.
std::vector<TPimComponent> ReadPimText(std::string_view bytes) {
    if (bytes.size() > kPimMaxFileSize) throw EPimFormatError("the file is too large");
    // A UTF-8 byte order mark would otherwise stand before BEGIN and be refused as a missing name.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    std::vector<TPimComponent> top;
    std::vector<TPimComponent> open;  // the components being read, innermost last
    const std::vector<TPimLine> lines = PimUnfold(bytes);
    for (size_t n = 0; n < lines.size(); ++n) {
        TPimProperty prop = PimParseLine(lines[n].Text, n + 1);
        if (prop.Name == "BEGIN") {
            // Checked before the push, so eight open components are accepted and a ninth BEGIN is
            // refused. This also bounds the recursion over a tree that was read.
            if (open.size() >= kPimMaxDepth) throw EPimFormatError("components nested too deep");
            TPimComponent component;
            component.Name = PimUpper(prop.Value);
            if (component.Name.empty()) throw EPimFormatError("line " + std::to_string(n + 1) + ": BEGIN without a name");
            open.push_back(std::move(component));
        } else if (prop.Name == "END") {
            if (open.empty() || open.back().Name != PimUpper(prop.Value))
                throw EPimFormatError("line " + std::to_string(n + 1) + ": END:" + prop.Value + " does not close the open component");
            // Moved out before pop_back, which destroys the element; after that, back() is the
            // parent.
            TPimComponent done = std::move(open.back());
            open.pop_back();
            (open.empty() ? top : open.back().Children).push_back(std::move(done));
        } else {
            if (open.empty()) throw EPimFormatError("line " + std::to_string(n + 1) + ": property outside a component");
            prop.Line = lines[n].Physical;
            open.back().Props.push_back(std::move(prop));
        }
    }
    if (!open.empty()) throw EPimFormatError("END:" + open.back().Name + " is missing");
    if (top.empty()) throw EPimFormatError("the file holds no component");
    return top;
}

std::string WritePimText(const std::vector<TPimComponent>& components) {
    std::string out;
    for (const TPimComponent& component : components) PimWriteComponent(out, component);
    return out;
}

std::string PimUnescape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (value[i] != '\\' || i + 1 >= value.size()) {
            out += value[i];
            continue;
        }
        const char c = value[++i];
        // Characters other than n and N stand for themselves, which covers the escaped backslash,
        // comma and semicolon.
        out += (c == 'n' || c == 'N') ? '\n' : c;
    }
    return out;
}

std::string PimEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            // Carriage returns are dropped, so a CRLF in the text becomes a single \n escape and
            // comes back as a bare line feed.
            case '\r': break;
            case ',': out += "\\,"; break;
            case ';': out += "\\;"; break;
            default: out += c;
        }
    }
    return out;
}

std::vector<std::string> PimSplitFields(std::string_view value) {
    // Starts with one field, so an empty value gives one empty field and callers can read the
    // first without a check.
    std::vector<std::string> fields(1);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            // The escape is copied whole and resolved later, so its ';' does not split: a\;b;c
            // gives "a;b" and "c".
            fields.back() += c;
            fields.back() += value[++i];
        } else if (c == ';') {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    for (std::string& field : fields) field = PimUnescape(field);
    return fields;
}

// Escaping each field before joining keeps a ';' inside a field apart from the separators. Empty
// fields still get their separator, so positions are preserved.
std::string PimJoinFields(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) out += ';';
        out += PimEscape(fields[i]);
    }
    return out;
}

}  // namespace kx
