/*
 * Finds a delimiter's partner by walking the token list and counting nesting depth. The token at
 * the caret fixes both the direction and the family, and the walk ends where the depth returns to
 * zero. Working on tokens keeps brackets and block words inside strings and comments out of the
 * count.
 */
#include "client/ui/designer/code/ufd_delimiter.h"

#include <vector>

#include "client/ui/designer/code/ufd_pascal_tokens.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

bool UfdIsOpener(const TPasToken& t) {
    return (t.Kind == TPasToken::Symbol && (t.Lower == "(" || t.Lower == "[")) ||
           (t.Kind == TPasToken::Word && OpensPascalBlock(t.Lower));
}

bool UfdIsCloser(const TPasToken& t) {
    return (t.Kind == TPasToken::Symbol && (t.Lower == ")" || t.Lower == "]")) ||
           (t.Kind == TPasToken::Word && ClosesPascalBlock(t.Lower));
}

// The family a delimiter pairs within: round, square or a block.
int UfdFamily(const TPasToken& t) {
    // Meant for delimiters only: whatever is not a bracket counts as a block word.
    if (t.Lower == "(" || t.Lower == ")") return 0;
    if (t.Lower == "[" || t.Lower == "]") return 1;
    return 2;
}

// The delimiter token at the caret, or ending just before it; -1 for none.
int UfdTokenAt(const std::vector<TPasToken>& tokens, size_t caret) {
    int before = -1;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const TPasToken& t = tokens[i];
        if (!UfdIsOpener(t) && !UfdIsCloser(t)) continue;
        // A delimiter under the caret wins over one ending there: in "()" with caret 1 the closing
        // bracket is taken.
        if (caret >= t.Start && caret < t.Start + t.Length) return int(i);
        if (caret == t.Start + t.Length) before = int(i);
    }
    return before;
}

TDelimiterMatch UfdNotFound(std::string message) { return {false, 0, std::move(message)}; }

}  // namespace

TDelimiterMatch LocateMatchingDelimiter(std::string_view text, size_t caret) {
    const std::vector<TPasToken> tokens = PascalTokens(text).Tokens;
    const int at = UfdTokenAt(tokens, caret);
    if (at < 0) return UfdNotFound(LangConst("STR_UFD_NODELIMITER", "U kurzoru není žádný oddělovač."));
    const TPasToken& start = tokens[size_t(at)];
    const int family = UfdFamily(start);
    const int step = UfdIsOpener(start) ? 1 : -1;
    int depth = 0;
    for (int i = at; i >= 0 && i < int(tokens.size()); i += step) {
        const TPasToken& t = tokens[size_t(i)];
        if ((!UfdIsOpener(t) && !UfdIsCloser(t)) || UfdFamily(t) != family) continue;
        // The start token itself makes the depth 1 in either direction. In "(a(b))" from caret 0
        // the depth runs 1, 2, 1, 0 and the partner is at offset 5; backwards the signs swap, so
        // closers add and openers subtract.
        depth += (UfdIsOpener(t) ? 1 : -1) * step;
        if (depth == 0) return {true, t.Start, {}};
    }
    return UfdNotFound(LangConst("STR_UFD_NOMATCHINGDELIMITER", "Párový oddělovač nebyl nalezen."));
}

}  // namespace kx
