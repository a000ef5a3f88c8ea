#pragma once
// The icon library file (.ILB): the header text, the library stamp, then the
// icon entries, all little-endian; short strings are an unsigned 16-bit
// length and the bytes. Texts stay the file's own bytes here (names in
// windows-1250); the library converts them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

inline constexpr std::string_view kIlbHeader = "ILB Nordwell systems s.r.o v1.0";
// The longest text a short string holds.
inline constexpr size_t kIlbShortStringMax = 0xFFFF;

struct TIlbSlot {
    uint8_t Size = 0;
    bool Present = false;
    std::string Text;  // the picture text; empty when not present
};

struct TIlbEntry {
    int32_t DbID = 0, ID = 0;
    double LastUpdate = 0;
    std::string Name;
    std::array<TIlbSlot, 3> Slots{};  // sizes 0, 1, 2
};

struct TIlbFile {
    std::string Lump;
    std::vector<TIlbEntry> Entries;
};

// The file's bytes. A slot whose text does not fit a short string is written
// without picture (flag 0); slot 0 never has one. Longer names and stamps are cut.
std::string WriteIlbFile(const TIlbFile& file);
// False for a foreign header. A file that ends inside an entry gives the
// entries before it (damaged: true); counts never make it read or allocate
// beyond the bytes there are.
bool ReadIlbFile(std::string_view bytes, TIlbFile& file, bool* damaged = nullptr);

}  // namespace kx
