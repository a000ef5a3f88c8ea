// The -lh5- encoder: hash-chain dictionary search over an 8 KiB window, lazy
// evaluation one byte ahead, and static Huffman blocks.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/streams/lh5_codec.h"
#include "common/streams/lh5_format.h"
#include "common/streams/lh5_huffman.h"
#include "common/streams/lh5_match_finder.h"
#include "common/streams/stream_errors.h"

namespace kx {
namespace lh5 {
namespace {

// How hard the search tries: 48 candidates a position, stopping at a
// 128-byte match, reach within a fraction of a percent of the longest-match
// ratio at a fraction of its time.
constexpr SearchLimits kLimits{48, 128};
// A previous match this long is taken without looking one byte ahead, and
// one this long makes the look-ahead search shallow.
constexpr int kLazyLimit = 32;
constexpr int kGoodLength = 16;
// A three-byte copy from this far costs more bits than three literals.
constexpr int kTooFar = 2048;
// Codes of one Huffman block. Streams mix records of different kinds (text,
// markup, binary fields); blocks of about 10 KB follow those changes better
// than larger ones, which gain only on long uniform input.
constexpr unsigned kCodeBufSize = 12 * 1024;

// Writes fields most significant bit first, filling bytes from the top bit;
// whole 32-bit words go out at once.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}

    void Put(int n, unsigned x) {
        acc_ = acc_ << n | (x & ((1u << n) - 1));
        bits_ += n;
        if (bits_ >= 32) {
            bits_ -= 32;
            const auto w = static_cast<std::uint32_t>(acc_ >> bits_);
            const char bytes[4] = {char(w >> 24), char(w >> 16), char(w >> 8), char(w)};
            out_.append(bytes, 4);
        }
    }
    // Ends the stream as the classic encoder does: seven zero bits push out
    // the last partial byte; the padding bits still pending are dropped.
    void Finish() {
        Put(CHAR_BIT - 1, 0);
        while (bits_ >= 8) {
            bits_ -= 8;
            out_.push_back(static_cast<char>(acc_ >> bits_));
        }
        bits_ = 0;
    }

private:
    std::string& out_;
    std::uint64_t acc_ = 0;
    int bits_ = 0;
};

// A zero-filled heap array (one memset, not an element-by-element loop).
template <class T>
class Table {
public:
    explicit Table(size_t size) : data_(std::make_unique_for_overwrite<T[]>(size)) {
        std::memset(data_.get(), 0, size * sizeof(T));
    }
    T& operator[](size_t i) { return data_[i]; }
    const T& operator[](size_t i) const { return data_[i]; }

private:
    std::unique_ptr<T[]> data_;
};

class Encoder {
public:
    Encoder(std::string_view in, std::string& out) : in_(in), bits_(out), finder_(in, kLimits) {}
    void Run();

private:
    Match Search(size_t pos, int previousLength);
    void Literal(size_t pos) { Output(static_cast<std::uint8_t>(in_[pos]), 0); }
    void Copy(const Match& m) {
        Output(m.length + (UCHAR_MAX + 1 - kThreshold), static_cast<unsigned>(m.distance - 1));
    }

    // Huffman blocks.
    void Output(unsigned c, unsigned p);
    void SendBlock();
    void CountTFreq();
    void WritePtLen(int n, int nbit, int iSpecial);
    void WriteCLen();
    void EncodeC(int c) { bits_.Put(cLen_[c], cCode_[c]); }
    void EncodeP(unsigned p);

    std::string_view in_;
    BitWriter bits_;
    MatchFinder finder_;

