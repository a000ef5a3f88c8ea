#include "common/text/rtf_html_text.h"

#include <cstdint>
#include <istream>
#include <iterator>
#include <optional>
#include <vector>

#include "common/text/charset_code_page.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"

namespace kx {

namespace rtf_text {

constexpr std::string_view kWindowsNoise = "áíčíářáé";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Drops hidden text: from "\v " or "\v\" up to the next "}" or "\v0"
// (those two stay).
std::string WithoutHiddenText(std::string_view text) {
    // Both markers include the character after the v, so words such as \viewkind are not taken for
    // hidden text.
    if (text.find("\\v\\") == std::string_view::npos && text.find("\\v ") == std::string_view::npos)
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    // For "a\v xx\v0 b" the result is "a\v0 b"; the reader later passes over \v0 together with the
    // blank after it.
    bool hidden = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const std::string_view rest = text.substr(i);
        if (rest.size() >= 3 && rest[0] == '\\' && rest[1] == 'v' && (rest[2] == ' ' || rest[2] == '\\'))
            hidden = true;
        else if (rest[0] == '}' || rest.starts_with("\\v0"))
            hidden = false;
        if (!hidden) out += text[i];
    }
    return out;
}

// End is the regular end of the text and makes the reader decode what it has collected, while
// Error stops the reading. Nothing stands for input without output, such as line breaks in the
// source.
enum class TTokenKind { OpenGroup, CloseGroup, Char, Nothing, Destination, Word, End, Error };

struct TToken {
    TTokenKind kind = TTokenKind::End;
    char ch = 0;
    std::string word;
    std::optional<int64_t> number;
};

// Cuts the text into tokens, moving pos_ past what it has read. It holds a view, so the characters
// must outlive the scanner.
class TRtfScanner {
public:
    explicit TRtfScanner(std::string_view text) : text_(text) {}

    TToken Next() {
        TToken t;
        if (pos_ >= text_.size()) return t;
        const char c = text_[pos_++];
        if (c == '{') return Kind(TTokenKind::OpenGroup);
        if (c == '}') return Kind(TTokenKind::CloseGroup);
        if (c == '\r' || c == '\n') return Kind(TTokenKind::Nothing);
        if (c != '\\') return Char(c);
        if (pos_ >= text_.size()) return Kind(TTokenKind::Error);
        const char d = text_[pos_++];
        switch (d) {
            case '\\':
            case '{':
            case '}': return Char(d);
            case '_': return Char('-');
            case '~': return Char(' ');
            case '-': return Kind(TTokenKind::Nothing);
            case '*': return Kind(TTokenKind::Destination);
            case '\'': return HexEscape();
            default: break;
        }
        if (!IsLetter(d)) return Kind(TTokenKind::Error);
        t.kind = TTokenKind::Word;
        t.word += d;
        while (pos_ < text_.size() && IsLetter(text_[pos_])) t.word += text_[pos_++];
        // A minus belongs to the word only when a digit follows: \li-20 has the number -20, while
        // in \b-x the position goes back and the minus is read as text.
        const size_t numberStart = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        if (pos_ < text_.size() && IsDigit(text_[pos_])) {
            int64_t n = 0;
            while (pos_ < text_.size() && IsDigit(text_[pos_])) {
                // Further digits are read but no longer counted, so the value stays at or below
                // 999999999 and fits an int.
                if (n < 100000000) n = n * 10 + (text_[pos_] - '0');
                ++pos_;
            }
            t.number = text_[numberStart] == '-' ? -n : n;
        } else {
            pos_ = numberStart;
        }
        // One blank ends the word and is not text; a second blank is.
        if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        return t;
    }

    void Skip(size_t count) { pos_ = std::min(text_.size(), pos_ + count); }

private:
    static TToken Kind(TTokenKind kind) {
        TToken t;
        t.kind = kind;
        return t;
    }
    static TToken Char(char c) {
        TToken t;
        t.kind = TTokenKind::Char;
        t.ch = c;
        return t;
    }
    TToken HexEscape() {
        if (pos_ + 2 > text_.size()) return Kind(TTokenKind::Error);
        const int hi = HexDigitValue(text_[pos_]), lo = HexDigitValue(text_[pos_ + 1]);
        pos_ += 2;
        if (hi < 0 || lo < 0) return Kind(TTokenKind::Nothing);  // a bad escape loses only itself
        // \'e1 gives 14 * 16 + 1 = 225, a byte that becomes a character in Flush, by the code page
        // of the font.
        return Char(static_cast<char>(hi * 16 + lo));
    }

