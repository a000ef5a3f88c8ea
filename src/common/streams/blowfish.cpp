/*
 * Expands a key into round words p_ and S-boxes s_, then encrypts or decrypts 8-byte blocks with
 * them. The constructor uses EncryptBlock itself to replace the tables, so that method runs on
 * half-replaced state there; afterwards the tables are only read. The buffer methods load each
 * block as two words, pass them through the block methods and store them back in place.
 */
#include "common/streams/blowfish.h"

#include <algorithm>

#include "common/streams/blowfish_tables.h"
#include "common/streams/stream_errors.h"

namespace kx {
namespace {

std::uint32_t LoadLE32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
           std::uint32_t(b[3]) << 24;
}

void StoreLE32(char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

TBlowfish::TBlowfish(std::string_view key) {
    if (key.empty()) throw EKeyRefused("Encryption key is empty.");
    if (key.size() > kMaxKeySize) throw EKeyRefused("Encryption key is longer than 255 bytes.");
    std::copy(std::begin(blowfish::kInitialP), std::end(blowfish::kInitialP), p_.begin());
    for (int b = 0; b < 4; ++b)
        std::copy(std::begin(blowfish::kInitialS[b]), std::end(blowfish::kInitialS[b]),
                  s_[b].begin());
    // Key bytes go in cyclically, the first of each four as the high byte.
    size_t k = 0;
    for (auto& entry : p_) {
        std::uint32_t word = 0;
        for (int i = 0; i < 4; ++i) {
            // With the key "abc" the first word is 0x61626361 and the second starts at "b". The
            // modulo below needs the empty-key check above.
            word = word << 8 | static_cast<unsigned char>(key[k]);
            k = (k + 1) % key.size();
        }
        entry ^= word;
    }
    // One block runs on through p_ and all four boxes, 9 + 512 encryptions; restarting it between
    // tables would give different boxes.
    std::uint32_t l = 0, r = 0;
    for (size_t i = 0; i < p_.size(); i += 2) {
        EncryptBlock(l, r);
        p_[i] = l;
        p_[i + 1] = r;
    }
    for (auto& box : s_) {
        for (size_t i = 0; i < box.size(); i += 2) {
            EncryptBlock(l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
    weak_ = HasRepeatedSBoxValue();
}

bool TBlowfish::HasRepeatedSBoxValue() const {
    for (const auto& box : s_) {
        // A sorted copy brings equal values together; the box itself must keep its order, since F
        // indexes it.
        auto sorted = box;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) return true;
    }
    return false;
}

std::uint32_t TBlowfish::F(std::uint32_t x) const {
    return ((s_[0][x >> 24] + s_[1][(x >> 16) & 0xFF]) ^ s_[2][(x >> 8) & 0xFF]) + s_[3][x & 0xFF];
}

void TBlowfish::EncryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left, r = right;
    for (int i = 0; i < 16; i += 2) {
        l ^= p_[i];
        r ^= F(l);
        r ^= p_[i + 1];
        l ^= F(r);
    }
    // The halves trade roles instead of being swapped in each round, two rounds a pass, so the
    // results cross over here.
    left = r ^ p_[17];
    right = l ^ p_[16];
}

void TBlowfish::DecryptBlock(std::uint32_t& left, std::uint32_t& right) const {
    std::uint32_t l = left, r = right;
    // Same rounds with p_ taken backwards, from 17 down to 2, leaving 0 and 1 for the end.
    for (int i = 17; i > 1; i -= 2) {
        l ^= p_[i];
        r ^= F(l);
        r ^= p_[i - 1];
        l ^= F(r);
    }
    left = r ^ p_[0];
    right = l ^ p_[1];
}

void TBlowfish::EncryptBlocks(char* data, size_t size) const {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t l = LoadLE32(data + i), r = LoadLE32(data + i + 4);
        EncryptBlock(l, r);
        StoreLE32(data + i, l);
        StoreLE32(data + i + 4, r);
    }
}

void TBlowfish::DecryptBlocks(char* data, size_t size) const {
    for (size_t i = 0; i + 8 <= size; i += 8) {
        std::uint32_t l = LoadLE32(data + i), r = LoadLE32(data + i + 4);
        DecryptBlock(l, r);
        StoreLE32(data + i, l);
        StoreLE32(data + i + 4, r);
    }
}

}  // namespace kx
