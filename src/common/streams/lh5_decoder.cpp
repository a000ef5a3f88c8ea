// The -lh5- decoder. Unlike the classic one it trusts nothing in the stream:
// counts, code lengths and single-code symbols are range-checked, a table
// must be a complete prefix code, a copy may not reach before the start, and
// a stream that runs out of bits before its codes do is refused.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <memory>

#include "common/streams/lh5_codec.h"
#include "common/streams/lh5_format.h"
#include "common/streams/stream_errors.h"

namespace kx {
namespace lh5 {
namespace {

[[noreturn]] void Corrupt() { throw ECorruptFile("Compressed file is corrupt"); }

// Reads fields most significant bit first; bits past the end read as zero,
// and Overrun() tells whether any of them were consumed.
class BitReader {
public:
    explicit BitReader(std::string_view data)
        : data_(reinterpret_cast<const std::uint8_t*>(data.data())),
          size_(data.size()),
          totalBits_(std::uint64_t(data.size()) * 8) {
        Refill();
    }

    unsigned Peek16() const { return static_cast<unsigned>(acc_ >> 48); }
    void Skip(int n) {
        acc_ <<= n;
        avail_ -= n;
        consumed_ += n;
        if (avail_ < 16) Refill();
    }
    unsigned Get(int n) {
        if (n == 0) return 0;
        const unsigned x = static_cast<unsigned>(acc_ >> (64 - n));
        Skip(n);
        return x;
    }
    bool Overrun() const { return consumed_ > totalBits_; }

private:
    void Refill() {
        while (avail_ <= 56) {
            const std::uint64_t b = pos_ < size_ ? data_[pos_++] : 0;
            acc_ |= b << (56 - avail_);
            avail_ += 8;
        }
    }

    const std::uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    std::uint64_t acc_ = 0;  // unread bits, left-aligned
    int avail_ = 0;
    std::uint64_t consumed_ = 0;
    std::uint64_t totalBits_;
};

class Decoder {
public:
    explicit Decoder(std::string_view bits) : in_(bits) {}
    // Appends exactly size bytes to out (which already holds the caller's).
    void Run(std::string& out, size_t size);

private:
    void StartBlock();
    void ReadPtLen(int nn, int nbit, int iSpecial);
    void ReadCLen();
    void MakeTable(int nchar, const std::uint8_t* bitLen, int tableBits, std::uint16_t* table);
    unsigned WalkTree(unsigned j, int nchar, unsigned bits, unsigned mask) const;
    unsigned DecodeC();
    unsigned DecodeP();

