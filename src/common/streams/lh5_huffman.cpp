#include "common/streams/lh5_huffman.h"

#include <algorithm>
#include <array>

#include "common/streams/lh5_format.h"

namespace kx::lh5 {
namespace {

class HuffmanBuilder {
public:
    HuffmanBuilder(int n, std::uint16_t* freq, std::uint8_t* len, std::uint16_t* code)
        : n_(n), freq_(freq), len_(len), code_(code) {}

    int Build() {
        int avail = n_;
        heapSize_ = 0;
        heap_[1] = 0;
        for (int i = 0; i < n_; ++i) {
            len_[i] = 0;
            if (freq_[i]) heap_[++heapSize_] = static_cast<std::int16_t>(i);
        }
        if (heapSize_ < 2) {
            code_[heap_[1]] = 0;
            return heap_[1];
        }
        for (int i = heapSize_ / 2; i >= 1; --i) DownHeap(i);
        // Leaves are noted in the order they leave the queue (rarest first);
        // code_ serves as that list until the codes are assigned.
        std::uint16_t* sorted = code_;
        int k;
        do {
            const int i = heap_[1];
            if (i < n_) *sorted++ = static_cast<std::uint16_t>(i);
            heap_[1] = heap_[heapSize_--];
            DownHeap(1);
            const int j = heap_[1];
            if (j < n_) *sorted++ = static_cast<std::uint16_t>(j);
            k = avail++;
            freq_[k] = static_cast<std::uint16_t>(freq_[i] + freq_[j]);
            heap_[1] = static_cast<std::int16_t>(k);
            DownHeap(1);
            left_[k] = static_cast<std::uint16_t>(i);
            right_[k] = static_cast<std::uint16_t>(j);
        } while (heapSize_ > 1);
        MakeLengths(k);
        MakeCodes();
        return k;
    }

private:
    void DownHeap(int i) {
        const int k = heap_[i];
        int j;
        while ((j = 2 * i) <= heapSize_) {
            if (j < heapSize_ && freq_[heap_[j]] > freq_[heap_[j + 1]]) ++j;
            if (freq_[k] <= freq_[heap_[j]]) break;
            heap_[i] = heap_[j];
            i = j;
        }
        heap_[i] = static_cast<std::int16_t>(k);
    }

    void CountLengths(int node, int depth) {
        if (node < n_) {
            ++lenCount_[std::min(depth, 16)];
            return;
        }
        CountLengths(left_[node], depth + 1);
        CountLengths(right_[node], depth + 1);
    }

    // Depths over 16 are cut to 16, then the Kraft sum is restored by moving
    // leaves down one level at a time, as the classic encoder does.
    void MakeLengths(int root) {
        lenCount_.fill(0);
        CountLengths(root, 0);
        unsigned cum = 0;
        for (int i = 16; i > 0; --i) cum += unsigned(lenCount_[i]) << (16 - i);
        while (cum != (1u << 16)) {
            --lenCount_[16];
            for (int i = 15; i > 0; --i) {
                if (lenCount_[i] != 0) {
                    --lenCount_[i];
                    lenCount_[i + 1] += 2;
                    break;
                }
            }
            --cum;
        }
        const std::uint16_t* sorted = code_;
        for (int i = 16; i > 0; --i)
            for (int k = lenCount_[i]; k > 0; --k) len_[*sorted++] = static_cast<std::uint8_t>(i);
    }

    void MakeCodes() {
        std::array<std::uint16_t, 18> start{};
        for (int i = 1; i <= 16; ++i)
            start[i + 1] = static_cast<std::uint16_t>((start[i] + lenCount_[i]) << 1);
        for (int i = 0; i < n_; ++i) code_[i] = start[len_[i]]++;
    }

    int n_;
    std::uint16_t* freq_;
    std::uint8_t* len_;
    std::uint16_t* code_;
    int heapSize_ = 0;
    std::array<std::int16_t, kNC + 1> heap_{};
    std::array<std::uint16_t, 2 * kNC - 1> left_{}, right_{};
    std::array<std::uint16_t, 17> lenCount_{};
};

}  // namespace

int MakeHuffmanTree(int n, std::uint16_t* freq, std::uint8_t* len, std::uint16_t* code) {
    return HuffmanBuilder(n, freq, len, code).Build();
}

}  // namespace kx::lh5