    Table<std::uint8_t> buf_{kCodeBufSize};
    unsigned outputPos_ = 0, outputMask_ = 0, cpos_ = 0;
    std::array<std::uint16_t, 2 * kNC - 1> cFreq_{};
    std::array<std::uint16_t, 2 * kNP - 1> pFreq_{};
    std::array<std::uint16_t, 2 * kNT - 1> tFreq_{};
    std::array<std::uint8_t, kNC> cLen_{};
    std::array<std::uint16_t, kNC> cCode_{};
    std::array<std::uint8_t, kNPT> ptLen_{};
    std::array<std::uint16_t, kNPT> ptCode_{};
};

Match Encoder::Search(size_t pos, int previousLength) {
    if (previousLength >= kLazyLimit) {
        finder_.Insert(pos);
        return {};
    }
    const int chain = previousLength >= kGoodLength ? kLimits.maxChain / 4 : kLimits.maxChain;
    Match m = finder_.FindAndInsert(pos, chain);
    if (m.length == kThreshold && m.distance > kTooFar) return {};
    return m;
}

// Each position's match is weighed against the next one's: a longer match
// one byte on wins over the current, which then goes out as a literal.
void Encoder::Run() {
    const size_t size = in_.size();
    Match pending = Search(0, 0);
    size_t pos = 1;
    while (pos <= size) {
        const Match next = pos < size ? Search(pos, pending.length) : Match{};
        if (pending.length >= kThreshold && next.length <= pending.length) {
            Copy(pending);
            const size_t end = pos - 1 + pending.length;
            for (size_t i = pos + 1; i < end; ++i) finder_.Insert(i);
            pos = end;
            pending = pos < size ? Search(pos, 0) : Match{};
            ++pos;
            continue;
        }
        Literal(pos - 1);
        pending = next;
        ++pos;
    }
    SendBlock();
    bits_.Finish();
}

// Codes wait in buf_: a flag byte before every eight codes (bit 7 first, set
// for a match), a literal as one byte, a match as length code - 256 and the
// position high byte first.
void Encoder::Output(unsigned c, unsigned p) {
    if ((outputMask_ >>= 1) == 0) {
        outputMask_ = 1u << (CHAR_BIT - 1);
        if (outputPos_ >= kCodeBufSize - 3 * CHAR_BIT) {
            SendBlock();
            outputPos_ = 0;
        }
        cpos_ = outputPos_++;
        buf_[cpos_] = 0;
    }
    buf_[outputPos_++] = static_cast<std::uint8_t>(c);
    ++cFreq_[c];
    if (c >= (1u << CHAR_BIT)) {
        buf_[cpos_] |= static_cast<std::uint8_t>(outputMask_);
        buf_[outputPos_++] = static_cast<std::uint8_t>(p >> CHAR_BIT);
        buf_[outputPos_++] = static_cast<std::uint8_t>(p);
        unsigned bitsOfP = 0;
        while (p) {
            p >>= 1;
            ++bitsOfP;
        }
        ++pFreq_[bitsOfP];
    }
}

void Encoder::CountTFreq() {
    std::fill(tFreq_.begin(), tFreq_.begin() + kNT, 0);
    int n = kNC;
    while (n > 0 && cLen_[n - 1] == 0) --n;
    int i = 0;
    while (i < n) {
        const int k = cLen_[i++];
        if (k != 0) {
            ++tFreq_[k + 2];
            continue;
        }
        int count = 1;
        while (i < n && cLen_[i] == 0) {
            ++i;
            ++count;
        }
        if (count <= 2) {
            tFreq_[0] += static_cast<std::uint16_t>(count);
        } else if (count <= 18) {
            ++tFreq_[1];
        } else if (count == 19) {
            ++tFreq_[0];
            ++tFreq_[1];
        } else {
            ++tFreq_[2];
        }
    }
}

void Encoder::WritePtLen(int n, int nbit, int iSpecial) {
    while (n > 0 && ptLen_[n - 1] == 0) --n;
    bits_.Put(nbit, n);
    int i = 0;
    while (i < n) {
        const int k = ptLen_[i++];
        if (k <= 6)
            bits_.Put(3, k);
        else
            bits_.Put(k - 3, (1u << (k - 3)) - 2);
        if (i == iSpecial) {
            while (i < 6 && ptLen_[i] == 0) ++i;
            bits_.Put(2, (i - 3) & 3);
        }
    }
}

void Encoder::WriteCLen() {
    int n = kNC;
    while (n > 0 && cLen_[n - 1] == 0) --n;
    bits_.Put(kCBit, n);
    int i = 0;
    while (i < n) {
        const int k = cLen_[i++];
        if (k != 0) {
            bits_.Put(ptLen_[k + 2], ptCode_[k + 2]);
            continue;
        }
        int count = 1;
        while (i < n && cLen_[i] == 0) {
            ++i;
            ++count;
        }
        if (count <= 2) {
            for (int z = 0; z < count; ++z) bits_.Put(ptLen_[0], ptCode_[0]);
        } else if (count <= 18) {
            bits_.Put(ptLen_[1], ptCode_[1]);
            bits_.Put(4, count - 3);
        } else if (count == 19) {
            bits_.Put(ptLen_[0], ptCode_[0]);
            bits_.Put(ptLen_[1], ptCode_[1]);
            bits_.Put(4, 15);
        } else {
            bits_.Put(ptLen_[2], ptCode_[2]);
            bits_.Put(kCBit, count - 20);
        }
    }
}

void Encoder::EncodeP(unsigned p) {
    unsigned c = 0;
    for (unsigned q = p; q; q >>= 1) ++c;
    bits_.Put(ptLen_[c], ptCode_[c]);
    if (c > 1) bits_.Put(c - 1, p & (0xFFFFu >> (17 - c)));
}

void Encoder::SendBlock() {
    int root = MakeHuffmanTree(kNC, cFreq_.data(), cLen_.data(), cCode_.data());
    const unsigned size = cFreq_[root];
    bits_.Put(16, size);
    if (root >= kNC) {
        CountTFreq();
        root = MakeHuffmanTree(kNT, tFreq_.data(), ptLen_.data(), ptCode_.data());
        if (root >= kNT) {
            WritePtLen(kNT, kTBit, 3);
        } else {
            bits_.Put(kTBit, 0);
            bits_.Put(kTBit, root);
        }
        WriteCLen();
    } else {
        bits_.Put(kTBit, 0);
        bits_.Put(kTBit, 0);
        bits_.Put(kCBit, 0);
        bits_.Put(kCBit, root);
    }
    root = MakeHuffmanTree(kNP, pFreq_.data(), ptLen_.data(), ptCode_.data());
    if (root >= kNP) {
        WritePtLen(kNP, kPBit, -1);
    } else {
        bits_.Put(kPBit, 0);
        bits_.Put(kPBit, root);
    }
    unsigned pos = 0, flags = 0;
    for (unsigned i = 0; i < size; ++i) {
        if (i % CHAR_BIT == 0)
            flags = buf_[pos++];
        else
            flags <<= 1;
        if (flags & (1u << (CHAR_BIT - 1))) {
            EncodeC(buf_[pos++] + (1u << CHAR_BIT));
            unsigned k = unsigned(buf_[pos++]) << CHAR_BIT;
            k += buf_[pos++];
            EncodeP(k);
        } else {
            EncodeC(buf_[pos++]);
        }
    }
    std::fill(cFreq_.begin(), cFreq_.begin() + kNC, 0);
    std::fill(pFreq_.begin(), pFreq_.begin() + kNP, 0);
}

void PutSize(std::string& out, std::uint32_t size) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(size >> (8 * i)));
}

}  // namespace
}  // namespace lh5

void CompressStream(std::string_view source, std::string& dest) {
    if (source.size() > size_t(INT32_MAX))
        throw EStreamError("Stream is too large to compress.");
    const size_t start = dest.size();
    try {
        lh5::PutSize(dest, static_cast<std::uint32_t>(source.size()));
        lh5::Encoder(source, dest).Run();
    } catch (...) {
        dest.resize(start);
        throw;
    }
}

}  // namespace kx
