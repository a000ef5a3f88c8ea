#pragma once
// Where the tests find the source tree and the build tree. The build writes
// the paths into a source file of its own instead of onto the compiler's
// command line, so that the command lines are the same in every clone and
// the compiler cache serves a fresh clone's test programs. Every test file
// sees this header (the build includes it first).
namespace kx::test {
const char* SourceDir();
const char* BinaryDir();
}  // namespace kx::test

#define KX_SOURCE_DIR (::kx::test::SourceDir())
#define KX_BINARY_DIR (::kx::test::BinaryDir())
