#pragma once
// Parameter texts: the comma-separated list of name=value items that every
// protocol command and every in-program request carries. An item holding a
// comma, a double quote, a control character or a leading blank travels
// whole inside double quotes with its inner quotes doubled:
//     "key=12,345",mode=2
// Build texts with ParamsTextBuilder (never by pasting values into a format)
// so that a value can never add items of its own.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

using StringList = std::vector<std::string>;

// The text ParseParamsText reports when it had to join bare commas.
inline constexpr std::string_view kParamsSyntaxError = "Invalid syntax for params. Use QuotedStr.";

// Splits a text in the comma-separated quoted form. Characters 1..32 end an
// unquoted item and are skipped around items.
StringList SplitCommaQuoted(std::string_view text);

// Quotes one item when the quoted form needs it, else returns it unchanged.
std::string QuoteParamItem(std::string_view item);
// Joins items with commas, each quoted as needed (the inverse of the split).
std::string JoinCommaQuoted(const StringList& items);

// Fills list with the items of a parameter text. Blanks never end an item;
// an unquoted value with bare commas is repaired by joining the pieces, which
// sets errorText to kParamsSyntaxError (the emptied pieces stay in the list).
// A trailing ",info=<free text>" whose text has no "=" or no "," is taken raw.
// Never raises.
void ParseParamsText(std::string_view text, StringList& list, std::string& errorText);
StringList ParseParamsText(std::string_view text);

// Lookups in a list of name=value lines. Names compare with ASCII case rules.
int IndexOfParam(const StringList& list, std::string_view name);
bool HasParam(const StringList& list, std::string_view name);
// The value of the first line of that name; empty when there is none.
std::string ParamValue(const StringList& list, std::string_view name);
std::optional<std::string> FindParamValue(const StringList& list, std::string_view name);
// Replaces the first line of that name, or appends name=value.
void SetParamValue(StringList& list, std::string_view name, std::string_view value);
// Reads a two-part key value "12,345". False when it is not two integers.
bool ParseKeyValue(std::string_view value, int64_t& first, int64_t& second);

// Builds a parameter text item by item, quoting what needs it:
//   ParamsTextBuilder().Key("key", 12, 345).Add("mode", 2).Text()
//   == "\"key=12,345\",mode=2"
class ParamsTextBuilder {
public:
    ParamsTextBuilder& Add(std::string_view name, std::string_view value);
    ParamsTextBuilder& Add(std::string_view name, const char* value) {
        return Add(name, std::string_view(value));
    }
    ParamsTextBuilder& Add(std::string_view name, const std::string& value) {
        return Add(name, std::string_view(value));
    }
    ParamsTextBuilder& Add(std::string_view name, int64_t value);
    ParamsTextBuilder& Add(std::string_view name, int value) { return Add(name, int64_t{value}); }
    ParamsTextBuilder& Add(std::string_view name, bool value) = delete;  // say "1"/"0" or "true"
    // A two-part key written "name=first,second", always quoted.
    ParamsTextBuilder& Key(std::string_view name, int64_t first, int64_t second);
    // A bare value without a name.
    ParamsTextBuilder& AddItem(std::string_view item);

    const std::string& Text() const { return text_; }
    bool Empty() const { return text_.empty(); }

private:
    std::string text_;
};

// The quoted key item alone: "\"key=12,345\"".
std::string KeyParamItem(std::string_view name, int64_t first, int64_t second);

}  // namespace kx