    BitReader in_;
    unsigned blockLeft_ = 0;
    std::array<std::uint8_t, kNC> cLen_{};
    std::array<std::uint8_t, kNPT> ptLen_{};
    std::array<std::uint16_t, 4096> cTable_{};
    std::array<std::uint16_t, 256> ptTable_{};
    // Inner nodes of codes longer than the lookup tables; the character table
    // uses indices from kNC on, the others from kNT/kNP, so they never meet.
    std::array<std::uint16_t, 2 * kNC - 1> left_{}, right_{};
};

// Builds a lookup table of tableBits bits plus left/right trees for longer
// codes. The lengths must describe a complete prefix code (Kraft sum exactly
// one); anything else would let the table fill run past its end.
void Decoder::MakeTable(int nchar, const std::uint8_t* bitLen, int tableBits,
                        std::uint16_t* table) {
    std::array<std::uint32_t, 17> count{};
    for (int i = 0; i < nchar; ++i) ++count[bitLen[i]];  // lengths are <= 16
    std::array<std::uint32_t, 18> start{};
    for (int i = 1; i <= 16; ++i) start[i + 1] = start[i] + (count[i] << (16 - i));
    if (start[17] != (1u << 16)) Corrupt();

    const int jutBits = 16 - tableBits;
    std::array<std::uint32_t, 17> weight{};
    for (int i = 1; i <= tableBits; ++i) {
        start[i] >>= jutBits;
        weight[i] = 1u << (tableBits - i);
    }
    for (int i = tableBits + 1; i <= 16; ++i) weight[i] = 1u << (16 - i);

    const std::uint32_t tableSize = 1u << tableBits;
    // Entries not filled by short codes are the roots of the long codes' trees.
    std::fill(table + std::min(start[tableBits + 1] >> jutBits, tableSize), table + tableSize, 0);

    unsigned avail = static_cast<unsigned>(nchar);
    const std::uint32_t mask = 1u << (15 - tableBits);
    for (int ch = 0; ch < nchar; ++ch) {
        const int len = bitLen[ch];
        if (len == 0) continue;
        const std::uint32_t nextCode = start[len] + weight[len];
        if (len <= tableBits) {
            std::fill(table + start[len], table + nextCode, static_cast<std::uint16_t>(ch));
        } else {
            std::uint32_t k = start[len];
            std::uint16_t* p = &table[k >> jutBits];
            for (int i = len - tableBits; i != 0; --i) {
                if (*p == 0) {
                    if (avail >= left_.size()) Corrupt();
                    left_[avail] = right_[avail] = 0;
                    *p = static_cast<std::uint16_t>(avail++);
                }
                p = (k & mask) ? &right_[*p] : &left_[*p];
                k <<= 1;
            }
            *p = static_cast<std::uint16_t>(ch);
        }
        start[len] = nextCode;
    }
}

unsigned Decoder::WalkTree(unsigned j, int nchar, unsigned bits, unsigned mask) const {
    while (j >= unsigned(nchar)) {
        if (mask == 0 || j >= left_.size()) Corrupt();
        j = (bits & mask) ? right_[j] : left_[j];
        mask >>= 1;
    }
    return j;
}

// Code lengths of the code-length and position tables: 3 bits, or 7 and more
// as a run of one bits ended by a zero.
void Decoder::ReadPtLen(int nn, int nbit, int iSpecial) {
    const int n = static_cast<int>(in_.Get(nbit));
    if (n == 0) {
        const unsigned c = in_.Get(nbit);
        if (c >= unsigned(nn)) Corrupt();
        std::fill(ptLen_.begin(), ptLen_.end(), 0);
        std::fill(ptTable_.begin(), ptTable_.end(), static_cast<std::uint16_t>(c));
        return;
    }
    if (n > nn) Corrupt();
    int i = 0;
    while (i < n) {
        const unsigned bits = in_.Peek16();
        int c = static_cast<int>(bits >> 13);
        if (c == 7) {
            for (unsigned mask = 1u << 12; mask & bits; mask >>= 1) ++c;
            if (c > 16) Corrupt();
        }
        in_.Skip(c < 7 ? 3 : c - 3);
        ptLen_[i++] = static_cast<std::uint8_t>(c);
        if (i == iSpecial) {
            const int zeros = static_cast<int>(in_.Get(2));
            if (i + zeros > nn) Corrupt();
            for (int z = 0; z < zeros; ++z) ptLen_[i++] = 0;
        }
    }
    std::fill(ptLen_.begin() + i, ptLen_.end(), 0);
    MakeTable(nn, ptLen_.data(), 8, ptTable_.data());
}

void Decoder::ReadCLen() {
    const int n = static_cast<int>(in_.Get(kCBit));
    if (n == 0) {
        const unsigned c = in_.Get(kCBit);
        if (c >= unsigned(kNC)) Corrupt();
        cLen_.fill(0);
        cTable_.fill(static_cast<std::uint16_t>(c));
        return;
    }
    if (n > kNC) Corrupt();
    int i = 0;
    while (i < n) {
        const unsigned bits = in_.Peek16();
        const unsigned c = WalkTree(ptTable_[bits >> 8], kNT, bits, 1u << 7);
        in_.Skip(ptLen_[c]);
        if (c > 2) {
            cLen_[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        const int zeros = c == 0 ? 1 : c == 1 ? static_cast<int>(in_.Get(4)) + 3
                                              : static_cast<int>(in_.Get(kCBit)) + 20;
        if (i + zeros > kNC) Corrupt();
        std::fill(cLen_.begin() + i, cLen_.begin() + i + zeros, 0);
        i += zeros;
    }
    std::fill(cLen_.begin() + i, cLen_.end(), 0);
    MakeTable(kNC, cLen_.data(), 12, cTable_.data());
}

void Decoder::StartBlock() {
    if (in_.Overrun()) Corrupt();
    blockLeft_ = in_.Get(16);
    if (blockLeft_ == 0) Corrupt();  // writers never send an empty block before codes
    ReadPtLen(kNT, kTBit, 3);
    ReadCLen();
    ReadPtLen(kNP, kPBit, -1);
}

unsigned Decoder::DecodeC() {
    if (blockLeft_ == 0) StartBlock();
    --blockLeft_;
    const unsigned bits = in_.Peek16();
    const unsigned j = WalkTree(cTable_[bits >> 4], kNC, bits, 1u << 3);
    in_.Skip(cLen_[j]);
    return j;
}

unsigned Decoder::DecodeP() {
    const unsigned bits = in_.Peek16();
    unsigned j = WalkTree(ptTable_[bits >> 8], kNP, bits, 1u << 7);
    in_.Skip(ptLen_[j]);
    if (j != 0) j = (1u << (j - 1)) + in_.Get(static_cast<int>(j) - 1);
    return j;
}

void Decoder::Run(std::string& out, size_t size) {
    constexpr size_t kChunk = size_t{1} << 20;
    const size_t base = out.size();
    size_t done = 0;
    // The output grows with what the stream really produces, not with the
    // size it claims.
    while (done < size) {
        const size_t goal = std::min(size, done + kChunk);
        out.resize(base + std::min(size, goal + kMaxMatch));
        auto* dst = reinterpret_cast<std::uint8_t*>(out.data() + base);
        while (done < goal) {
            const unsigned c = DecodeC();
            if (c <= UCHAR_MAX) {
                dst[done++] = static_cast<std::uint8_t>(c);
                continue;
            }
            const size_t distance = DecodeP() + 1;
            if (distance > done) Corrupt();
            const size_t len = std::min<size_t>(c - (UCHAR_MAX + 1 - kThreshold), size - done);
            const std::uint8_t* from = dst + done - distance;
            for (size_t i = 0; i < len; ++i) dst[done + i] = from[i];
            done += len;
        }
        if (in_.Overrun()) Corrupt();
    }
}

std::int32_t GetSize(std::string_view s) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(s[i]);
    return static_cast<std::int32_t>(v);
}

}  // namespace
}  // namespace lh5

void DecompressStream(std::string_view source, std::string& dest, size_t maxSize) {
    if (source.size() < 4) lh5::Corrupt();
    const std::int32_t size = lh5::GetSize(source);
    if (size < 0 || size_t(size) > maxSize) lh5::Corrupt();
    const size_t start = dest.size();
    try {
        lh5::Decoder decoder(source.substr(4));
        decoder.Run(dest, static_cast<size_t>(size));
    } catch (...) {
        dest.resize(start);
        throw;
    }
}

}  // namespace kx
