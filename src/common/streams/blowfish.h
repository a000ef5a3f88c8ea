#pragma once
// Blowfish (16 rounds) with the byte order of the container format: each
// 8-byte block is two little-endian 32-bit words, the first the left half.
#include <array>
#include <cstdint>
#include <string_view>

namespace kx {

class TBlowfish {
public:
    static constexpr size_t kMaxKeySize = 255;

    // Runs the key schedule. Raises EKeyRefused for an empty key or one over
    // kMaxKeySize bytes; a weak key is accepted here and reported by IsWeak.
    explicit TBlowfish(std::string_view key);

    // True when an S-box holds a value twice after the key schedule.
    bool IsWeak() const { return weak_; }

    void EncryptBlock(std::uint32_t& left, std::uint32_t& right) const;
    void DecryptBlock(std::uint32_t& left, std::uint32_t& right) const;

    // In place on whole 8-byte blocks; size must be a multiple of 8.
    void EncryptBlocks(char* data, size_t size) const;
    void DecryptBlocks(char* data, size_t size) const;

private:
    std::uint32_t F(std::uint32_t x) const;
    bool HasRepeatedSBoxValue() const;

    std::array<std::uint32_t, 18> p_;
    std::array<std::array<std::uint32_t, 256>, 4> s_;
    bool weak_ = false;
};

}  // namespace kx
