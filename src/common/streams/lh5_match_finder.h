#pragma once
// The dictionary search of the -lh5- encoder: hash chains over four-byte
// prefixes of the whole input, walked newest first with a bounded depth, so
// that a match is the longest (and among those the nearest) of the
// candidates looked at; three-byte matches come from a table of the newest
// position of each three-byte prefix. Chains of four bytes stay short where
// three-byte prefixes repeat a lot (text). The input stays where it is.
#include <cstdint>
#include <memory>
#include <string_view>

#include "common/streams/lh5_format.h"

namespace kx::lh5 {

struct Match {
    int length = 0;    // 0, or kThreshold..kMaxMatch
    int distance = 0;  // 1..kMaxDistance back from the position
};

// The farthest copy; one short of the ring so every decoder's buffer holds it.
inline constexpr int kMaxDistance = kDicSize - 1;

struct SearchLimits {
    int maxChain;  // candidates looked at per position
    int nice;      // a match this long ends the search
};

class MatchFinder {
public:
    MatchFinder(std::string_view data, SearchLimits limits);

    // Enters pos into the chains and returns the best earlier match there.
    Match FindAndInsert(size_t pos, int maxChain);
    // Enters pos without searching (positions inside an emitted match).
    void Insert(size_t pos);
    const SearchLimits& Limits() const { return limits_; }

private:
    static constexpr int kHashBits = 15;
    static constexpr int kHash3Bits = 12;

    // Enters pos in both tables. Returns the previous heads (pos + 1 of the
    // newest earlier position with that hash, 0 for none).
    struct Heads {
        std::uint32_t four = 0, three = 0;
    };
    Heads Link(size_t pos);
    int CommonLength(size_t a, size_t b, int limit) const;

    const std::uint8_t* data_;
    size_t size_;
    SearchLimits limits_;
    std::unique_ptr<std::uint32_t[]> head_;
    std::unique_ptr<std::uint32_t[]> head3_;
    std::unique_ptr<std::uint32_t[]> prev_;  // ring of one window, by pos
};

}  // namespace kx::lh5
