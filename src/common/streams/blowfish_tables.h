#pragma once
// The published initial state of Blowfish: the hexadecimal digits of pi's
// fraction, P-array first, then the four S-boxes.
#include <cstdint>

namespace kx::blowfish {

extern const std::uint32_t kInitialP[18];
extern const std::uint32_t kInitialS[4][256];

}  // namespace kx::blowfish
