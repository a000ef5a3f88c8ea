#pragma once
// The tokens of an RTF byte text. Nothing the text says about lengths is
// believed: numbers clamp to 32 bits and \bin data must lie inside the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kx::rtf {

enum class TTokenKind {
    GroupOpen,
    GroupClose,
    Word,    // \name or \nameN; a control symbol (\~, \*, \{ ...) is a Word of one non-letter
    Hex,     // \'hh: param holds the byte
    Text,    // plain bytes (no CR or LF)
    Binary,  // the data of \binN
    End,
    Error,  // \bin data past the end of the text
};

struct TToken {
    TTokenKind kind = TTokenKind::End;
    std::string_view word;  // Word: its name
    bool hasParam = false;
    int32_t param = 0;
    std::string_view text;  // Text and Binary: the bytes
    size_t pos = 0;         // where the token begins
};

class TRtfLexer {
public:
    explicit TRtfLexer(std::string_view bytes) : bytes_(bytes) {}
    TToken Next();
    std::string_view Bytes() const { return bytes_; }
    size_t Position() const { return pos_; }

private:
    TToken ControlWord(size_t start);
    TToken ControlSymbol(size_t start);
    TToken BinaryData(TToken word);

    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace kx::rtf
