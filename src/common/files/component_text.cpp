#include "common/files/component_text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/text/code_pages.h"
#include "common/text/text_case.h"

namespace kx {

// ---- values ----

TComponentValue TComponentValue::MakeInteger(int64_t v) {
    TComponentValue r;
    r.kind = Integer;
    r.integer = v;
    r.text = std::to_string(v);
    return r;
}

TComponentValue TComponentValue::MakeFloat(double v) {
    TComponentValue r;
    r.kind = Float;
    r.number = v;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    r.text = buf;
    if (r.text.find_first_of(".e") == std::string::npos) r.text += ".0";
    return r;
}

TComponentValue TComponentValue::MakeString(std::string v) {
    TComponentValue r;
    r.kind = String;
    r.text = std::move(v);
    return r;
}

TComponentValue TComponentValue::MakeIdent(std::string v) {
    TComponentValue r;
    r.kind = Ident;
    r.text = std::move(v);
    return r;
}

TComponentValue TComponentValue::MakeSet(std::vector<std::string> v) {
    TComponentValue r;
    r.kind = Set;
    r.setItems = std::move(v);
    return r;
}

TComponentValue TComponentValue::MakeList(std::vector<TComponentValue> v) {
    TComponentValue r;
    r.kind = List;
    r.list = std::move(v);
    return r;
}

std::string TComponentValue::AsText() const {
    switch (kind) {
        case Integer: return std::to_string(integer);
        case Set: {
            std::string s = "[";
            for (size_t i = 0; i < setItems.size(); ++i) s += (i ? "," : "") + setItems[i];
            return s + "]";
        }
        case List: {
            std::string s;
            for (size_t i = 0; i < list.size(); ++i) s += (i ? "\n" : "") + list[i].AsText();
            return s;
        }
        default: return text;
    }
}

const TComponentProperty* TComponentText::FindProperty(std::string_view name) const {
    for (const auto& p : Properties)
        if (SameTextAscii(p.Name, name)) return &p;
    return nullptr;
}

// ---- reader ----

namespace {

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Reader {
public:
    explicit Reader(std::string_view text) : t_(text) {}

    TComponentText component() {
        // Stored texts nest a few levels; a deeper one is not a form.
        if (++depth_ > kMaxDepth) fail("components nested too deeply");
        skipSpace();
        TComponentText c;
        c.Kind = AsciiLowerCase(ident());
        if (c.Kind != "object" && c.Kind != "inherited" && c.Kind != "inline")
            fail("'object' expected, found '" + c.Kind + "'");
        c.Name = ident();
        skipSpace();
        if (peek() == ':') {
            ++p_;
            c.ClassName = ident();
        } else {
            // An unnamed component: "object TClass".
            c.ClassName = c.Name;
            c.Name.clear();
        }
        skipSpace();
        if (peek() == '[') {
            ++p_;
            c.Index = static_cast<int>(integerToken());
            expect(']');
        }
        for (;;) {
            skipSpace();
            if (atEnd()) fail("'end' expected");
            const size_t save = p_;
            const std::string word = dottedIdent();
            const std::string lower = AsciiLowerCase(word);
            if (lower == "end") break;
            if (lower == "object" || lower == "inherited" || lower == "inline") {
                p_ = save;
                c.Children.push_back(component());
                continue;
            }
            expect('=');
            // From just after "=": a long value may start on the next line.
            const size_t start = p_;
            TComponentValue v = value();
            v.source = RebasedSource(t_.substr(start, p_ - start), LineIndent(save));
            c.Properties.push_back({word, std::move(v)});
        }
        --depth_;
        return c;
    }

    void finish() {
        skipSpace();
        if (!atEnd()) fail("text after the last 'end'");
    }

    // One value and nothing after it.
    TComponentValue wholeValue() {
        TComponentValue v = value();
        finish();
        return v;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        int line = 1;
        for (size_t i = 0; i < p_ && i < t_.size(); ++i) line += t_[i] == '\n';
        throw EComponentTextError("Component text, line " + std::to_string(line) + ": " + what);
    }

    // The blanks that open the line of position pos; nullopt when other
    // text stands before it on that line.
    std::optional<std::string_view> LineIndent(size_t pos) const {
        size_t begin = pos;
        while (begin > 0 && t_[begin - 1] != '\n') --begin;
        const std::string_view indent = t_.substr(begin, pos - begin);
        for (char c : indent)
            if (c != ' ' && c != '\t') return std::nullopt;
        return indent;
    }

    // A value's text with the property's indent taken off its later lines,
    // so it can be written back at any depth, and LF line ends; empty when a
    // line does not start with that indent (written anew then).
    static std::string RebasedSource(std::string_view text, std::optional<std::string_view> indent) {
        if (!indent) return {};
        std::string out;
        size_t from = 0;
        for (size_t nl = text.find('\n'); nl != std::string_view::npos; nl = text.find('\n', from)) {
            // Line ends as the writer writes them (CR LF texts read too).
            const size_t end = nl > from && text[nl - 1] == '\r' ? nl - 1 : nl;
            out.append(text.substr(from, end - from)) += '\n';
            from = nl + 1;
            if (text.substr(from, indent->size()) != *indent) return {};
            from += indent->size();
        }
        out.append(text.substr(from));
        return out;
    }

    bool atEnd() const { return p_ >= t_.size(); }
    char peek() const { return atEnd() ? '\0' : t_[p_]; }

    void skipSpace() {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
    }

    void expect(char c) {
        skipSpace();
        if (peek() != c) fail(std::string("'") + c + "' expected");
        ++p_;
    }

    std::string ident() {
        skipSpace();
        if (!IsIdentStart(peek())) fail("identifier expected");
        const size_t start = p_;
        while (!atEnd() && IsIdentChar(t_[p_])) ++p_;
        return std::string(t_.substr(start, p_ - start));
    }

    std::string dottedIdent() {
        std::string name = ident();
        while (peek() == '.') {
            ++p_;
            name += "." + ident();
        }
        return name;
    }

    int64_t integerToken() {
        skipSpace();
        const size_t start = p_;
        if (peek() == '-' || peek() == '+') ++p_;
        while (!atEnd() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
        int64_t v = 0;
        const std::string_view digits = t_.substr(start, p_ - start);
        const char* b = digits.data() + (!digits.empty() && digits[0] == '+');
        const auto [end, ec] = std::from_chars(b, digits.data() + digits.size(), v);
        if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) fail("number expected");
        return v;
    }

    TComponentValue number() {
        const size_t start = p_;
        if (peek() == '$') {
            ++p_;
            const size_t digits = p_;
            while (!atEnd() && std::isxdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
            uint64_t v = 0;
            const auto [end, ec] = std::from_chars(t_.data() + digits, t_.data() + p_, v, 16);
            if (p_ == digits || ec != std::errc()) fail("hexadecimal number expected");
            // "$FF000000" is a 32-bit value (a system colour): keep its sign.
            return TComponentValue::MakeInteger(p_ - digits <= 8 ? static_cast<int32_t>(static_cast<uint32_t>(v))
                                                                  : static_cast<int64_t>(v));
        }
        if (peek() == '-' || peek() == '+') ++p_;
        bool isFloat = false;
        while (!atEnd()) {
            const char c = t_[p_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                ++p_;
            } else if (c == '.' || c == 'e' || c == 'E' ||
                       ((c == '-' || c == '+') && (t_[p_ - 1] == 'e' || t_[p_ - 1] == 'E'))) {
                isFloat = true;
                ++p_;
            } else {
                break;
            }
        }
        std::string written(t_.substr(start, p_ - start));
        // Single, currency and date suffixes of floating values.
        if (isFloat && !atEnd() && (peek() == 's' || peek() == 'c' || peek() == 'd')) ++p_;
        if (!isFloat) {
            p_ = start;
            return TComponentValue::MakeInteger(integerToken());
        }
        double v = 0;
        const char* b = written.data() + (written[0] == '+');
        const auto [end, ec] = std::from_chars(b, written.data() + written.size(), v);
        if (ec != std::errc() || end != written.data() + written.size() || !std::isfinite(v))
            fail("number expected");
        TComponentValue r = TComponentValue::MakeFloat(v);
        r.text = written;
        return r;
    }

    // 'text' pieces and #nnn codes, joined by "+" across lines.
    TComponentValue string() {
        std::string out;
        skipSpace();
        for (;;) {
            if (peek() == '\'') {
                ++p_;
                for (;;) {
                    if (atEnd() || t_[p_] == '\n') fail("unterminated string");
                    if (t_[p_] == '\'') {
                        if (p_ + 1 < t_.size() && t_[p_ + 1] == '\'') {
                            out += '\'';
                            p_ += 2;
                            continue;
                        }
                        ++p_;
                        break;
                    }
                    out += t_[p_++];
                }
            } else if (peek() == '#') {
                ++p_;
                const int64_t code = integerToken();
                if (code < 0 || code > 0x10FFFF) fail("character code out of range");
                if (code >= 128 && code <= 255)
                    out += Cp1250ToUtf8(std::string(1, static_cast<char>(code)));
                else
                    AppendUtf8(out, static_cast<char32_t>(code));
            } else {
                break;
            }
            // Pieces written together join; across blanks and lines only
            // with "+" (a list holds one string per line).
            if (peek() == '\'' || peek() == '#') continue;
            const size_t after = p_;
            skipSpace();
            if (peek() != '+') {
                p_ = after;
                break;
            }
            ++p_;
            skipSpace();
            if (peek() != '\'' && peek() != '#') fail("string expected after '+'");
        }
        return TComponentValue::MakeString(std::move(out));
    }

    TComponentValue value() {
        if (++depth_ > kMaxDepth) fail("values nested too deeply");
        struct Leave {
            int& d;
            ~Leave() { --d; }
        } leave{depth_};
        skipSpace();
        const char c = peek();
        if (c == '\'' || c == '#') return string();
        if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c))) return number();
        if (c == '[') {
            ++p_;
            std::vector<std::string> items;
            skipSpace();
            while (peek() != ']') {
                if (!items.empty()) expect(',');
                skipSpace();
                items.push_back(IsIdentStart(peek()) ? ident() : std::to_string(integerToken()));
                skipSpace();
            }
            ++p_;
            return TComponentValue::MakeSet(std::move(items));
        }
        if (c == '(') {
            ++p_;
            std::vector<TComponentValue> items;
            for (;;) {
                skipSpace();
                if (atEnd()) fail("')' expected");
                if (peek() == ')') break;
                items.push_back(value());
            }
            ++p_;
            return TComponentValue::MakeList(std::move(items));
        }
        if (c == '{') {
            ++p_;
            std::string hex;
            while (!atEnd() && peek() != '}') {
                if (std::isxdigit(static_cast<unsigned char>(peek())))
                    hex += peek();
                else if (!std::isspace(static_cast<unsigned char>(peek())))
                    fail("hexadecimal digit expected");
                ++p_;
            }
            if (atEnd() || hex.size() % 2) fail("'}' expected");
            ++p_;
            TComponentValue r;
            r.kind = TComponentValue::Binary;
            for (size_t i = 0; i < hex.size(); i += 2)
                r.text += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            return r;
        }
        if (c == '<') {
            ++p_;
            TComponentValue r;
            r.kind = TComponentValue::Collection;
            for (;;) {
                skipSpace();
                if (peek() == '>') break;
                if (!SameTextAscii(ident(), "item")) fail("'item' expected");
                std::vector<TComponentProperty> props;
                for (;;) {
                    const std::string name = dottedIdent();
                    if (SameTextAscii(name, "end")) break;
                    expect('=');
                    props.push_back({name, value()});
                }
                r.items.push_back(std::move(props));
            }
            ++p_;
            return r;
        }
        if (IsIdentStart(c)) return TComponentValue::MakeIdent(dottedIdent());
        fail("value expected");
    }

