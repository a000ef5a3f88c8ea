#pragma once
// A text field of fixed capacity: it keeps at most N characters, and longer
// input is cut at N (never inside a UTF-8 sequence). The connection records
// keep the capacities of the connection files, so a value that survives a
// round trip through them looks the same in memory.
#include <cstddef>
#include <string>
#include <string_view>

#include "common/text/utf8_iter.h"

namespace kx {

template <size_t N>
class TShortText {
public:
    static constexpr size_t kCapacity = N;

    TShortText() = default;
    TShortText(std::string_view text) { assign(text); }  // NOLINT: used like a string
    TShortText(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }
    TShortText(const std::string& text) { assign(text); }

    TShortText& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    TShortText& operator=(const char* text) { return *this = std::string_view(text ? text : ""); }
    TShortText& operator=(const std::string& text) { return *this = std::string_view(text); }

    const std::string& str() const { return text_; }
    operator const std::string&() const { return text_; }  // NOLINT
    operator std::string_view() const { return text_; }    // NOLINT
    bool empty() const { return text_.empty(); }
    void clear() { text_.clear(); }

    bool operator==(std::string_view other) const { return text_ == other; }
    bool operator==(const std::string& other) const { return text_ == other; }
    bool operator==(const char* other) const { return text_ == std::string_view(other ? other : ""); }
    bool operator==(const TShortText& other) const { return text_ == other.text_; }

private:
    void assign(std::string_view text) { text_.assign(text.substr(0, Utf8PrefixBytes(text, N))); }

    std::string text_;
};

}  // namespace kx
