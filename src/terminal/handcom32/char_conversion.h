#pragma once
// What a send transfer does to its bytes: the accented letters of the
// action's code page become plain ones (W windows-1250, L code page 852,
// K Kamenický; N leaves them), and X blocks are packed to 7 bits.
#include <string>
#include <string_view>

namespace kx::handcom {

std::string ConvertForTerminal(std::string_view bytes, char conversion);

// Groups of 7 bytes lose their top bits; each group's top bits follow the
// whole block as one byte (first byte bit 6 ... seventh byte bit 0).
std::string Pack7Bit(std::string_view bytes);

}  // namespace kx::handcom