    static constexpr int kMaxDepth = 200;
    std::string_view t_;
    size_t p_ = 0;
    int depth_ = 0;
};

// ---- writer ----

// The "#nnn" code the reader turns back into cp (128..255 stand for
// windows-1250 bytes, larger codes for themselves); -1 for a character
// written inside the quotes: printable ASCII, or a Latin-1 character that
// windows-1250 lacks.
int64_t CharacterCode(char32_t cp) {
    if (cp < 32 || cp > 255) return cp;
    if (cp < 128) return -1;
    char byte = 0;
    return CodePointToCp1250(cp, byte) ? static_cast<unsigned char>(byte) : -1;
}

// The code of the character at text[pos] and where the next one starts;
// -1 for a character written inside the quotes (a byte that is no UTF-8
// among them, as it is).
int64_t NextCharacter(std::string_view text, size_t& pos) {
    const auto first = static_cast<unsigned char>(text[pos]);
    if (first < 128) {
        ++pos;
        return first < 32 ? first : -1;
    }
    const size_t start = pos;
    try {
        return CharacterCode(DecodeUtf8(text, pos));
    } catch (const EConvertError&) {
        pos = start + 1;
        return -1;
    }
}

std::string StringLiteral(std::string_view text) {
    if (text.empty()) return "''";
    std::string out;
    bool inQuotes = false;
    for (size_t pos = 0; pos < text.size();) {
        const size_t start = pos;
        const int64_t code = NextCharacter(text, pos);
        if (code >= 0) {
            if (inQuotes) out += '\'';
            inQuotes = false;
            out += "#" + std::to_string(code);
            continue;
        }
        if (!inQuotes) out += '\'';
        inQuotes = true;
        out += text[start] == '\'' ? std::string_view("''") : text.substr(start, pos - start);
    }
    if (inQuotes) out += '\'';
    return out;
}

