/*
 * Cuts a script into tokens in one pass, dropping white space and keeping byte offsets and line
 * numbers. Comments and strings are recognised first and become single tokens without a Lower
 * text, so callers that look for words or symbols pass over their content. An unterminated one
 * clears Complete, yet tokens are still delivered.
 */
#include "client/ui/designer/code/ufd_pascal_tokens.h"

#include <cctype>

#include "common/text/text_case.h"

namespace kx {

namespace {

bool UfdIsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end of a comment or string that starts at i; npos when it never ends.
size_t UfdSpanEnd(std::string_view text, size_t i, TPasToken::TKind& kind) {
    if (text[i] == '{') {
        kind = TPasToken::Comment;
        const size_t end = text.find('}', i + 1);
        return end == std::string_view::npos ? end : end + 1;
    }
    if (text.substr(i, 2) == "(*") {
        kind = TPasToken::Comment;
        const size_t end = text.find("*)", i + 2);
        return end == std::string_view::npos ? end : end + 2;
    }
    if (text.substr(i, 2) == "//") {
        kind = TPasToken::Comment;
        const size_t end = text.find('\n', i);
        return end == std::string_view::npos ? text.size() : end;
    }
    // Only an apostrophe is left here, which holds as long as UfdStartsSpan was true for i. The
    // kind is set before the search, as the caller needs it for an unterminated string too.
    kind = TPasToken::String;
    for (size_t j = i + 1; j < text.size() && text[j] != '\n'; ++j)
        if (text[j] == '\'') {
            // A doubled apostrophe belongs to the string: 'it''s' is one token of 7 bytes.
            if (j + 1 < text.size() && text[j + 1] == '\'') ++j;
            else return j + 1;
        }
    return std::string_view::npos;
}

// Must accept the same openings that UfdSpanEnd tells apart.
bool UfdStartsSpan(std::string_view text, size_t i) {
    return text[i] == '{' || text[i] == '\'' || text.substr(i, 2) == "(*" || text.substr(i, 2) == "//";
}

}  // namespace

TPasTokens PascalTokens(std::string_view text) {
    TPasTokens result;
    int line = 0;
    const auto countLines = [&](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k) line += text[k] == '\n';
    };
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        TPasToken token;
        token.Start = i;
        // Taken before the token's own line breaks are counted, so it is the line where the token
        // starts.
        token.Line = line;
        if (UfdStartsSpan(text, i)) {
            size_t end = UfdSpanEnd(text, i, token.Kind);
            if (end == std::string_view::npos) {
                result.Complete = false;
                // The search gives npos on a last line without a break; the minimum turns that
                // into the text's end.
                end = token.Kind == TPasToken::String ? std::min(text.find('\n', i), text.size()) : text.size();
            }
            token.Length = end - i;
            countLines(i, end);
            i = end;
        } else if (UfdIsWordChar(c)) {
            // Digits count as word characters, so "3.5" becomes a word, a symbol and a word.
            size_t end = i;
            while (end < text.size() && UfdIsWordChar(text[end])) ++end;
            token.Length = end - i;
            token.Lower = AsciiLowerCase(text.substr(i, token.Length));
            i = end;
        } else {
            token.Kind = TPasToken::Symbol;
            // Symbols are single characters: ":=" gives two tokens.
            token.Length = 1;
            token.Lower = std::string(1, c);
            ++i;
        }
        result.Tokens.push_back(std::move(token));
    }
    return result;
}

bool OpensPascalBlock(const std::string& w) {
    return w == "begin" || w == "case" || w == "try" || w == "repeat" || w == "record" || w == "asm";
}

// "except" and "finally" are absent because the block stays open after them.
bool ClosesPascalBlock(const std::string& w) { return w == "end" || w == "until"; }

}  // namespace kx
