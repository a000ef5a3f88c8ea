#include "common/streams/lh5_match_finder.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace kx::lh5 {

MatchFinder::MatchFinder(std::string_view data, SearchLimits limits)
    : data_(reinterpret_cast<const std::uint8_t*>(data.data())),
      size_(data.size()),
      limits_(limits),
      head_(std::make_unique<std::uint32_t[]>(size_t{1} << kHashBits)),
      head3_(std::make_unique<std::uint32_t[]>(size_t{1} << kHash3Bits)),
      prev_(std::make_unique_for_overwrite<std::uint32_t[]>(kDicSize)) {}

namespace {

constexpr std::uint32_t kGolden = 2654435761u;

std::uint32_t Load32(const std::uint8_t* p) {
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// The first three bytes as one value, the same whether or not a fourth
// byte follows.
std::uint32_t Three(const std::uint8_t* p, bool fourthToo) {
    if (std::endian::native == std::endian::little && fourthToo) return Load32(p) & 0xFFFFFF;
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16;
}

}  // namespace

// A position with fewer than four bytes left has no four-byte chain.
MatchFinder::Heads MatchFinder::Link(size_t pos) {
    const auto mark = static_cast<std::uint32_t>(pos + 1);
    const bool four = pos + 4 <= size_;
    Heads older;
    std::uint32_t& head3 = head3_[(Three(data_ + pos, four) * kGolden) >> (32 - kHash3Bits)];
    older.three = head3;
    head3 = mark;
    if (four) {
        std::uint32_t& head = head_[(Load32(data_ + pos) * kGolden) >> (32 - kHashBits)];
        older.four = head;
        head = mark;
    }
    prev_[pos & (kDicSize - 1)] = older.four;
    return older;
}

void MatchFinder::Insert(size_t pos) {
    if (pos + kThreshold <= size_) Link(pos);
}

// Bytes equal at a and b (a < b), up to limit; eight at a time where the
// input has them (b + limit never passes its end).
int MatchFinder::CommonLength(size_t a, size_t b, int limit) const {
    int n = 0;
    while (n + 8 <= limit) {
        std::uint64_t x, y;
        std::memcpy(&x, data_ + a + n, 8);
        std::memcpy(&y, data_ + b + n, 8);
        if (const std::uint64_t d = x ^ y) {
            if constexpr (std::endian::native == std::endian::little)
                return n + std::countr_zero(d) / 8;
            else
                return n + std::countl_zero(d) / 8;
        }
        n += 8;
    }
    while (n < limit && data_[a + n] == data_[b + n]) ++n;
    return n;
}

Match MatchFinder::FindAndInsert(size_t pos, int maxChain) {
    if (pos + kThreshold > size_) return {};
    const int limit = static_cast<int>(std::min<size_t>(kMaxMatch, size_ - pos));
    const Heads heads = Link(pos);
    Match best{kThreshold - 1, 0};
    std::uint32_t candidate = heads.four;
    for (int chain = maxChain; candidate != 0 && chain > 0; --chain) {
        const size_t from = candidate - 1;
        const size_t distance = pos - from;
        if (distance > size_t(kMaxDistance)) break;  // chains only grow older
        // The byte just past the best length must agree before a full compare.
        if (data_[from + best.length] == data_[pos + best.length]) {
            const int length = CommonLength(from, pos, limit);
            if (length > best.length) {
                best = {length, static_cast<int>(distance)};
                if (length >= limits_.nice || length == limit) break;
            }
        }
        candidate = prev_[from & (kDicSize - 1)];
    }
    if (best.length < 4 && heads.three != 0) {
        const size_t from = heads.three - 1;
        if (pos - from <= size_t(kMaxDistance)) {
            const int length = CommonLength(from, pos, limit);
            if (length >= kThreshold && length > best.length)
                best = {length, static_cast<int>(pos - from)};
        }
    }
    return best.distance ? best : Match{};
}

}  // namespace kx::lh5
