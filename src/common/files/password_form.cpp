#include "common/files/password_form.h"

#include <optional>
#include <vector>

#include "common/text/code_pages.h"

namespace kx {
namespace {

class RunningKey {
public:
    explicit RunningKey(const ScrambleKey& key) : key_(key), value_(key.start) {}
    uint8_t Mask() const { return static_cast<uint8_t>(value_ >> 8); }
    // Advances by the scrambled byte, modulo 65536.
    void Next(uint8_t scrambled) {
        value_ = static_cast<uint16_t>((static_cast<uint32_t>(value_ + scrambled) * key_.multiplier + key_.addend));
    }

private:
    ScrambleKey key_;
    uint16_t value_;
};

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::optional<std::vector<uint8_t>> ReadHex(std::string_view stored) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < stored.size(); i += 2) {
        const int hi = HexValue(stored[i]);
        const int lo = HexValue(stored[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(hi * 16 + lo));
    }
    return bytes;
}

std::optional<std::vector<uint8_t>> ReadDecimal(std::string_view stored) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 2 < stored.size(); i += 3) {
        int value = 0;
        for (size_t j = i; j < i + 3; ++j) {
            if (stored[j] < '0' || stored[j] > '9') return std::nullopt;
            value = value * 10 + (stored[j] - '0');
        }
        if (value > 255) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(value));
    }
    return bytes;
}

std::string Unscramble(const std::optional<std::vector<uint8_t>>& scrambled, const ScrambleKey& key) {
    if (!scrambled) return std::string();
    RunningKey running(key);
    std::string plain;
    plain.reserve(scrambled->size());
    for (uint8_t c : *scrambled) {
        plain += static_cast<char>(c ^ running.Mask());
        running.Next(c);
    }
    return plain;
}

}  // namespace

std::string ScrambleBytes(std::string_view plain, const ScrambleKey& key) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    RunningKey running(key);
    std::string stored;
    stored.reserve(plain.size() * 2);
    for (char p : plain) {
        const auto c = static_cast<uint8_t>(static_cast<uint8_t>(p) ^ running.Mask());
        stored += kDigits[c >> 4];
        stored += kDigits[c & 15];
        running.Next(c);
    }
    return stored;
}

std::string UnscrambleBytes(std::string_view stored, const ScrambleKey& key) {
    return Unscramble(ReadHex(stored), key);
}

std::string UnscrambleDecBytes(std::string_view stored, const ScrambleKey& key) {
    return Unscramble(ReadDecimal(stored), key);
}

std::string ScrambleText(std::string_view plain, const ScrambleKey& key) {
    return ScrambleBytes(Utf8ToCp1250Lenient(plain), key);
}

std::string UnscrambleText(std::string_view stored, const ScrambleKey& key) {
    return Cp1250ToUtf8(UnscrambleBytes(stored, key));
}

std::string UnscrambleDecText(std::string_view stored, const ScrambleKey& key) {
    return Cp1250ToUtf8(UnscrambleDecBytes(stored, key));
}

}  // namespace kx
