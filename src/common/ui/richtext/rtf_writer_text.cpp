// Characters and list labels as RTF writes them.
#include <QChar>

#include "common/text/code_pages.h"
#include "common/ui/richtext/rtf_writer_impl.h"

namespace kx::rtf {

namespace {

// Units above 0x7FFF wrap to negative: 0x20AC is written as 8364, 0xFFFD as -3.
void AppendUnicode(std::string& out, char16_t unit) {
    // \u takes a signed 16-bit number; '?' is what readers without Unicode show.
    const int value = unit > 0x7FFF ? int(unit) - 0x10000 : int(unit);
    out += "\\u" + std::to_string(value) + "\\'3f";
}

void AppendHexByte(std::string& out, unsigned char byte) {
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

// The byte of a character in an 8-bit code page, 0 when it has none.
unsigned char ByteOf(char16_t unit, int codePage) {
    // Code page 1250 has its own converter, which reports by its result whether the character
    // exists there.
    if (codePage == 1250) {
        char byte = 0;
        return CodePointToCp1250(unit, byte) ? static_cast<unsigned char>(byte) : 0;
    }
    const std::u16string one(1, unit);
    const std::string bytes = WideStringToString(one, unsigned(codePage));
    // The byte must convert back to the same character. This rejects substitutes, such as a
    // question mark for a missing character, and results of several bytes.
    if (bytes.size() != 1 || StringToWideString(bytes, unsigned(codePage)) != one) return 0;
    return static_cast<unsigned char>(bytes[0]);
}

// Words made of letters carry a blank as their delimiter; symbols such as \~ end by themselves and
// need none.
bool AppendSpecial(std::string& out, char16_t unit) {
    switch (unit) {
        case u'\\': out += "\\\\"; return true;
        case u'{': out += "\\{"; return true;
        case u'}': out += "\\}"; return true;
        case u'\t': out += "\\tab "; return true;
        case 0x2028: out += "\\line "; return true;
        case 0x00A0: out += "\\~"; return true;
        case 0x00AD: out += "\\-"; return true;
        case 0x2011: out += "\\_"; return true;
        default: return false;
    }
}

// Counts in base 26 without a zero, hence the n - 1: 26 is "z", and 28 gives "b" first, then 1 is
// left and puts "a" in front, "ab".
std::string Letters(int n, char first) {
    std::string out;
    for (; n > 0; n = (n - 1) / 26) out.insert(out.begin(), char(first + (n - 1) % 26));
    return out;
}

// Takes the largest part that still fits, with the subtractive pairs listed as parts: 1994 becomes
// m, cm, xc, iv. The length test bounds the loop; numbers below 4000 need at most 15 letters.
std::string Roman(int n, bool upper) {
    static const std::pair<int, const char*> parts[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                        {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                        {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"},
                                                        {1, "i"}};
    std::string out;
    for (const auto& [value, text] : parts)
        for (; n >= value && out.size() < 64; n -= value) out += text;
    if (upper)
        for (char& c : out) c = char(c - 'a' + 'A');
    return out;
}

}  // namespace

void AppendRtfText(std::string& out, const QString& text, int codePage) {
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Comes before the plain range below, which also contains the backslash and the braces.
        if (AppendSpecial(out, unit)) continue;
        if (unit >= 0x20 && unit < 0x7F) {
            out += char(unit);
            continue;
        }
        const unsigned char byte = unit >= 0x80 && !c.isSurrogate() ? ByteOf(unit, codePage) : 0;
        if (byte >= 0x80) AppendHexByte(out, byte);
        else AppendUnicode(out, unit);
    }
}

// Numbers without a letter or Roman form fall back to decimal: zero, negative ones, and Roman from
// 4000 on.
std::string NumberLabel(TNumbering numbering, int n) {
    if (n <= 0) return std::to_string(n);
    switch (numbering) {
        case TNumbering::LowerAlpha: return Letters(n, 'a');
        case TNumbering::UpperAlpha: return Letters(n, 'A');
        case TNumbering::LowerRoman: return n < 4000 ? Roman(n, false) : std::to_string(n);
        case TNumbering::UpperRoman: return n < 4000 ? Roman(n, true) : std::to_string(n);
        default: return std::to_string(n);
    }
}

}  // namespace kx::rtf
