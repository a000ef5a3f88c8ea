/*
 * Offers helpers for UTF-8 text: splitting and quoting lists, reading command lines, making
 * identifiers, padding, shortening, decoding URL text, marking found text and trimming. Functions
 * that change or drop single letters walk the text through ForEachChar, so a multibyte character
 * is handled as a whole, while separators and quotes are compared as bytes. Functions whose names
 * end in View return a part of the caller's buffer, which has to stay alive. No state is shared
 * between calls.
 */
#include "common/text/str_utils.h"

#include <cctype>
#include <vector>

#include "common/text/code_pages.h"
#include "common/logging/errors.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

// The Czech and Slovak letters with diacritics and their plain letters.
constexpr std::u32string_view kAccented = U"üéďäčěĺľžôöůýťáíóúňšřŕÜÉĎÄČĚĹĽŽÔÖŮÝŤÁÍÓÚŇŠŘŔ";
// The letter at one index is the plain form of the accented one at the same index: ď at 2 gives d.
constexpr std::string_view kPlain = "uedacellzoouytaiounsrrUEDACELLZOOUYTAIOUNSRR";
static_assert(kAccented.size() == kPlain.size());

// The plain letter of an accented one, or 0.
char PlainLetter(char32_t cp) {
    const size_t i = kAccented.find(cp);
    return i == std::u32string_view::npos ? 0 : kPlain[i];
}

bool IsAsciiAlnum(char32_t cp) {
    return (cp >= '0' && cp <= '9') || (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z');
}

// The cast matters where char is signed: UTF-8 bytes above 127 would be negative and count as
// blanks.
bool IsCtlOrBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Calls f(character, its bytes) for each character of text.
template <class F>
void ForEachChar(std::string_view text, F f) {
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char ch = NextUtf8Char(text, pos);
        f(ch.cp, text.substr(pos, ch.len));
        pos += ch.len;
    }
}

// Reads one command-line token at pos; empty at the end of the text.
std::string ReadCmdLineToken(std::string_view text, size_t& pos) {
    const auto at = [&](size_t i) { return i < text.size() ? text[i] : '\0'; };
    for (;;) {
        while (pos < text.size() && text[pos] != '\0' && IsCtlOrBlank(text[pos])) ++pos;
        if (at(pos) == '"' && at(pos + 1) == '"')
            pos += 2;
        else
            break;
    }
    std::string token;
    size_t chars = 0;
    // Counts lead bytes only, so a character is never split.
    const auto take = [&](char c) {
        const bool lead = (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        if (lead && chars == kMaxCmdLineToken) return false;
        if (lead) ++chars;
        token += c;
        return true;
    };
    while (pos < text.size() && !IsCtlOrBlank(text[pos])) {
        // Quotes may open in the middle of a token and keep blanks in it: a"b c"d is read as ab
        // cd.
        if (text[pos] == '"') {
            ++pos;
            while (pos < text.size() && text[pos] != '"' && text[pos] != '\0') take(text[pos++]);
            if (at(pos) == '"') ++pos;
        } else {
            // At the limit the token ends here, and the next call goes on with the character that
            // did not fit.
            if (!take(text[pos])) break;
            ++pos;
        }
    }
    return token;
}

StringList CmdLineTokens(std::string_view text) {
    StringList tokens;
    size_t pos = 0;
    for (;;) {
        std::string token = ReadCmdLineToken(text, pos);
        // ReadCmdLineToken passes over empty pairs of quotes, so an empty token means the end of
        // the text or a zero character.
        if (token.empty()) break;
        tokens.push_back(std::move(token));
    }
    return tokens;
}

// Characters of text with their folded form and byte offsets (one extra
// offset at the end), for case-insensitive search that keeps positions.
struct FoldedText {
    // offsets has one entry more than chars. For "Éa" the offsets are 0, 2 and 3, since É takes
    // two bytes.
    std::u32string chars;
    std::vector<size_t> offsets;
};

FoldedText Fold(std::string_view text) {
    FoldedText out;
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char ch = NextUtf8Char(text, pos);
        out.chars += ch.valid ? FoldCaseSimple(ch.cp) : ch.cp;
        out.offsets.push_back(pos);
        pos += ch.len;
    }
    out.offsets.push_back(text.size());
    return out;
}

