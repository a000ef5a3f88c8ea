#pragma once
// Reproducible sample payloads for compression and container tests and
// benchmarks: the same seed gives the same bytes on every machine.
#include <cstddef>
#include <cstdint>
#include <string>

namespace kx::test {

// Uniformly random bytes (incompressible).
std::string RandomBytes(size_t size, std::uint32_t seed);

// A mix like real payloads: Czech/English text, XML-like records, binary
// records of little-endian numbers and stretches of random bytes, in pieces
// of a few KiB.
std::string MixedBytes(size_t size, std::uint32_t seed);

}  // namespace kx::test
