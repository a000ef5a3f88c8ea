/*
 * Recognises the client's in-program links and takes them apart into a command and its parameters.
 * The text is percent-decoded as raw bytes first, and only the finished bytes decide between UTF-8
 * and windows-1250. Prefix removal and splitting work on the decoded UTF-8 text.
 */
#include "client/ui/app_link.h"

#include <algorithm>

#include "common/text/code_pages.h"
#include "common/text/str_utils.h"

namespace kx {
namespace {

constexpr size_t kPrefixLength = 4;

bool IsContinuation(unsigned char c) { return c >= 0x80 && c <= 0xBF; }

// Continuation bytes a lead byte asks for; 0 for no lead byte.
int ContinuationCount(unsigned char c) {
    if (c >= 0xC0 && c <= 0xDF) return 1;
    if (c >= 0xE0 && c <= 0xEF) return 2;
    if (c >= 0xF0 && c <= 0xF7) return 3;
    if (c >= 0xF8 && c <= 0xFB) return 4;
    if (c >= 0xFC && c <= 0xFD) return 5;
    return 0;
}

bool HoldsUtf8Sequence(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int count = ContinuationCount(static_cast<unsigned char>(text[i]));
        // A sequence cut off by the end of the text does not count as UTF-8.
        if (count == 0 || i + count >= text.size()) continue;
        bool all = true;
        for (int k = 1; k <= count && all; ++k) all = IsContinuation(static_cast<unsigned char>(text[i + k]));
        if (all) return true;
    }
    return false;
}

std::string Utf8Repaired(std::string_view text) {
    std::string out;
    // The loop has no step of its own: DecodeUtf8Lenient moves pos on.
    for (size_t pos = 0; pos < text.size();) AppendUtf8(out, DecodeUtf8Lenient(text, pos));
    return out;
}

}  // namespace

bool IsAppLink(std::string_view url) {
    if (url.size() < kPrefixLength) return false;
    std::string prefix(url.substr(0, kPrefixLength));
    // The parameter is unsigned because tolower is undefined for negative char values.
    std::transform(prefix.begin(), prefix.end(), prefix.begin(), [](unsigned char c) { return std::tolower(c); });
    return prefix == "app:" || prefix == "tsp?";
}

std::string DecodeAppLinkText(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            bytes += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '%') {
            // Tested before the hexadecimal digits, and both signs are consumed: "%%41" gives the
            // text "%41", not "%A".
            bytes += '%';
            ++i;
        } else if (i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 && HexDigitValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            bytes += '%';
        }
    }
    return HoldsUtf8Sequence(bytes) ? Utf8Repaired(bytes) : Cp1250ToUtf8(bytes);
}

TAppLink ParseAppLink(const std::string& link) {
    if (!IsAppLink(link)) return {};
    // Decoding comes before the split, so an escaped blank splits too: "app:open%20x" gives the
    // command "open" and the parameters "x". The prefix holds no "%", so it still has four
    // characters after decoding.
    const std::string text = DecodeAppLinkText(link).substr(kPrefixLength);
    const size_t blank = text.find(' ');
    if (blank == std::string::npos) return {text, {}};
    return {text.substr(0, blank), text.substr(blank + 1)};
}

StringList ParseAppLinkParams(std::string_view params, std::string& error) {
    StringList lines;
    ParseParamsText(params, lines, error);
    // Replaced only after parsing, so the parser still sees ";" and cannot take it for a comma of
    // the syntax.
    for (std::string& line : lines) std::replace(line.begin(), line.end(), ';', ',');
    return lines;
}

}  // namespace kx
