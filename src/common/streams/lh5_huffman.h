#pragma once
// Huffman code construction of the -lh5- encoder: the classic tie-breaking and
// 16-bit length limiting, so that block sizes match those of other writers.
#include <cstdint>

namespace kx::lh5 {

// freq holds 2n - 1 entries: n symbol frequencies and scratch for inner nodes.
// Fills len[0..n) and code[0..n). Returns the only used symbol (< n, with every
// length 0) when fewer than two symbols occur, else the root (>= n).
int MakeHuffmanTree(int n, std::uint16_t* freq, std::uint8_t* len, std::uint16_t* code);

}  // namespace kx::lh5