// Byte ranges [begin, end) of the occurrences of search in text.
std::vector<std::pair<size_t, size_t>> FindOccurrences(std::string_view text, std::string_view search,
                                                       bool all, bool ignoreCase) {
    // search must not be empty: with all set, the position would not move and the loop would not
    // end. MarkText sees to that. Occurrences do not overlap.
    std::vector<std::pair<size_t, size_t>> found;
    if (!ignoreCase) {
        for (size_t at = text.find(search); at != std::string_view::npos; at = text.find(search, at + search.size())) {
            found.emplace_back(at, at + search.size());
            if (!all) break;
        }
        return found;
    }
    const FoldedText t = Fold(text);
    const std::u32string s = Fold(search).chars;
    for (size_t at = t.chars.find(s); at != std::u32string::npos; at = t.chars.find(s, at + s.size())) {
        // The range comes from the offsets of text, because letters that match without case can
        // differ in byte length.
        found.emplace_back(t.offsets[at], t.offsets[at + s.size()]);
        if (!all) break;
    }
    return found;
}

}  // namespace

// An empty item at the end is left out even with keepEmpty: "a;;b;" gives a, an empty item and b,
// and without keepEmpty a and b. The list is cleared first, so text must not point into it.
void SplitStr(std::string_view text, std::string_view delimiter, StringList& list, bool keepEmpty) {
    list.clear();
    if (delimiter.empty()) {
        if (!text.empty()) list.emplace_back(text);
        return;
    }
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::string_view::npos; at = text.find(delimiter, start)) {
        if (at > start || keepEmpty) list.emplace_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    if (start < text.size()) list.emplace_back(text.substr(start));
}

StringList SplitStr(std::string_view text, std::string_view delimiter, bool keepEmpty) {
    StringList list;
    SplitStr(text, delimiter, list, keepEmpty);
    return list;
}

StringList TextLines(std::string_view text) {
    StringList lines;
    size_t start = 0;
    for (size_t end = text.find_first_of("\r\n"); end != std::string_view::npos;
         end = text.find_first_of("\r\n", start)) {
        lines.emplace_back(text.substr(start, end - start));
        // CR LF counts as one break, a lone CR or LF as one each. "a\r\n\nb" gives a, an empty
        // line and b, and a break at the end adds no line.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    if (start < text.size()) lines.emplace_back(text.substr(start));
    return lines;
}

// Changes the first colon of an item and leaves later ones: "a:1:2;b" gives a=1:2 and b. The
// answer is true for every input.
bool ParamStrToList(std::string_view text, StringList& list) {
    SplitStr(text, ";", list, false);
    for (std::string& item : list) {
        const size_t colon = item.find(':');
        if (colon != std::string::npos) item[colon] = '=';
    }
    return true;
}

// Splits at semicolons and blanks outside quotes; a doubled quote inside a quoted item stands for
// one. The text "a;b" c;;d gives a;b, then c, an empty item and d. Without a closing quote the
// item runs to the end.
void SplitQuotedList(StringList& list, std::string_view text) {
    list.clear();
    size_t pos = 0;
    const auto skip = [&] {
        while (pos < text.size() && IsCtlOrBlank(text[pos])) ++pos;
    };
    skip();
    while (pos < text.size()) {
        if (text[pos] == '"') {
            std::string item;
            for (++pos; pos < text.size(); ++pos) {
                if (text[pos] == '"') {
                    if (pos + 1 < text.size() && text[pos + 1] == '"') {
                        item += '"';
                        ++pos;
                        continue;
                    }
                    ++pos;
                    break;
                }
                item += text[pos];
            }
            list.push_back(std::move(item));
        } else {
            // At a semicolon this item is empty, and the step over the semicolon below moves the
            // loop on.
            const size_t start = pos;
            while (pos < text.size() && text[pos] != ';' && !IsCtlOrBlank(text[pos])) ++pos;
            list.emplace_back(text.substr(start, pos - start));
        }
        skip();
        if (pos < text.size() && text[pos] == ';') ++pos;
        skip();
    }
}

std::string QuoteStr(std::string_view text, char quote) {
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote) out += quote;
        out += c;
    }
    return out + quote;
}

