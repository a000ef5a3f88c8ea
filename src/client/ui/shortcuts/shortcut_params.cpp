// The edited shortcut's parameters.
#include "client/ui/shortcuts/shortcut_params.h"

#include <algorithm>

#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// For these names a value of 1 gets the Yes alias and any other value, empty included, the No
// alias.
constexpr const char* kYesNoParamNames[] = {"loginprompt", "opennew", "editable", "isRelProp", "isInHist",
                                        "openReadOnly", "asFirst", "refreshAll", "refreshOne"};

// A line without = is all name.
std::string ParamNameOf(const std::string& line) { return line.substr(0, line.find('=')); }

std::string ParamValueOf(const std::string& line) {
    // Splits at the first =, so a=b=c has the value b=c.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

// Takes LF or CRLF line ends, drops empty lines and keeps a last line that has no line end.
StringList ParamSplitLines(const std::string& text) {
    StringList lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// The lines reordered to names, each looked up in lines.
StringList ParamReordered(const StringList& lines, const StringList& names) {
    StringList out;
    for (const std::string& name : names) {
        const int i = IndexOfParam(lines, name);
        // A name without a line gets an empty one, so values and aliases reordered by the same
        // names have equal length and one row number fits both.
        out.push_back(i >= 0 ? lines[static_cast<size_t>(i)] : name + "=");
    }
    return out;
}

}  // namespace

// An empty alias and nullopt differ for EditValue: the first overwrites the alias with a blank,
// the second leaves it as it was, as for a server other than localhost.
std::optional<std::string> AutomaticAlias(const std::string& name, const std::string& value) {
    // The scope's text, when the language files name that scope.
    if (SameTextAscii(name, "searchscope")) return LanguageManager().FindConst("SS_" + value).value_or("");
    if (SameTextAscii(name, "server"))
        return SameTextAscii(value, "localhost") ? std::optional(LangConst("STR_LOCALHOSTALIAS", "localhost"))
                                                 : std::nullopt;
    for (const char* yesNo : kYesNoParamNames)
        if (SameTextAscii(name, yesNo))
            return value == "1" ? LangConst("STR_YES", "Ano") : LangConst("STR_NO", "Ne");
    return std::nullopt;
}

void TShortCutParams::Load(const std::string& paramsText, const std::string& resultsText) {
    LoadedValues = Values = ParseParamsText(paramsText);
    LoadedAliases = Aliases = ParamSplitLines(resultsText);
}

// The loaded copies stay, so SelectDefaults can still bring their values back.
void TShortCutParams::Clear() {
    Values.clear();
    Aliases.clear();
}

void TShortCutParams::SelectDefaults(const std::string& defaults) {
    StringList names;
    StringList defaultLines = SplitCommaQuoted(defaults);
    for (std::string& line : defaultLines) {
        if (line.find('=') == std::string::npos) line += "=";
        names.push_back(ParamNameOf(line));
    }
    const auto notDefault = [&](const std::string& line) { return !HasParam(defaultLines, ParamNameOf(line)); };
    Values.erase(std::remove_if(Values.begin(), Values.end(), notDefault), Values.end());
    Aliases.erase(std::remove_if(Aliases.begin(), Aliases.end(), notDefault), Aliases.end());
    // A value already in the list wins unless it is empty, when the default replaces it; a name
    // not in the list takes its loaded value, or the default if that is empty. With defaults
    // server=a,sol=5, a current server=b and a loaded sol=7, the result is server=b and sol=7.
    for (const std::string& line : defaultLines) {
        const std::string name = ParamNameOf(line);
        const std::string loaded = ParamValue(LoadedValues, name);
        const std::string value = loaded.empty() ? ParamValueOf(line) : loaded;
        const int i = IndexOfParam(Values, name);
        if (i < 0) Values.push_back(name + "=" + value);
        else if (ParamValueOf(Values[static_cast<size_t>(i)]).empty()) Values[static_cast<size_t>(i)] = name + "=" + ParamValueOf(line);
        // The default text supplies values only; a missing alias is taken from the loaded ones.
        if (!HasParam(Aliases, name)) Aliases.push_back(name + "=" + ParamValue(LoadedAliases, name));
    }
    Values = ParamReordered(Values, names);
    Aliases = ParamReordered(Aliases, names);
}

std::string TShortCutParams::Name(int row) const { return ParamNameOf(Values.at(static_cast<size_t>(row))); }
std::string TShortCutParams::Value(int row) const { return ParamValueOf(Values.at(static_cast<size_t>(row))); }
std::string TShortCutParams::Alias(int row) const { return ParamValueOf(Aliases.at(static_cast<size_t>(row))); }

// The blank counts as a value in SelectDefaults, where a truly empty one would be replaced by the
// default. A row outside the list throws in Name before anything is written.
void TShortCutParams::EditValue(int row, const std::string& text) {
    const std::string name = Name(row);
    // A blank keeps the parameter in the list.
    const std::string value = text.empty() ? " " : text;
    Values[static_cast<size_t>(row)] = name + "=" + value;
    if (const std::optional<std::string> alias = AutomaticAlias(name, value))
        Aliases[static_cast<size_t>(row)] = name + "=" + (alias->empty() ? " " : *alias);
}

void TShortCutParams::EditAlias(int row, const std::string& text) {
    Aliases[static_cast<size_t>(row)] = Name(row) + "=" + text;
}

// Names are matched exactly here, case included, and the aliases are left alone. Server srv with
// port 4051 gives server=srv:4051, with 4050 just server=srv.
void TShortCutParams::FillConnection(const std::string& server, const std::string& port, const std::string& alias,
                                     const std::string& solId) {
    for (int row = 0; row < Count(); ++row) {
        const std::string name = Name(row);
        if (name == "server") Values[static_cast<size_t>(row)] = "server=" + (port == "4050" ? server : server + ":" + port);
        else if (name == "dbalias") Values[static_cast<size_t>(row)] = "dbalias=" + alias;
        else if (name == "sol") Values[static_cast<size_t>(row)] = "sol=" + solId;
    }
}

std::string TShortCutParams::ParamsText() const { return JoinCommaQuoted(Values); }

// Load can split this text back into lines; the CRLF after the last one adds no empty entry.
std::string TShortCutParams::ResultsText() const {
    std::string text;
    for (const std::string& line : Aliases) text += line + "\r\n";
    return text;
}

}  // namespace kx
