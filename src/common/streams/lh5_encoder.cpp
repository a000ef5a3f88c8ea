// The -lh5- encoder: the classic LHA dictionary search (a hashed tree with
// many children per node over an 8 KiB window, finding the longest earlier
// match), lazy evaluation one byte ahead, and static Huffman blocks.
#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>

#include "common/streams/lh5_codec.h"
#include "common/streams/lh5_format.h"
#include "common/streams/lh5_huffman.h"
#include "common/streams/stream_errors.h"

namespace kx {
namespace {

using namespace lh5;

constexpr int kWindowSize = kDicSize * 2 + kMaxMatch;
constexpr int kMaxHashVal = 3 * kDicSize + (kDicSize / 512 + 1) * UCHAR_MAX;
constexpr int kNil = 0;
// Marks a tree node whose position has not yet been passed to its parent.
constexpr std::uint16_t kPercFlag = 0x8000;
constexpr unsigned kCodeBufSize = 16 * 1024;

// Writes fields most significant bit first, filling bytes from the top bit.
class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) {}

    void Put(int n, unsigned x) {
        acc_ = acc_ << n | (x & ((1u << n) - 1));
        bits_ += n;
        while (bits_ >= 8) {
            bits_ -= 8;
            out_.push_back(static_cast<char>(acc_ >> bits_));
        }
    }
    // Ends the stream as the classic encoder does: seven zero bits push out
    // the last partial byte; the padding bits still pending are dropped.
    void Finish() {
        Put(CHAR_BIT - 1, 0);
        bits_ = 0;
    }

private:
    std::string& out_;
    std::uint32_t acc_ = 0;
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
    Encoder(std::string_view in, std::string& out) : in_(in), bits_(out) {}
    void Run();

private:
    // Dictionary. Nodes 1..kDicSize-1 are inner nodes, kDicSize..2*kDicSize-1
    // leaves (text positions; one at or after pos_ stands for the string
    // kDicSize earlier), kDicSize + c the root of byte c, and indices from
    // 2*kDicSize on heads of the hashed child lists.
    static int Hash(int node, int c) { return node + (c << (kDicBit - 9)) + kDicSize * 2; }
    int ReadInput(std::uint8_t* dst, int n);
    void InitSlide();
    int Child(int q, int c);
    void MakeChild(int q, int c, int r);
    void Split(int old);
    void InsertNode();
    void DeleteNode();
    void GetNextMatch();

    // Huffman blocks.
    void Output(unsigned c, unsigned p);
    void SendBlock();
    void CountTFreq();
    void WritePtLen(int n, int nbit, int iSpecial);
    void WriteCLen();
    void EncodeC(int c) { bits_.Put(cLen_[c], cCode_[c]); }
    void EncodeP(unsigned p);

    std::string_view in_;
    size_t inPos_ = 0;
    BitWriter bits_;