    std::string_view text_;
    size_t pos_ = 0;
};

// Reads one RTF document. state_ rises one step at a time as the expected words arrive, and text
// counts from state 4 on. Decoded text lies in text_ and undecoded bytes in pending_, so pending_
// has to be flushed before anything is added to text_ directly.
class TRtfReader {
public:
    explicit TRtfReader(std::string_view text) : scanner_(text) {}

    std::string Read() {
        for (;;) {
            const TToken t = scanner_.Next();
            if (t.kind == TTokenKind::End) {
                Flush();
                return Finish();
            }
            if (!Step(t)) return Finish();
        }
    }

private:
    // false: stop, the text so far is the result.
    bool Step(const TToken& t) {
        switch (t.kind) {
            case TTokenKind::OpenGroup:
                if (state_ == 0) state_ = 1;
                else if (state_ == 1) return false;
                return true;
            case TTokenKind::CloseGroup: return state_ > 2;
            case TTokenKind::Char:
                if (state_ <= 2) return false;
                if (state_ == 4) pending_ += t.ch;
                return true;
            case TTokenKind::Word: return t.number ? NumberWord(t) : PlainWord(t.word);
            case TTokenKind::Error: return false;
            default: return true;
        }
    }

    bool NumberWord(const TToken& t) {
        const int64_t n = *t.number;
        if (state_ == 0) return false;
        // The first word has to be \rtf1; \rtf2, or \rtf without a number, gives an empty text.
        if (state_ == 1) {
            if (t.word != "rtf" || n != 1) return false;
            state_ = 2;
            return true;
        }
        // Numbered header words such as \ansicpg1250 or \deff0 have no effect before the first
        // \pard.
        if (state_ != 4) return true;
        if (t.word == "u") {
            // Writers put characters above 32767 as negative numbers.
            const int64_t unit = n < 0 && n >= -32768 ? n + 65536 : n;
            if (unit < 0 || unit > 65535) return false;
            Flush();
            text_ += static_cast<char16_t>(unit);
            scanner_.Skip(1);
        } else if (t.word == "f") {
            // The collected bytes belong to the previous font, so they are decoded before
            // codePage_ changes. An unknown font number gives -1, thus windows-1250.
            Flush();
            codePage_ = n >= 0 && n < static_cast<int64_t>(fonts_.size()) ? fonts_[n] : -1;
        }
        return true;
    }

    bool PlainWord(const std::string& w) {
        switch (state_) {
            case 0:
            case 1: return false;
            case 2:
                if (w != "ansi" && w != "fbidis") return false;
                state_ = 3;
                return true;
            case 3:
                if (w == "pard") state_ = 4;
                else if (w == "fonttbl" && !fontsRead_) {
                    fontsRead_ = true;
                    return ReadFontTable();
                }
                return true;
            default:
                if (w == "par" || w == "line") pending_ += "\r\n";
                else if (w == "tab") pending_ += '\t';
                else if (w == "lquote" || w == "rquote") pending_ += '\'';
                else if (w == "ldblquote" || w == "rdblquote") pending_ += '"';
                return true;
        }
    }

