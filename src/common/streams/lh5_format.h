#pragma once
// Constants of the -lh5- method shared by its encoder and decoder. Every value
// is part of the format.
namespace kx::lh5 {

inline constexpr int kDicBit = 13;
inline constexpr int kDicSize = 1 << kDicBit;  // sliding window, 8 KiB
inline constexpr int kMaxMatch = 256;
inline constexpr int kThreshold = 3;  // shortest match
// Character/length codes: bytes 0..255, then match lengths 3..256.
inline constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // 510
inline constexpr int kCBit = 9;                                // bits of an NC count
inline constexpr int kCodeBit = 16;                            // longest Huffman code
inline constexpr int kNP = kDicBit + 1;                        // position codes, 14
inline constexpr int kPBit = 4;
inline constexpr int kNT = kCodeBit + 3;                       // code-length codes, 19
inline constexpr int kTBit = 5;
inline constexpr int kNPT = kNT;                               // larger of kNP, kNT

}  // namespace kx::lh5