// Undoes QuoteStr. Text without the leading quote comes back unchanged, what follows the closing
// quote is dropped, and a missing closing quote is accepted.
std::string DequoteStr(std::string_view text, char quote) {
    if (text.empty() || text.front() != quote) return std::string(text);
    std::string out;
    for (size_t pos = 1; pos < text.size(); ++pos) {
        if (text[pos] == quote) {
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                out += quote;
                ++pos;
                continue;
            }
            break;
        }
        out += text[pos];
    }
    return out;
}

int CmdLineParamCount(std::string_view text) {
    const StringList tokens = CmdLineTokens(text);
    // The first token is not counted, so the last valid index for CmdLineParamStr equals this
    // count.
    return tokens.empty() ? 0 : static_cast<int>(tokens.size()) - 1;
}

std::string CmdLineParamStr(std::string_view text, int index) {
    const StringList tokens = CmdLineTokens(text);
    if (index < 0 || static_cast<size_t>(index) >= tokens.size()) return std::string();
    return tokens[static_cast<size_t>(index)];
}

void RemoveDiacritics(std::string& text) {
    std::string out;
    out.reserve(text.size());
    ForEachChar(text, [&](char32_t cp, std::string_view bytes) {
        const char plain = PlainLetter(cp);
        if (plain)
            out += plain;
        else
            out += bytes;
    });
    text = std::move(out);
}

// Drops what is neither an ASCII letter or digit nor in the accent table: "Žluť 5" gives Zlut5.
std::string ToPlainAlphaNum(std::string_view text) {
    std::string out;
    ForEachChar(text, [&](char32_t cp, std::string_view) {
        if (IsAsciiAlnum(cp))
            out += static_cast<char>(cp);
        else if (const char plain = PlainLetter(cp))
            out += plain;
    });
    return out;
}

// Puts one underscore for each other character, not for each byte, and one more before a leading
// digit: "2 é" gives _2__. An empty text stays empty.
std::string MakeValidIdent(std::string_view text) {
    std::string out;
    ForEachChar(text, [&](char32_t cp, std::string_view) {
        out += (IsAsciiAlnum(cp) || cp == '_') ? static_cast<char>(cp) : '_';
    });
    if (!out.empty() && out[0] >= '0' && out[0] <= '9') out.insert(out.begin(), '_');
    return out;
}

std::string MakeIdentifier(std::string_view text) {
    std::string plain(text);
    // Accents go first, so that "2 é" gives _2_e and keeps its letter.
    RemoveDiacritics(plain);
    return MakeValidIdent(plain);
}

int StrCharCount(std::string_view text, char c) {
    int n = 0;
    for (char ch : text) n += ch == c;
    return n;
}

int CountOfStr(std::string_view text, std::string_view sub) {
    // An empty sub would match again and again without moving on.
    if (sub.empty()) return 0;
    int n = 0;
    for (size_t at = text.find(sub); at != std::string_view::npos; at = text.find(sub, at + sub.size())) ++n;
    return n;
}

// Compares whole characters, as two letters with diacritics can share a byte.
void DeleteCharsInSet(std::string& text, std::string_view chars) {
    std::u32string set;
    ForEachChar(chars, [&](char32_t cp, std::string_view) { set += cp; });
    std::string out;
    ForEachChar(text, [&](char32_t cp, std::string_view bytes) {
        if (set.find(cp) == std::u32string::npos) out += bytes;
    });
    text = std::move(out);
}

std::string PadLeftStr(std::string_view text, size_t len, char padChar) {
    const size_t chars = Utf8Length(text);
    // This case has to leave before the subtraction, which is unsigned and would wrap. With len 3
    // and padding '0', "7" gives 007 and "1234" gives 123.
    if (chars > len) return std::string(text.substr(0, Utf8PrefixBytes(text, len)));
    return std::string(len - chars, padChar) + std::string(text);
}