    // Called right after \fonttbl, and reads on to the brace that closes the table. Each entry is
    // a group: {\f0\fcharset238 Arial;} stores CharsetToCodePage(238) in fonts_[0]. Font names are
    // passed over. False ends the whole reading.
    bool ReadFontTable() {
        bool inEntry = false;
        std::optional<size_t> font;
        for (;;) {
            const TToken t = scanner_.Next();
            switch (t.kind) {
                case TTokenKind::End: return true;
                // The \* mark is accepted in a group nested in an entry, where SkipGroup reads
                // past it, but not here.
                case TTokenKind::Destination:
                case TTokenKind::Error: return false;
                case TTokenKind::OpenGroup:
                    if (!inEntry) {
                        inEntry = true;
                        // An \fcharset must not apply to the font of the entry before.
                        font.reset();
                    } else if (!SkipGroup()) {
                        return false;
                    }
                    break;
                case TTokenKind::CloseGroup:
                    if (!inEntry) return true;
                    inEntry = false;
                    break;
                case TTokenKind::Word:
                    if (!inEntry || !t.number) break;
                    if (t.word == "f" && *t.number >= 0 && *t.number < kMaxFonts) {
                        font = static_cast<size_t>(*t.number);
                        // Font numbers may come with gaps, which stay -1. The check against
                        // kMaxFonts keeps a large number from growing the list beyond 32768
                        // entries.
                        if (fonts_.size() < *font + 1) fonts_.resize(*font + 1, -1);
                    } else if (t.word == "fcharset" && font) {
                        fonts_[*font] = CharsetToCodePage(static_cast<int>(*t.number));
                    }
                    break;
                default: break;
            }
        }
    }

    // Called with the opening brace already read, hence depth 1, and returns after the brace that
    // matches it.
    bool SkipGroup() {
        int depth = 1;
        while (depth > 0) {
            const TToken t = scanner_.Next();
            if (t.kind == TTokenKind::End || t.kind == TTokenKind::Error) return false;
            if (t.kind == TTokenKind::OpenGroup) ++depth;
            else if (t.kind == TTokenKind::CloseGroup) --depth;
        }
        return true;
    }

    void Flush() {
        if (pending_.empty()) return;
        std::u16string wide;
        // Windows-1250 steps in when the font has no code page or its decoding gives nothing.
        if (codePage_ > 0) wide = StringToWideString(pending_, static_cast<unsigned>(codePage_));
        if (wide.empty()) wide = StringToWideString(pending_, kCodePageCp1250);
        text_ += wide;
        pending_.clear();
    }

    std::string Finish() {
        const size_t nul = text_.find(u'\0');
        if (nul != std::u16string::npos) text_.resize(nul);
        return ReplaceAll(WideStringToString(text_, kCodePageUtf8), kWindowsNoise, "");
    }

    static constexpr int64_t kMaxFonts = 32768;

    TRtfScanner scanner_;
    // 0 before the first brace, 1 after it, 2 after \rtf1, 3 after \ansi or \fbidis, 4 from the
    // first \pard on.
    int state_ = 0;
    std::string pending_;
    std::u16string text_;
    std::vector<int> fonts_;
    bool fontsRead_ = false;
    int codePage_ = -1;
};

bool StartsAsRtf(std::string_view text) {
    if (text.size() <= 4) return false;
    const std::string head(text.substr(0, 5));
    std::string lower;
    for (char c : head) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    return lower == "{\\rtf";
}

}  // namespace rtf_text

