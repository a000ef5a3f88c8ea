/*
 * Works out paragraph indents, list start values, font sizes and link permission from plain
 * values, without touching an editor. The functions keep no state, so they can be called in any
 * order. Number text that cannot be read gives a fallback instead of an error.
 */
#include "client/ui/documents/rtf/rtf_edit_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace kx {

namespace {

constexpr double kDefaultStep = 36;

double FirstTab(const std::vector<double>& tabs) { return tabs.empty() ? kDefaultStep : tabs.front(); }
double LastTab(const std::vector<double>& tabs) { return tabs.empty() ? kDefaultStep : tabs.back(); }

bool IsLetterList(int numbering) { return numbering == 3 || numbering == 4; }

// The whole text must be one integer in range: "12" gives 12, while "12pt", "+5", an empty text or
// an overflow gives the fallback.
int NumberOf(std::string_view text, int fallback) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty() ? value : fallback;
}

}  // namespace

TParagraphIndent IndentParagraph(TParagraphIndent indent, bool rightAligned, const std::vector<double>& tabs) {
    // Right-aligned text moves right by shrinking its right margin, down to 0 at most. From 20
    // with the 36 step this gives 0, so a following outdent ends at 36, not 20.
    if (rightAligned) indent.Right = std::max(0.0, indent.Right - LastTab(tabs));
    else indent.Left += FirstTab(tabs);
    return indent;
}

TParagraphIndent OutdentParagraph(TParagraphIndent indent, bool rightAligned, const std::vector<double>& tabs) {
    if (rightAligned) indent.Right += LastTab(tabs);
    else indent.Left = std::max(0.0, indent.Left - FirstTab(tabs));
    return indent;
}

std::string NumberingStartText(int numbering, int start) {
    if (IsLetterList(numbering)) return std::string(1, static_cast<char>(start + 96));
    return std::to_string(start);
}

int NumberingStartOf(int numbering, std::string_view answer) {
    // Only the first character counts, in either case: "C" becomes 'c', 99 - 96 = 3.
    if (IsLetterList(numbering))
        return answer.empty() ? 1 : std::tolower(static_cast<unsigned char>(answer.front())) - 96;
    return NumberOf(answer, 1);
}

int FontSizeOf(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return NumberOf(text, 8);
}

bool MayOpenDocumentLink(std::string_view url) {
    // Ten characters cover the longest scheme, so the rest need not be lowered.
    std::string lower(url.substr(0, std::min<size_t>(url.size(), 10)));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (std::string_view scheme : {"http://", "https://", "mailto:"})
        if (lower.rfind(scheme, 0) == 0 && url.size() > scheme.size()) return true;
    return false;
}

}  // namespace kx
