#pragma once
// Lossless compression of whole in-memory streams with the -lh5- method of the
// LHA archiver (8 KiB window, static Huffman blocks). The compressed form is a
// wire and storage format: a signed 32-bit little-endian uncompressed size,
// then the bare -lh5- bit stream (no archive header, name or checksum).
// Every call keeps its tables and buffers to itself (safe from many threads).
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Default upper bound of what one decompression may produce. A stream of a
// few hundred bytes can legitimately claim gigabytes (a block of 0-bit codes
// repeats 256-byte matches), so input from peers needs a bound of its own.
inline constexpr size_t kDefaultMaxStreamSize = size_t{256} << 20;

// Compresses source and appends the compressed stream (size field first) to
// dest. Raises EStreamError for a source over 2^31 - 1 bytes.
void CompressStream(std::string_view source, std::string& dest);

// Decompresses a whole compressed stream and appends the bytes to dest.
// Raises ECorruptFile "Compressed file is corrupt" for an inconsistent table,
// a size that is negative or over maxSize, a stream that ends before its
// codes do, or a copy from before the start; dest is then left as it was.
void DecompressStream(std::string_view source, std::string& dest,
                      size_t maxSize = kDefaultMaxStreamSize);

// The names the named-stream container's users (the data box message files)
// know these two by: the rest of a stream from its position, compressed or
// expanded.
inline void CompressStreamRest(std::string_view source, std::string& dest) { CompressStream(source, dest); }
inline void ExpandStreamRest(std::string_view source, std::string& dest, size_t maxSize = kDefaultMaxStreamSize) {
    DecompressStream(source, dest, maxSize);
}

}  // namespace kx