namespace html_text {

struct TEntity {
    std::string_view name;
    std::string_view text;
};

constexpr TEntity kEntities[] = {
    {"&nbsp;", " "},  {"&quot;", "\""}, {"&amp;", "&"},   {"&lt;", "<"},    {"&gt;", ">"},
    {"&sect;", "§"},  {"&copy;", "©"},  {"&reg;", "®"},   {"&deg;", "°"},   {"&plusmn;", "±"},
    {"&quot;", "\""}, {"&laquo;", "«"}, {"&raquo;", "»"}, {"&euro;", "€"},
};

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string ReplaceNoCase(const std::string& text, std::string_view what, std::string_view with) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        bool match = i + what.size() <= text.size();
        for (size_t k = 0; match && k < what.size(); ++k) match = AsciiUpper(text[i + k]) == AsciiUpper(what[k]);
        if (match) {
            out += with;
            i += what.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

bool IsWhite(char32_t c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The document's characters as UTF-8 text.
std::string DecodeHtmlBytes(std::string_view bytes) {
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        std::u16string wide;
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            wide += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          (static_cast<unsigned char>(bytes[i + 1]) << 8));
        return WideStringToString(wide, kCodePageUtf8);
    }
    return IsValidUtf8(bytes) ? std::string(bytes) : Cp1250ToUtf8(bytes);
}

// tag keeps the upper-case name of the last tag even after its end. That is how the contents of
// TITLE, STYLE and SCRIPT are dropped: text after TITLE is skipped until the next tag, /TITLE,
// replaces the name.
std::string TagsToText(const std::string& text) {
    std::string out, tag;
    // blank says whether the next white space may be written. A written blank clears it, and text
    // or a tag sets it again, so a run gives one blank.
    bool inTag = false, nameDone = false, blank = true;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t c = DecodeUtf8Lenient(text, pos);
        if (c == '<') {
            inTag = true;
            nameDone = false;
            tag.clear();
        } else if (c == '>' && inTag) {
            inTag = false;
            blank = true;
            // A BR tag closed by its own slash leaves the name "BR/", which has to count as BR.
            std::string name = tag;
            while (!name.empty() && name.back() == '/') name.pop_back();
            if (name == "BR" || name == "P" || name == "/BLOCKQUOTE") out += "\r\n";
            else if (name == "BLOCKQUOTE") out += "\r\n\t";
            else if (name == "LI") out += "\r\n\t- ";
        } else if (inTag) {
            if (IsWhite(c)) nameDone = true;
            else if (!nameDone) {
                for (size_t k = start; k < pos; ++k) tag += AsciiUpper(text[k]);
            }
        } else if (tag == "TITLE" || tag == "STYLE" || tag == "SCRIPT") {
            continue;
        } else if (IsWhite(c)) {
            if (blank) out += ' ';
            blank = false;
        } else {
            out.append(text, start, pos - start);
            blank = true;
        }
    }
    return out;
}

}  // namespace html_text

std::string RtfToText(std::string_view text, bool asHtml) {
    // The copy without hidden text is a temporary that lives to the end of this statement, so Read
    // finishes while the scanner's view is still valid.
    std::string result = rtf_text::StartsAsRtf(text)
                             ? rtf_text::TRtfReader(rtf_text::WithoutHiddenText(text)).Read()
                             : std::string(text);
    return asHtml ? TextToHtml(result) : result;
}

std::string TextToHtml(std::string_view text) {
    std::string out;
    char32_t before = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        char32_t c = DecodeUtf8Lenient(text, pos);
        // Every line break as CR LF: a lone CR counts as one.
        if (c == '\r' && (pos >= text.size() || text[pos] != '\n')) c = '\n';
        switch (c) {
            case '\r': continue;  // the byte before stays what it was
            case '\t': out += "&nbsp;&nbsp;"; break;
            case '\n': out += "<BR>\r\n"; break;
            // The first blank of a run stays plain and the following ones become entities, because
            // browsers would collapse them. Blanks at the start of a line become entities too.
            case ' ': out += (before == ' ' || before == '\n' || before == '\r') ? "&nbsp;" : " "; break;
            case '"': out += "&quot;"; break;
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case U'€': out += "&euro;"; break;
            case U'©': out += "&copy;"; break;
            case U'«': out += "&laquo;"; break;
            case U'®': out += "&reg;"; break;
            case U'±': out += "&plusmn;"; break;
            case U'»': out += "&raquo;"; break;
            case U'×': out += "&times;"; break;
            default: out.append(text, start, pos - start);
        }
        before = c;
    }
    return out;
}

std::string HtmlToText(std::string_view html, bool asHtml) {
    // Tags go before the entities are replaced, so a "<" that was written as an entity is text and
    // cannot open a tag. Blanks from nbsp entities also escape the collapsing.
    std::string text = html_text::TagsToText(html_text::DecodeHtmlBytes(html));
    if (text.find('&') != std::string::npos)
        for (const auto& e : html_text::kEntities) text = html_text::ReplaceNoCase(text, e.name, e.text);
    // Trimming comes last, so blanks made from entities at the ends go too.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    text = text.substr(b, e - b);
    return asHtml ? TextToHtml(text) : text;
}

std::string HtmlStreamToText(std::istream& stream, bool asHtml) {
    // A stream read to its end can carry a fail bit, with which seekg does nothing, so the state
    // is cleared first. The stream has to be seekable and is read from its beginning, wherever it
    // stood.
    stream.clear();
    stream.seekg(0);
    const std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    return HtmlToText(bytes, asHtml);
}

}  // namespace kx
