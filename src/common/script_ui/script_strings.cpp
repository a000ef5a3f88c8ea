/*
 * Builds name lookup, text conversion and search for string lists on two virtual calls, Lines and
 * SetLines. Edits work on a copy of the lines and write the whole list back, so the same code
 * serves lists a script made and lists held by a widget. The widget variant goes through the
 * property map on each call; with the widget or its map gone, it reads as empty and drops writes.
 */
#include "common/script_ui/script_strings.h"

#include "common/text/text_case.h"
#include "common/ui/components/component_factory_props.h"

namespace kx {

namespace {

std::string NameOfLine(const std::string& line) {
    const size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

}  // namespace

std::string TScriptStrings::Value(const std::string& name) const {
    for (const std::string& line : Lines()) {
        // The split is at the first '=', so "a=b=c" gives "b=c" for "a". Lines without '=' never
        // match.
        const size_t eq = line.find('=');
        if (eq != std::string::npos && SameTextAscii(line.substr(0, eq), name)) return line.substr(eq + 1);
    }
    return {};
}

void TScriptStrings::SetValue(const std::string& name, const std::string& value) {
    std::vector<std::string> lines = Lines();
    for (size_t n = 0; n < lines.size(); ++n) {
        // Only the first match changes, and it takes the caller's spelling: setting "width" to
        // "20" turns "Width=10" into "width=20".
        if (lines[n].find('=') != std::string::npos && SameTextAscii(NameOfLine(lines[n]), name)) {
            // An empty value removes the line, as the class library does.
            if (value.empty()) lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(n));
            else lines[n] = name + "=" + value;
            SetLines(std::move(lines));
            return;
        }
    }
    if (value.empty()) return;
    lines.push_back(name + "=" + value);
    SetLines(std::move(lines));
}

std::string TScriptStrings::Text() const {
    std::string out;
    for (const std::string& line : Lines()) out += line + "\r\n";
    return out;
}

void TScriptStrings::SetText(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (size_t n = 0; n < text.size(); ++n) {
        const char c = text[n];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            // CR LF counts as one break, so "a\r\nb" gives two lines, while "\n\n" gives two empty
            // ones.
            if (c == '\r' && n + 1 < text.size() && text[n + 1] == '\n') ++n;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    SetLines(std::move(lines));
}

int TScriptStrings::IndexOf(const std::string& s) const {
    const std::vector<std::string> lines = Lines();
    for (size_t n = 0; n < lines.size(); ++n) {
        if (SameTextAscii(lines[n], s)) return static_cast<int>(n);
    }
    return -1;
}

std::vector<std::string> TScriptWidgetStrings::Lines() const {
    const TPropertyMap* map = widget_ ? FindPropertyMap(widget_, stored_) : nullptr;
    std::optional<TComponentValue> v = map && map->Get ? map->Get(widget_) : std::nullopt;
    return v ? LinesOf(*v) : std::vector<std::string>();
}

void TScriptWidgetStrings::SetLines(std::vector<std::string> lines) {
    const TPropertyMap* map = widget_ ? FindPropertyMap(widget_, stored_) : nullptr;
    if (!map || !map->Set) return;
    std::vector<TComponentValue> list;
    for (std::string& l : lines) list.push_back(TComponentValue::MakeString(std::move(l)));
    TReadContext context;
    map->Set(widget_, TComponentValue::MakeList(std::move(list)), context);
}

}  // namespace kx