void WriteProperties(std::string& out, const std::vector<TComponentProperty>& props, const std::string& indent);

void WriteValue(std::string& out, const TComponentValue& v, const std::string& indent) {
    switch (v.kind) {
        case TComponentValue::Integer: out += std::to_string(v.integer); break;
        case TComponentValue::Float: out += v.text.empty() ? TComponentValue::MakeFloat(v.number).text : v.text; break;
        case TComponentValue::String: out += StringLiteral(v.text); break;
        case TComponentValue::Ident: out += v.text; break;
        case TComponentValue::Set:
            out += "[";
            for (size_t i = 0; i < v.setItems.size(); ++i) out += (i ? ", " : "") + v.setItems[i];
            out += "]";
            break;
        case TComponentValue::List:
            out += "(";
            for (size_t i = 0; i < v.list.size(); ++i) {
                out += "\n" + indent + "  ";
                WriteValue(out, v.list[i], indent + "  ");
            }
            out += ")";
            break;
        case TComponentValue::Binary: {
            static constexpr char kHex[] = "0123456789ABCDEF";
            out += "{";
            for (size_t i = 0; i < v.text.size(); ++i) {
                if (i % 32 == 0) out += "\n" + indent + "  ";
                const auto b = static_cast<unsigned char>(v.text[i]);
                out += kHex[b >> 4];
                out += kHex[b & 15];
            }
            out += "}";
            break;
        }
        case TComponentValue::Collection:
            out += "<";
            for (const auto& item : v.items) {
                out += "\n" + indent + "  item";
                out += "\n";
                WriteProperties(out, item, indent + "    ");
                out += indent + "  end";
            }
            out += ">";
            break;
    }
}

