#pragma once
// The words, symbols, strings and comments of a PascalScript text, as the
// code formatter and the delimiter locator of the code editor read it.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

struct TPasToken {
    enum TKind { Word, Symbol, String, Comment } Kind = Word;
    size_t Start = 0, Length = 0;  // bytes of the text
    int Line = 0;                  // of the token's start, from 0
    std::string Lower;             // words and symbols in lower case
};

// An unterminated string or comment runs to the end of its line (string)
// or of the text (comment); Complete then says false.
struct TPasTokens {
    std::vector<TPasToken> Tokens;
    bool Complete = true;
};
TPasTokens PascalTokens(std::string_view text);

// Words that open a block closed by "end" (or "until" for "repeat").
bool OpensPascalBlock(const std::string& lowerWord);
bool ClosesPascalBlock(const std::string& lowerWord);

}  // namespace kx
