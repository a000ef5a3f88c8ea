// Picking one image out of an icon file.
#include "client/ui/shortcuts/shortcut_icon_files.h"

#include <cstdint>

#include "client/core/caches/picture_list.h"

namespace kx {
namespace {

// Little-endian: the highest byte is read first and shifted up, so the bytes 0x10 0x20 give
// 0x2010. At most four bytes fit the result.
uint32_t IcoRead(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}

void IcoWrite(std::string& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

constexpr size_t kIcoDirSize = 6, kIcoEntrySize = 16;

}  // namespace

std::optional<std::string> IcoImageOfSize(std::string_view ico, int pixels) {
    if (!IsIcoPicture(ico)) return std::nullopt;
    const uint32_t count = IcoRead(ico, 4, 2);
    // Entry 0 stays chosen when no width matches.
    size_t chosen = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t width = static_cast<uint8_t>(ico[kIcoDirSize + i * kIcoEntrySize]);
        // The format stores a width of 256 as 0, since one byte can't hold it.
        if (static_cast<int>(width == 0 ? 256 : width) == pixels) {
            chosen = i;
            break;
        }
    }
    // For entry 2 this is 6 + 2 * 16 = 38, so its size field is read at 46 and its offset at 50.
    const size_t entry = kIcoDirSize + chosen * kIcoEntrySize;
    const uint32_t size = IcoRead(ico, entry + 8, 4), offset = IcoRead(ico, entry + 12, 4);
    std::string out;
    IcoWrite(out, 0, 2);
    IcoWrite(out, 1, 2);
    IcoWrite(out, 1, 2);
    out.append(ico.substr(entry, 8));
    IcoWrite(out, size, 4);
    // The image now follows a single entry, so its offset is always 6 + 16 = 22, wherever it lay
    // in the source.
    IcoWrite(out, static_cast<uint32_t>(kIcoDirSize + kIcoEntrySize), 4);
    out.append(ico.substr(offset, size));
    return out;
}

}  // namespace kx
