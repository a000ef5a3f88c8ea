/*
 * Converts text between UTF-16 or UTF-8 and a Windows code page given by number, or a character
 * set given by name. A number is first resolved from its ANSI or OEM alias; windows-1250 then goes
 * through CodePointToCp1250 and Cp1250ToUtf8, the other pages through an ICU converter opened for
 * that one call. Text bound for an 8-bit page is composed before it is encoded, since such a page
 * holds a letter and its mark as one byte. UTF8ToWide stands apart: its own decoder uses neither
 * ICU nor the table.
 */
#include "common/text/code_pages.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>
#include <optional>

#include "common/logging/errors.h"

namespace kx {
namespace {

struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

unsigned Resolve(unsigned codePage) {
    if (codePage == kCodePageAnsi) return kCodePageCp1250;
    if (codePage == kCodePageOem) return kCodePageCp852;
    return codePage;
}

bool IsUnicodePage(unsigned codePage) { return codePage == 65001 || codePage == 1200 || codePage == 1201; }

Converter TryOpen(const std::string& name) {
    UErrorCode status = U_ZERO_ERROR;
    UConverter* c = ucnv_open(name.c_str(), &status);
    if (U_FAILURE(status)) return nullptr;
    return Converter(c);
}

// ICU's converter of a Windows code page, or null for an unknown one.
Converter OpenCodePage(unsigned codePage) {
    switch (codePage) {
        case 65001: return TryOpen("UTF-8");
        case 1200: return TryOpen("UTF-16LE");
        case 1201: return TryOpen("UTF-16BE");
        case 20127: return TryOpen("US-ASCII");
        case 20866: return TryOpen("KOI8-R");
        case 21866: return TryOpen("KOI8-U");
        case 10000: return TryOpen("macintosh");
        case 10029: return TryOpen("x-mac-ce");
        default: break;
    }
    // The distance from 28590 is the part number: 28592 becomes ISO-8859-2.
    if (codePage >= 28591 && codePage <= 28605) return TryOpen("ISO-8859-" + std::to_string(codePage - 28590));
    const std::string number = std::to_string(codePage);
    // The first spelling ICU knows wins, so 1252 is settled by windows-1252 and the later prefixes
    // are not tried.
    for (const char* prefix : {"windows-", "cp", "ibm-"})
        if (Converter c = TryOpen(prefix + number)) return c;
    return nullptr;
}

icu::UnicodeString ToUnicode(const std::u16string_view text) {
    return icu::UnicodeString(text.data(), static_cast<int32_t>(text.size()));
}

// A letter and its combining marks as one character wherever there is one.
icu::UnicodeString Composed(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return text;
    icu::UnicodeString composed = nfc->normalize(text, status);
    return U_FAILURE(status) ? text : composed;
}

// Composes what can be composed and drops the combining marks left over, as
// an 8-bit code page cannot hold them apart from their letters.
icu::UnicodeString ComposeForCodePage(const icu::UnicodeString& text) {
    // Composing has to come before dropping: "e" with U+030C becomes "ě" and keeps its caron,
    // while "q" with U+030C has no composed form and ends as plain "q".
    const icu::UnicodeString composed = Composed(text);
    icu::UnicodeString out;
    for (int32_t i = 0; i < composed.length();) {
        const UChar32 cp = composed.char32At(i);
        if (u_charType(cp) != U_NON_SPACING_MARK) out.append(cp);
        i += U16_LENGTH(cp);
    }
    return out;
}

// Writes with what the converter's callback makes of characters it lacks.
std::string Extract(UConverter* cnv, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    // Measuring pass: with no room given, ICU reports an overflow and returns the length needed,
    // so that one error is the expected outcome. Text that encodes to nothing gives no overflow
    // and a length of 0.
    const int32_t need = ucnv_fromUChars(cnv, nullptr, 0, text.getBuffer(), text.length(), &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::string();
    std::string out(static_cast<size_t>(need), '\0');
    // ICU calls do nothing when handed a failed status, so the overflow has to be cleared before
    // the writing pass.
    status = U_ZERO_ERROR;
    ucnv_fromUChars(cnv, out.data(), need, text.getBuffer(), text.length(), &status);
    if (U_FAILURE(status)) return std::string();
    return out;
}

// Writes with "?" for characters the code page lacks.
std::string FromUnicode(UConverter* cnv, const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(cnv, "?", 1, &status);
    return Extract(cnv, text);
}

// cp is a whole code point: "ě", U+011B, gives "&#283;", and a character outside the BMP gives one
// reference, not two.
std::string CharRef(UChar32 cp) { return "&#" + std::to_string(cp) + ";"; }

// windows-1250 by its own table: composed, then one byte per character,
// "?" for what the code page lacks.
std::string UnicodeToCp1250(const icu::UnicodeString& wide) {
    const icu::UnicodeString composed = ComposeForCodePage(wide);
    std::string out;
    out.reserve(static_cast<size_t>(composed.length()));
    for (int32_t i = 0; i < composed.length();) {
        const UChar32 cp = composed.char32At(i);
        char byte;
        out += CodePointToCp1250(static_cast<char32_t>(cp), byte) ? byte : '?';
        i += U16_LENGTH(cp);
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& utf8) {
    const icu::UnicodeString wide = icu::UnicodeString::fromUTF8(utf8);
    return std::u16string(wide.getBuffer(), static_cast<size_t>(wide.length()));
}

// How many bytes follow the lead byte. A continuation byte (0x80 to 0xBF) counts as a lead with
// none, which is how UTF8ToWide comes to take it as a character.
int TrailingBytes(unsigned char lead) {
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    if (lead < 0xFC) return 4;
    return 5;
}

// What the marker bits of lead and trailing bytes add up to once shifted together, indexed by the
// number of trailing bytes. For "ě", C4 9B: (0xC4 << 6) + 0x9B is 0x319B, less 0x3080 is 0x11B.
constexpr uint32_t kOffsets[6] = {0x00000000, 0x00003080, 0x000E2080, 0x03C82080, 0xFA082080, 0x82082080};

}  // namespace

std::u16string StringToWideString(std::string_view text, unsigned codePage) {
    codePage = Resolve(codePage);
    if (codePage == kCodePageCp1250) return Utf8ToUtf16(Cp1250ToUtf8(text));
    Converter cnv = OpenCodePage(codePage);
    if (!cnv || text.empty()) return std::u16string();
    UErrorCode status = U_ZERO_ERROR;
    const auto size = static_cast<int32_t>(text.size());
    const int32_t need = ucnv_toUChars(cnv.get(), nullptr, 0, text.data(), size, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return std::u16string();
    std::u16string out(static_cast<size_t>(need), u'\0');
    status = U_ZERO_ERROR;
    ucnv_toUChars(cnv.get(), out.data(), need, text.data(), size, &status);
    if (U_FAILURE(status)) return std::u16string();
    return out;
}

std::string WideStringToString(std::u16string_view text, unsigned codePage) {
    codePage = Resolve(codePage);
    if (codePage == kCodePageCp1250) return UnicodeToCp1250(ToUnicode(text));
    Converter cnv = OpenCodePage(codePage);
    if (!cnv || text.empty()) return std::string();
    const icu::UnicodeString wide = ToUnicode(text);
    // Unicode targets can hold a mark apart from its letter, so their text is neither composed nor
    // stripped.
    return FromUnicode(cnv.get(), IsUnicodePage(codePage) ? wide : ComposeForCodePage(wide));
}

std::optional<std::string> Utf8ToCharsetWithCharRefs(std::string_view utf8, std::string_view charset) {
    // Checked first because fromUTF8 would quietly turn broken bytes into U+FFFD.
    if (!IsValidUtf8(utf8)) throw EConvertError("Invalid UTF-8 text");
    // Composed but not stripped: a mark left over survives as a reference, so "q" with U+030C
    // gives "q&#780;" in windows-1250.
    const icu::UnicodeString composed =
        Composed(icu::UnicodeString::fromUTF8(icu::StringPiece(utf8.data(), static_cast<int32_t>(utf8.size()))));
    const std::string name(charset);
    // The comparison ignores case, hyphens and underscores, so "Windows_1250" takes the table too.
    if (ucnv_compareNames(name.c_str(), "windows-1250") == 0 || ucnv_compareNames(name.c_str(), "cp1250") == 0) {
        std::string out;
        out.reserve(utf8.size());
        for (int32_t i = 0; i < composed.length();) {
            const UChar32 cp = composed.char32At(i);
            char byte;
            if (CodePointToCp1250(static_cast<char32_t>(cp), byte))
                out += byte;
            else
                out += CharRef(cp);
            i += U16_LENGTH(cp);
        }
        return out;
    }
    Converter cnv = TryOpen(name);
    if (!cnv) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setFromUCallBack(cnv.get(), UCNV_FROM_U_CALLBACK_ESCAPE, UCNV_ESCAPE_XML_DEC, nullptr, nullptr, &status);
    if (U_FAILURE(status)) return std::nullopt;
    return Extract(cnv.get(), composed);
}

std::string WideToCodePageLen(std::u16string_view text, unsigned codePage, size_t& length) {
    std::string out = WideStringToString(text, codePage);
    length = out.size();
    return out;
}

std::string ConvertCodePage(std::string_view text, unsigned fromCodePage, unsigned toCodePage) {
    // Aliases are resolved first, so UTF-8 to page 0 also reaches the lenient function below.
    fromCodePage = Resolve(fromCodePage);
    toCodePage = Resolve(toCodePage);
    // The pair every boundary of the system uses: exactly its own functions.
    if (fromCodePage == kCodePageUtf8 && toCodePage == kCodePageCp1250) return Utf8ToCp1250Lenient(text);
    if (fromCodePage == kCodePageCp1250 && toCodePage == kCodePageUtf8) return Cp1250ToUtf8(text);
    // Even equal pages pass through UTF-16: byte 0x81 from 1250 to 1250 becomes U+FFFD and then
    // "?".
    return WideStringToString(StringToWideString(text, fromCodePage), toCodePage);
}

std::u16string UTF8ToWide(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const auto lead = static_cast<unsigned char>(text[pos]);
        const int extra = TrailingBytes(lead);
        // For a lone lead C4 at the end, pos + 1 equals the size and this raises; past this test
        // the loop below may index every trailing byte.
        if (pos + static_cast<size_t>(extra) >= text.size())
            throw EConvertError("Truncated UTF-8 sequence at the end of the text");
        uint32_t value = lead;
        for (int i = 1; i <= extra; ++i) {
            const auto b = static_cast<unsigned char>(text[pos + static_cast<size_t>(i)]);
            if ((b & 0xC0) != 0x80)
                throw EConvertError("Invalid UTF-8 sequence at byte " + std::to_string(pos));
            value = (value << 6) + b;
        }
        // Unsigned arithmetic wraps for 5- and 6-byte forms, so the result may look small; the
        // test on extra below catches them whatever the value.
        value -= kOffsets[extra];
        pos += static_cast<size_t>(extra) + 1;
        if (extra >= 4 || value > 0x10FFFF) {
            out += u'\xFFFD';
        } else if (value <= 0xFFFF) {
            out += static_cast<char16_t>(value);
        } else {
            // U+1F600 less 0x10000 is 0xF600: the upper ten bits give D83D, the lower ten DE00.
            value -= 0x10000;
            out += static_cast<char16_t>((value >> 10) + 0xD800);
            out += static_cast<char16_t>((value & 0x3FF) + 0xDC00);
        }
    }
    return out;
}

std::string OemToAnsi(std::string_view text) { return ConvertCodePage(text, kCodePageCp852, kCodePageCp1250); }

std::string AnsiToOem(std::string_view text) { return ConvertCodePage(text, kCodePageCp1250, kCodePageCp852); }

size_t WStrPos(std::u16string_view text, std::u16string_view sub) {
    // find would report 0 for an empty sub, so that case is answered here.
    if (sub.empty() || sub.size() > text.size()) return std::u16string_view::npos;
    return text.find(sub);
}

}  // namespace kx