    // Separate tables rather than one large block: allocators serve pieces
    // of this size from reused memory instead of fresh pages on every call.
    Table<std::uint8_t> text_{kWindowSize};
    Table<std::uint16_t> level_{kDicSize + UCHAR_MAX + 1};
    Table<std::uint16_t> childCount_{kDicSize + UCHAR_MAX + 1};
    Table<std::uint16_t> position_{kDicSize + UCHAR_MAX + 1};
    Table<std::uint16_t> parent_{kDicSize * 2};
    Table<std::uint16_t> prev_{kDicSize * 2};
    Table<std::uint16_t> next_{kMaxHashVal + 1};
    int pos_ = 0, matchPos_ = 0, avail_ = 0, remainder_ = 0, matchLen_ = 0;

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

int Encoder::ReadInput(std::uint8_t* dst, int n) {
    const size_t count = std::min(in_.size() - inPos_, size_t(n));
    std::memcpy(dst, in_.data() + inPos_, count);
    inPos_ += count;
    return static_cast<int>(count);
}

void Encoder::InitSlide() {
    for (int i = kDicSize; i <= kDicSize + UCHAR_MAX; ++i) {
        level_[i] = 1;
        position_[i] = kNil;
    }
    for (int i = kDicSize; i < kDicSize * 2; ++i) parent_[i] = kNil;
    avail_ = 1;
    for (int i = 1; i < kDicSize - 1; ++i) next_[i] = static_cast<std::uint16_t>(i + 1);
    next_[kDicSize - 1] = kNil;
    for (int i = kDicSize * 2; i <= kMaxHashVal; ++i) next_[i] = kNil;
}

int Encoder::Child(int q, int c) {
    int r = next_[Hash(q, c)];
    parent_[kNil] = static_cast<std::uint16_t>(q);  // sentinel ends the walk
    while (parent_[r] != q) r = next_[r];
    return r;
}

void Encoder::MakeChild(int q, int c, int r) {
    const int h = Hash(q, c);
    const int t = next_[h];
    next_[h] = static_cast<std::uint16_t>(r);
    next_[r] = static_cast<std::uint16_t>(t);
    prev_[t] = static_cast<std::uint16_t>(r);
    prev_[r] = static_cast<std::uint16_t>(h);
    parent_[r] = static_cast<std::uint16_t>(q);
    ++childCount_[q];
}

void Encoder::Split(int old) {
    const int node = avail_;
    avail_ = next_[node];
    childCount_[node] = 0;
    int t = prev_[old];
    prev_[node] = static_cast<std::uint16_t>(t);
    next_[t] = static_cast<std::uint16_t>(node);
    t = next_[old];
    next_[node] = static_cast<std::uint16_t>(t);
    prev_[t] = static_cast<std::uint16_t>(node);
    parent_[node] = parent_[old];
    level_[node] = static_cast<std::uint16_t>(matchLen_);
    position_[node] = static_cast<std::uint16_t>(pos_);
    MakeChild(node, text_[matchPos_ + matchLen_], old);
    MakeChild(node, text_[pos_ + matchLen_], pos_);
}

// Inserts the string at pos_ and leaves the longest earlier match in
// matchLen_/matchPos_. After a match of 4 or more, the string one byte on
// shares all but its first byte, so the search starts from that leaf.
void Encoder::InsertNode() {
    int q, r;
    if (matchLen_ >= 4) {
        --matchLen_;
        r = (matchPos_ + 1) | kDicSize;
        while ((q = parent_[r]) == kNil) r = next_[r];
        while (level_[q] >= matchLen_) {
            r = q;
            q = parent_[q];
        }
        int t = q;
        while (position_[t] & kPercFlag) {
            position_[t] = static_cast<std::uint16_t>(pos_);
            t = parent_[t];
        }
        if (t < kDicSize) position_[t] = static_cast<std::uint16_t>(pos_ | kPercFlag);
    } else {
        q = text_[pos_] + kDicSize;
        const int c = text_[pos_ + 1];
        if ((r = Child(q, c)) == kNil) {
            MakeChild(q, c, pos_);
            matchLen_ = 1;
            return;
        }
        matchLen_ = 2;
    }
    for (;;) {
        int j;
        if (r >= kDicSize) {
            j = kMaxMatch;
            matchPos_ = r;
        } else {
            j = level_[r];
            matchPos_ = position_[r] & ~kPercFlag;
        }
        if (matchPos_ >= pos_) matchPos_ -= kDicSize;
        const std::uint8_t* t1 = &text_[pos_ + matchLen_];
        const std::uint8_t* t2 = &text_[matchPos_ + matchLen_];
        while (matchLen_ < j) {
            if (*t1 != *t2) {
                Split(r);
                return;
            }
            ++matchLen_;
            ++t1;
            ++t2;
        }
        if (matchLen_ >= kMaxMatch) break;
        position_[r] = static_cast<std::uint16_t>(pos_);
        q = r;
        if ((r = Child(q, *t1)) == kNil) {
            MakeChild(q, *t1, pos_);
            return;
        }
        ++matchLen_;
    }
    // A full-length match: the new leaf takes the old one's place; the old
    // leaf's next_ points to its successor for the search shortcut above.
    int t = prev_[r];
    prev_[pos_] = static_cast<std::uint16_t>(t);
    next_[t] = static_cast<std::uint16_t>(pos_);
    t = next_[r];
    next_[pos_] = static_cast<std::uint16_t>(t);
    prev_[t] = static_cast<std::uint16_t>(pos_);
    parent_[pos_] = static_cast<std::uint16_t>(q);
    parent_[r] = kNil;
    next_[r] = static_cast<std::uint16_t>(pos_);
}

// Removes the string that leaves the window at pos_; an inner node left with
// one child is merged into it.
void Encoder::DeleteNode() {
    if (parent_[pos_] == kNil) return;
    int r = prev_[pos_];
    int s = next_[pos_];
    next_[r] = static_cast<std::uint16_t>(s);
    prev_[s] = static_cast<std::uint16_t>(r);
    r = parent_[pos_];
    parent_[pos_] = kNil;
    if (r >= kDicSize || --childCount_[r] > 1) return;
    int t = position_[r] & ~kPercFlag;
    if (t >= pos_) t -= kDicSize;
    s = t;
    int q = parent_[r];
    int u;
    while ((u = position_[q]) & kPercFlag) {
        u &= ~kPercFlag;
        if (u >= pos_) u -= kDicSize;
        if (u > s) s = u;
        position_[q] = static_cast<std::uint16_t>(s | kDicSize);
        q = parent_[q];
    }
    if (q < kDicSize) {
        if (u >= pos_) u -= kDicSize;
        if (u > s) s = u;
        position_[q] = static_cast<std::uint16_t>(s | kDicSize | kPercFlag);
    }
    s = Child(r, text_[t + level_[r]]);
    t = prev_[s];
    u = next_[s];
    next_[t] = static_cast<std::uint16_t>(u);
    prev_[u] = static_cast<std::uint16_t>(t);
    t = prev_[r];
    next_[t] = static_cast<std::uint16_t>(s);
    prev_[s] = static_cast<std::uint16_t>(t);
    t = next_[r];
    prev_[t] = static_cast<std::uint16_t>(s);
    next_[s] = static_cast<std::uint16_t>(t);
    parent_[s] = parent_[r];
    parent_[r] = kNil;
    next_[r] = static_cast<std::uint16_t>(avail_);
    avail_ = r;
}

void Encoder::GetNextMatch() {
    --remainder_;
    if (++pos_ == kDicSize * 2) {
        std::memmove(&text_[0], &text_[kDicSize], kDicSize + kMaxMatch);
        remainder_ += ReadInput(&text_[kDicSize + kMaxMatch], kDicSize);
        pos_ = kDicSize;
    }
    DeleteNode();
    InsertNode();
}

void Encoder::Run() {
    InitSlide();
    remainder_ = ReadInput(&text_[kDicSize], kDicSize + kMaxMatch);
    matchLen_ = 0;
    pos_ = kDicSize;
    InsertNode();
    if (matchLen_ > remainder_) matchLen_ = remainder_;
    while (remainder_ > 0) {
        int lastMatchLen = matchLen_;
        const int lastMatchPos = matchPos_;
        GetNextMatch();
        if (matchLen_ > remainder_) matchLen_ = remainder_;
        if (matchLen_ > lastMatchLen || lastMatchLen < kThreshold) {
            Output(text_[pos_ - 1], 0);
        } else {
            Output(lastMatchLen + (UCHAR_MAX + 1 - kThreshold),
                   (pos_ - lastMatchPos - 2) & (kDicSize - 1));
            while (--lastMatchLen > 0) GetNextMatch();
            if (matchLen_ > remainder_) matchLen_ = remainder_;
        }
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

void CompressStream(std::string_view source, std::string& dest) {
    if (source.size() > size_t(INT32_MAX))
        throw EStreamError("Stream is too large to compress.");
    const size_t start = dest.size();
    try {
        PutSize(dest, static_cast<std::uint32_t>(source.size()));
        Encoder(source, dest).Run();
    } catch (...) {
        dest.resize(start);
        throw;
    }
}

}  // namespace kx
