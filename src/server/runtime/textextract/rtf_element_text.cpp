/*
 * Turns RTF source into 8-bit text in two passes: a recursive parser builds a tree of elements,
 * then a depth-first writer appends the tree's text to the output. The parsing functions share one
 * position in the input, which a nested element moves on past what it consumed. Text met before a
 * child is moved into a nameless child of its own, so that writing an element's text first and its
 * children after it keeps the source order. When nesting goes too deep, the part of the tree built
 * so far is still written.
 */
#include "server/runtime/textextract/rtf_element_text.h"

#include "common/logging/errors.h"
#include "common/text/code_pages.h"

namespace kx {

namespace rtf_tree {

class ERtfNesting : public EKxError {
public:
    ERtfNesting() : EKxError("RTF nesting too deep") {}
};

// Only CR, LF and the printable ASCII characters take part.
bool Skipped(char c) { return !(c == '\r' || c == '\n' || (c >= 0x20 && c <= 0x7E)); }

bool IsHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return 0;
}

enum class TState { NameStart, Name, Text };

void FlushText(TElementRTF& e) {
    if (e.Text.empty()) return;
    auto child = std::make_unique<TElementRTF>();
    child->Text = std::move(e.Text);
    e.Text.clear();
    e.Children.push_back(std::move(child));
}

// Text after the last child goes behind it; an element without children keeps its text in Text.
void Finish(TElementRTF& e) {
    if (!e.Children.empty()) FlushText(e);
}

// The child joins the tree before it is parsed, so when the parse throws, RtfToText still finds
// what was read. For a group pos is already past the brace; for a control word it stands on the
// backslash.
void AddChild(TElementRTF& e, std::string_view in, size_t& pos, int depth) {
    FlushText(e);
    auto child = std::make_unique<TElementRTF>();
    TElementRTF& added = *child;
    e.Children.push_back(std::move(child));
    ParseElementRTF(added, in, pos, depth + 1);
}

}  // namespace rtf_tree

void ParseElementRTF(TElementRTF& e, std::string_view in, size_t& pos, int depth) {
    using namespace rtf_tree;
    // The root has depth 0, so depth 400 still passes and 401 throws. The limit also bounds the
    // recursion of WriteElementText over the tree.
    if (depth > kRtfMaxNesting) throw ERtfNesting();
    e.Name.clear();
    e.Text.clear();
    while (pos < in.size() && Skipped(in[pos])) ++pos;
    if (pos >= in.size()) return;
    if (in[pos] == '\\') {
        ++pos;
    } else if (in[pos] == '{') {
        ++pos;
        if (pos < in.size() && in[pos] == '\\') ++pos;
    } else {
        return;
    }
    TState state = TState::NameStart;
    while (pos < in.size()) {
        const char c = in[pos];
        if (Skipped(c)) {
            ++pos;
            continue;
        }
        if (state == TState::NameStart) {
            if (c == '\'') {
                if (pos + 2 < in.size()) {
                    e.Name = in.substr(pos, 3);
                    pos += 3;
                    return;  // an escape has no text and no children
                }
                e.Name = "'";
                ++pos;
            } else {
                e.Name += c;
                ++pos;
            }
            state = TState::Name;
            continue;
        }
        if (c == '\\') {
            // The backslash is left to the parent, which makes the next control word a sibling of
            // "par", so paragraphs do not nest in one another.
            if (e.Name == "par") break;  // ends before the backslash
            AddChild(e, in, pos, depth);
            state = TState::Text;
            continue;
        }
        if (c == '{') {
            ++pos;
            AddChild(e, in, pos, depth);
            state = TState::Text;
            continue;
        }
        if (c == '}') {
            ++pos;
            break;
        }
        if (state == TState::Name) {
            if (c == ' ' || c == '\r' || c == '\n') state = TState::Text;
            else e.Name += c;
            ++pos;
            continue;
        }
        // Text: "text;}" ends a table entry, whose text goes into the name.
        if (c == ';' && pos + 1 < in.size() && in[pos + 1] == '}') {
            // "{\f0 Arial;}" ends with the name "f0 Arial" and empty text; names are not written,
            // so the font name stays out of the output.
            e.Name += " " + e.Text;
            e.Text.clear();
            state = TState::Name;
        } else if (c != '\r' && c != '\n') {
            e.Text += c;
        }
        ++pos;
    }
    Finish(e);
}

void WriteElementText(const TElementRTF& e, std::string& out, bool lowerCase) {
    if (e.Name == "par") {
        out += "\r\n";
    } else if (e.Name.size() >= 3 && e.Name[0] == '\'' && e.Name[1] != 'u' &&
               (rtf_tree::IsHexDigit(e.Name[1]) || rtf_tree::IsHexDigit(e.Name[2]))) {
        // An escape without any hexadecimal digit is no value at all.
        const char byte = static_cast<char>(16 * rtf_tree::DigitValue(e.Name[1]) + rtf_tree::DigitValue(e.Name[2]));
        // For "'e1" the byte is 16 * 14 + 1 = 225.
        out += lowerCase ? Cp1250LowerCase(byte) : byte;
    }
    for (char c : e.Text) out += lowerCase ? Cp1250LowerCase(c) : c;
    for (const auto& child : e.Children) WriteElementText(*child, out, lowerCase);
}

bool RtfToText(std::string_view input, std::string& output, bool lowerCase) {
    TElementRTF root;
    size_t pos = 0;
    bool whole = true;
    try {
        ParseElementRTF(root, input, pos);
    } catch (const std::exception&) {
        whole = false;
    }
    WriteElementText(root, output, lowerCase);
    return whole;
}

}  // namespace kx
