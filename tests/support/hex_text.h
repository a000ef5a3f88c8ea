#pragma once
// Bytes as upper-case hexadecimal text (SQL binary literals x'..', messages).
#include <string>
#include <string_view>

namespace kx::test {

inline std::string HexText(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char c : bytes) {
        out += kDigits[c >> 4];
        out += kDigits[c & 15];
    }
    return out;
}

}  // namespace kx::test