std::string FlattenLineBreaks(std::string_view text) {
    std::string flat;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            flat += ' ';
            ++i;
        } else {
            flat += text[i] == '\t' ? ' ' : text[i];
        }
    }
    return flat;
}

std::string ShortenText(std::string_view text, size_t maxLen) {
    std::string flat = FlattenLineBreaks(text);
    if (Utf8Length(flat) <= maxLen) return flat;
    // Room is held back for the ending, and the cut moves back to the last separator: "Hello big
    // world" with maxLen 12 is cut to "Hello b", then to "Hello", and gives "Hello ...". With
    // maxLen up to 5 the ending alone is left.
    flat.resize(Utf8PrefixBytes(flat, maxLen > 5 ? maxLen - 5 : 0));
    const size_t cut = flat.find_last_of(" ,.;");
    if (cut != std::string::npos) flat.resize(cut);
    return flat + " ...";
}

std::string UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c != '%') {
            out += c;
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            // Both digits have to be there: %41 gives 4 * 16 + 1 = 65, the letter A, while %4 at
            // the end raises.
            if (i + 2 >= text.size())
                throw EConvertError("Incomplete escape at the end of URL text");
            const int hi = HexDigitValue(text[i + 1]);
            const int lo = HexDigitValue(text[i + 2]);
            if (hi < 0 || lo < 0)
                throw EConvertError("'" + std::string(text.substr(i + 1, 2)) + "' is not a valid hexadecimal value");
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        }
    }
    return out;
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
    std::string out;
    if (what.empty()) return std::string(text);
    for (size_t pos = 0;;) {
        const size_t at = text.find(what, pos);
        // Without a further match the count is larger than the rest, and substr stops at the end
        // of the text.
        out += text.substr(pos, at - pos);
        if (at == std::string_view::npos) break;
        out += with;
        pos = at + what.size();
    }
    return out;
}

// Copies the text between occurrences and wraps each one in the tag with its own spelling, so a
// search without case does not change letters.
std::string MarkText(std::string_view text, std::string_view search, std::string_view tag, int flags) {
    if (search.empty()) return std::string(text);
    std::string out;
    size_t done = 0;
    for (const auto& [begin, end] :
         FindOccurrences(text, search, (flags & kMarkAll) != 0, (flags & kMarkIgnoreCase) != 0)) {
        out.append(text.substr(done, begin - done));
        out.append("<").append(tag).append(">");
        out.append(text.substr(begin, end - begin));
        out.append("</").append(tag).append(">");
        done = end;
    }
    out.append(text.substr(done));
    return out;
}

std::string IncludeTrailingSlash(std::string_view text) {
    // An empty text stays empty, since a slash alone would name the root directory.
    if (text.empty() || text.back() == '/' || text.back() == '\\') return std::string(text);
    return std::string(text) + "/";
}

}  // namespace kx

namespace kx {
namespace {
constexpr std::string_view kBlanks = " \t\r\n";
}  // namespace

std::string TrimWhiteSpace(std::string_view text) {
    const size_t start = text.find_first_not_of(kBlanks);
    if (start == std::string_view::npos) return {};
    return std::string(text.substr(start, text.find_last_not_of(kBlanks) - start + 1));
}

std::string TrimRightWhiteSpace(std::string_view text) {
    const size_t end = text.find_last_not_of(kBlanks);
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string_view TrimWhiteSpaceView(std::string_view text) { return TrimCharsView(text, kBlanks); }

std::string_view TrimCharsView(std::string_view text, std::string_view chars) {
    const size_t start = text.find_first_not_of(chars);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(chars) - start + 1);
}

// Drops bytes from 0 to 32 at both ends, which is more than the four characters of kBlanks.
std::string_view TrimControlsView(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
    return text;
}

// isspace follows the current C locale and also takes vertical tabs and form feeds. Its argument
// must not be a negative character, hence the casts.
std::string_view TrimIsSpaceView(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace kx
