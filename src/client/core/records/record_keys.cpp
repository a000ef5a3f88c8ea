/*
 * Compares record keys and converts them to and from text. A key is a database id and a record id,
 * written in that order, and database id 0 stands for any database in SameKey. The parsers report
 * no errors: an unreadable number becomes 0 through NumberOrZero, and a missing parameter gives
 * kEmptyKey or an empty string. Parameter lookups go through FindPair, which finds where a name
 * begins, and the callers then cut out the value by their own rules for quotes and commas.
 */
#include "client/core/records/record_keys.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "client/core/connections/connection_rec.h"

namespace kx {

namespace {

// The whole text has to be a number that fits: "12a", " 12", an empty text and an overflow all
// give 0. from_chars accepts a minus but no plus, so one leading plus is removed first.
int64_t NumberOrZero(std::string_view text) {
    int64_t value = 0;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool IsNameChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// Where "name=" starts as a whole name (not the tail of a longer one), from
// `from` on; npos when it does not occur. quoted: only right after a double quote.
size_t FindPair(std::string_view text, std::string_view name, bool quoted, bool ignoreCase, size_t from = 0) {
    // The width includes the equals sign, which keeps the index below inside the text.
    const size_t width = name.size() + 1;
    for (size_t at = from; at + width <= text.size(); ++at) {
        const std::string_view here = text.substr(at, name.size());
        if (text[at + name.size()] != '=') continue;
        if (ignoreCase ? !SameAscii(here, name) : here != name) continue;
        const char before = at == 0 ? '\0' : text[at - 1];
        // For the name key in objkey=5,key=7 the match at 3 is refused because j precedes it, and
        // 9 is returned. An unquoted search also accepts a name after a quote, as a quote is no
        // name character.
        if (quoted ? before == '"' : (at == 0 || !IsNameChar(before))) return at;
    }
    return std::string_view::npos;
}

}  // namespace

// Not transitive: {1,5} and {2,5} both equal {0,5} but not each other. It therefore cannot serve
// as the equality of a sorted or hashed container.
bool SameKey(const TRPL_KEY& a, const TRPL_KEY& b) {
    return a.ID == b.ID && (a.DbID == b.DbID || a.DbID == 0 || b.DbID == 0);
}

bool SameConnKey(const TRPL_CONN_KEY& a, const TRPL_CONN_KEY& b) {
    return a.Connection == b.Connection && SameKey(a.Key(), b.Key());
}

TRPL_CONN_KEY MakeRplConnKey(int64_t dbId, int64_t id, TConnectionData* connection) {
    return {dbId, id, connection};
}

TRPL_CONN_KEY SetRplConnKey(const TRPL_KEY& key, TConnectionData* connection) {
    return {key.DbID, key.ID, connection};
}

// The key receives the plain pointer from Socket and does not own the connection.
TRPL_CONN_KEY RplConnKeyFromRec(const TRPL_KEY& key, const TConnectionRec& connection) {
    return SetRplConnKey(key, connection.Socket.get());
}

std::string KeyToStr(const TRPL_KEY& key, char separator) { return KeyPairToStr(key.DbID, key.ID, separator); }

std::string KeyPairToStr(int64_t first, int64_t second, char separator) {
    return std::to_string(first) + separator + std::to_string(second);
}

// Puts the separator in front as well: 3 and 42 with a comma give ",3,42".
std::string PairToStrPrefixed(int64_t first, int64_t second, char separator) {
    return separator + KeyPairToStr(first, second, separator);
}

// "3,42" gives {3,42}, while "42" gives {0,42}, which SameKey matches in any database. Only the
// first comma separates, so in "1,2,3" the second part is no number and becomes 0.
TRPL_KEY StrToKey(std::string_view text) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return {0, NumberOrZero(text)};
    return {NumberOrZero(text.substr(0, comma)), NumberOrZero(text.substr(comma + 1))};
}

TScriptDoneAnswer ReadScriptDoneAnswer(std::string_view text) {
    TScriptDoneAnswer answer;
    const size_t comma = text.find(',');
    try {
        // stoi ignores leading blanks and text after the digits, so it is looser than
        // NumberOrZero. It throws when there is no number or it does not fit, which ends as 0.
        answer.Result = std::stoi(std::string(text.substr(0, comma)));
    } catch (const std::exception&) {
        answer.Result = 0;
    }
    if (comma != std::string_view::npos) {
        // The comma alone decides HasKey. "1,3,42" gives result 1 and key {3,42}.
        answer.HasKey = true;
        answer.Key = StrToKey(text.substr(comma + 1));
    }
    return answer;
}

// Missing numbers stay 0 and those after the fourth are ignored: "10,20,30" gives {10,20} and
// {30,0}.
std::pair<TKeyPoint, TKeyPoint> StrToPoints(std::string_view text) {
    int64_t n[4] = {0, 0, 0, 0};
    for (int i = 0; i < 4 && !text.empty(); ++i) {
        const size_t comma = text.find(',');
        n[i] = NumberOrZero(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return {{n[0], n[1]}, {n[2], n[3]}};
}

// Returns the first match by SameKey, so a key with database id 0 can find one from any database.
int IndexOfKey(const TRPL_KEYS& keys, const TRPL_KEY& key) {
    for (size_t i = 0; i < keys.size(); ++i)
        if (SameKey(keys[i], key)) return static_cast<int>(i);
    return -1;
}

// Appends without looking for an equal key; call IndexOfKey first where duplicates matter.
int AddKey(TRPL_KEYS& keys, const TRPL_KEY& key) {
    keys.push_back(key);
    return static_cast<int>(keys.size()) - 1;
}

// A quoted pair wins even when an unquoted one comes earlier. The name must be in lower case, and
// 4 is the length of "key=". Without a closing quote the value runs to the end of the text.
TRPL_KEY KeyFromParams(std::string_view params) {
    size_t at = FindPair(params, "key", true, false);
    if (at == std::string_view::npos) at = FindPair(params, "key", false, false);
    if (at == std::string_view::npos) return kEmptyKey;
    const std::string_view value = params.substr(at + 4);
    return StrToKey(value.substr(0, value.find('"')));
}

// Stricter than KeyFromParams about quotes, as both the opening and the closing one are required,
// but it ignores the case of ASCII letters.
TRPL_KEY KeyFromNamedParam(std::string_view name, std::string_view params) {
    const size_t at = FindPair(params, name, true, true);
    if (at == std::string_view::npos) return kEmptyKey;
    const std::string_view value = params.substr(at + name.size() + 1);
    const size_t quote = value.find('"');
    return quote == std::string_view::npos ? kEmptyKey : StrToKey(value.substr(0, quote));
}

// Reads the last two parts: "obj_3_42" gives {3,42}. The database id needs an underscore in front
// of it, so "3_42" gives {0,42}.
TRPL_KEY KeyFromUnderscoredText(std::string_view text) {
    const size_t last = text.rfind('_');
    if (last == std::string_view::npos) return kEmptyKey;
    TRPL_KEY key{0, NumberOrZero(text.substr(last + 1))};
    // With last at 0, last - 1 would wrap around and the next search would cover the whole text
    // again.
    if (last == 0) return key;
    const size_t before = text.rfind('_', last - 1);
    if (before != std::string_view::npos) key.DbID = NumberOrZero(text.substr(before + 1, last - before - 1));
    return key;
}

// An absent name and an empty value both give an empty string.
std::string ExtractParamValue(std::string_view params, std::string_view name) {
    const size_t at = FindPair(params, name, false, true);
    if (at == std::string_view::npos) return {};
    std::string_view value = params.substr(at + name.size() + 1);
    // A quoted pair may contain commas: "Name=a,b" in quotes gives a,b, but without quotes only a.
    // If the closing quote is missing, the value ends at the first comma.
    if (at > 0 && params[at - 1] == '"') {
        const size_t quote = value.find('"');
        value = value.substr(0, quote != std::string_view::npos ? quote : value.find(','));
        if (!value.empty() && value.back() == ',') value.remove_suffix(1);
        return std::string(value);
    }
    return std::string(value.substr(0, value.find(',')));
}

}  // namespace kx