// The stored text of v when it still says what v holds (a copy changed
// after reading keeps a stale one).
bool SourceStillHolds(const TComponentValue& v) {
    if (v.source.empty()) return false;
    try {
        Reader reader(v.source);
        std::string before, now;
        WriteValue(before, reader.wholeValue(), "");
        WriteValue(now, v, "");
        return before == now;
    } catch (const EComponentTextError&) {
        return false;
    }
}

void WriteSource(std::string& out, std::string_view source, const std::string& indent) {
    for (const char c : source) {
        out += c;
        if (c == '\n') out += indent;
    }
}

void WriteProperties(std::string& out, const std::vector<TComponentProperty>& props, const std::string& indent) {
    for (const auto& p : props) {
        out += indent + p.Name + " =";
        if (SourceStillHolds(p.Value)) {
            WriteSource(out, p.Value.source, indent);
        } else {
            out += ' ';
            WriteValue(out, p.Value, indent);
        }
        out += "\n";
    }
}

void WriteComponent(std::string& out, const TComponentText& c, const std::string& indent) {
    out += indent + c.Kind + " " + (c.Name.empty() ? c.ClassName : c.Name + ": " + c.ClassName);
    if (c.Index) out += " [" + std::to_string(*c.Index) + "]";
    out += "\n";
    WriteProperties(out, c.Properties, indent + "  ");
    for (const auto& child : c.Children) WriteComponent(out, child, indent + "  ");
    out += indent + "end\n";
}

}  // namespace

TComponentText ParseComponentText(std::string_view text) {
    Reader r(text);
    TComponentText c = r.component();
    r.finish();
    return c;
}

std::string WriteComponentText(const TComponentText& component) {
    std::string out;
    WriteComponent(out, component, "");
    return out;
}

}  // namespace kx
