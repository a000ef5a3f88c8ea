#include "common/text/param_list.h"

#include <charconv>

#include "common/text/text_case.h"

namespace kx {
namespace {

// One item of the comma-separated quoted form with where it began.
struct ListItem {
    std::string text;
    size_t start;
    bool quoted;
};

// blanksAreText: a blank belongs to an unquoted item instead of ending it
// (parameter texts carry values such as "name=John Smith" unquoted).
bool IsSkipped(unsigned char c, bool blanksAreText) {
    return c >= 1 && c <= (blanksAreText ? 31 : 32);
}

// Reads a quoted item starting at the opening quote; a doubled quote stands
// for one; an unclosed quote runs to the end.
std::string ReadQuoted(std::string_view text, size_t& pos) {
    std::string item;
    ++pos;
    while (pos < text.size()) {
        if (text[pos] == '"') {
            if (pos + 1 < text.size() && text[pos + 1] == '"') {
                item += '"';
                pos += 2;
                continue;
            }
            ++pos;
            break;
        }
        item += text[pos++];
    }
    return item;
}

std::vector<ListItem> ScanCommaQuoted(std::string_view text, bool blanksAreText) {
    std::vector<ListItem> items;
    size_t pos = 0;
    auto skip = [&] {
        while (pos < text.size() && IsSkipped(static_cast<unsigned char>(text[pos]), blanksAreText)) ++pos;
    };
    skip();
    while (pos < text.size()) {
        const size_t start = pos;
        if (text[pos] == '"') {
            items.push_back({ReadQuoted(text, pos), start, true});
        } else {
            while (pos < text.size() && text[pos] != ',' &&
                   !IsSkipped(static_cast<unsigned char>(text[pos]), blanksAreText))
                ++pos;
            items.push_back({std::string(text.substr(start, pos - start)), start, false});
        }
        skip();
        if (pos < text.size() && text[pos] == ',') {
            ++pos;
            if (pos == text.size()) items.push_back({std::string(), pos, false});
            skip();
        }
    }
    return items;
}

bool NeedsQuotes(std::string_view item, bool blanksAreText) {
    if (item.empty()) return true;
    if (item.front() == ' ') return true;
    for (char ch : item) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == ',' || c == '"' || c <= (blanksAreText ? 31 : 32)) return true;
    }
    return false;
}

std::string Quote(std::string_view item) {
    std::string out = "\"";
    for (char c : item) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Where the free-text info item begins: the first unquoted item "info=..."
// that follows a comma. Only item boundaries count, so a quoted value that
// happens to hold ",info=" cannot inject an info item.
size_t FindInfoComma(std::string_view text) {
    for (const ListItem& item : ScanCommaQuoted(text, true)) {
        if (!item.quoted && item.start > 0 && text[item.start - 1] == ',' &&
            text.substr(item.start, 5) == "info=")
            return item.start - 1;
    }
    return std::string_view::npos;
}

// Joins unquoted pieces of a value that a sender split by bare commas.
bool RepairBareCommas(StringList& list) {
    bool repaired = false;
    for (size_t j = 0; j < list.size(); ++j) {
        if (list[j].empty() || list[j].find('=') == std::string::npos) continue;
        for (size_t k = j + 1; k < list.size(); ++k) {
            if (list[k].empty() || list[k].find('=') != std::string::npos) break;
            list[j] += ',';
            list[j] += list[k];
            list[k].clear();
            repaired = true;
        }
    }
    return repaired;
}

bool NameMatches(const std::string& line, std::string_view name) {
    const size_t eq = line.find('=');
    return eq != std::string::npos && SameTextAscii(std::string_view(line).substr(0, eq), name);
}

bool ParseInt64(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

StringList SplitCommaQuoted(std::string_view text) {
    StringList out;
    for (ListItem& item : ScanCommaQuoted(text, false)) out.push_back(std::move(item.text));
    return out;
}

std::string QuoteParamItem(std::string_view item) {
    return NeedsQuotes(item, true) ? Quote(item) : std::string(item);
}

std::string JoinCommaQuoted(const StringList& items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i) out += ',';
        out += NeedsQuotes(items[i], false) ? Quote(items[i]) : items[i];
    }
    return out;
}

void ParseParamsText(std::string_view text, StringList& list, std::string& errorText) {
    errorText.clear();
    list.clear();

    std::string info;
    const size_t infoComma = FindInfoComma(text);
    if (infoComma != std::string_view::npos) {
        const std::string_view tail = text.substr(infoComma + 6);
        if (tail.find('=') == std::string_view::npos || tail.find(',') == std::string_view::npos) {
            info = std::string(tail);
            text = text.substr(0, infoComma);
        }
    }

    for (ListItem& item : ScanCommaQuoted(text, true)) list.push_back(std::move(item.text));
    if (RepairBareCommas(list)) errorText = std::string(kParamsSyntaxError);
    if (!info.empty()) SetParamValue(list, "info", info);
}

StringList ParseParamsText(std::string_view text) {
    StringList list;
    std::string errorText;
    ParseParamsText(text, list, errorText);
    return list;
}

int IndexOfParam(const StringList& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (NameMatches(list[i], name)) return static_cast<int>(i);
    return -1;
}

bool HasParam(const StringList& list, std::string_view name) { return IndexOfParam(list, name) >= 0; }

std::optional<std::string> FindParamValue(const StringList& list, std::string_view name) {
    const int i = IndexOfParam(list, name);
    if (i < 0) return std::nullopt;
    const std::string& line = list[static_cast<size_t>(i)];
    return line.substr(line.find('=') + 1);
}

std::string ParamValue(const StringList& list, std::string_view name) {
    return FindParamValue(list, name).value_or(std::string());
}

void SetParamValue(StringList& list, std::string_view name, std::string_view value) {
    std::string line = std::string(name) + "=" + std::string(value);
    const int i = IndexOfParam(list, name);
    if (i >= 0)
        list[static_cast<size_t>(i)] = std::move(line);
    else
        list.push_back(std::move(line));
}

bool ParseKeyValue(std::string_view value, int64_t& first, int64_t& second) {
    const size_t comma = value.find(',');
    if (comma == std::string_view::npos) return false;
    return ParseInt64(value.substr(0, comma), first) && ParseInt64(value.substr(comma + 1), second);
}

std::string KeyParamItem(std::string_view name, int64_t first, int64_t second) {
    return Quote(std::string(name) + "=" + std::to_string(first) + "," + std::to_string(second));
}

ParamsTextBuilder& ParamsTextBuilder::AddItem(std::string_view item) {
    if (!text_.empty()) text_ += ',';
    text_ += QuoteParamItem(item);
    return *this;
}

ParamsTextBuilder& ParamsTextBuilder::Add(std::string_view name, std::string_view value) {
    std::string item(name);
    item += '=';
    item += value;
    return AddItem(item);
}

ParamsTextBuilder& ParamsTextBuilder::Add(std::string_view name, int64_t value) {
    return Add(name, std::string_view(std::to_string(value)));
}

ParamsTextBuilder& ParamsTextBuilder::Key(std::string_view name, int64_t first, int64_t second) {
    if (!text_.empty()) text_ += ',';
    text_ += KeyParamItem(name, first, second);
    return *this;
}

}  // namespace kx
