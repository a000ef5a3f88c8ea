/*
 * Keeps pictures as raw icon file bytes by index, and checks, decodes and builds such files.
 * Decoding goes from Base64 text to bytes and accepts them only after the directory check;
 * building writes the directory, the bitmap header, the pixels and the mask in that order. The two
 * little-endian helpers carry the number fields in both directions.
 */
#include "client/core/caches/picture_list.h"

#include "common/text/base64.h"

namespace kx {

namespace {

// Does not check the range: the caller makes sure that at + width lies within the bytes. The cast
// through uint8_t keeps a byte of 0x80 or more from being sign-extended over the higher bits.
uint32_t ReadLE(std::string_view bytes, size_t at, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t(uint8_t(bytes[at + i])) << (8 * i);
    return value;
}

void PutLE(std::string& out, uint32_t value, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Picture returns a reference, so an index out of range needs a string that outlives the call.
const std::string kNoPicture;

}  // namespace

int TPictureList::Add(std::string picture) {
    pictures_.push_back(std::move(picture));
    return Count() - 1;
}

void TPictureList::Replace(int index, std::string picture) {
    if (index >= 0 && index < Count()) pictures_[index] = std::move(picture);
}

void TPictureList::Delete(int index) {
    if (index >= 0 && index < Count()) pictures_.erase(pictures_.begin() + index);
}

const std::string& TPictureList::Picture(int index) const {
    return index >= 0 && index < Count() ? pictures_[index] : kNoPicture;
}

bool IsIcoPicture(std::string_view bytes) {
    constexpr size_t kDirSize = 6, kEntrySize = 16;
    if (bytes.size() < kDirSize || ReadLE(bytes, 0, 2) != 0 || ReadLE(bytes, 2, 2) != 1) return false;
    const size_t count = ReadLE(bytes, 4, 2);
    // The whole directory must be there before the loop reads it: two images need 6 + 2 * 16 = 38
    // bytes.
    if (count == 0 || kDirSize + count * kEntrySize > bytes.size()) return false;
    for (size_t i = 0; i < count; ++i) {
        const size_t entry = kDirSize + i * kEntrySize;
        // Held in 64 bits so that offset + size below cannot wrap; in 32 bits 0xFFFFFFFF + 2 would
        // give 1 and pass the test.
        const uint64_t size = ReadLE(bytes, entry + 8, 4);
        const uint64_t offset = ReadLE(bytes, entry + 12, 4);
        if (size == 0 || offset < kDirSize + count * kEntrySize || offset + size > bytes.size()) return false;
    }
    return true;
}

bool DecodeIcoPicture(std::string_view pictureText, std::string& ico) {
    std::string bytes;
    if (!TryDecodeBase64(pictureText, bytes) || !IsIcoPicture(bytes)) return false;
    // The caller's string is touched only on success.
    ico = std::move(bytes);
    return true;
}

std::string MakeIcoFile(uint32_t width, uint32_t height, std::string_view bgra, std::string_view mask) {
    const uint32_t imageSize = 40 + static_cast<uint32_t>(bgra.size() + mask.size());
    std::string out;
    PutLE(out, 0, 2);
    PutLE(out, 1, 2);
    PutLE(out, 1, 2);
    // The directory has one byte for each side, and 0 stands for 256. The bitmap header below
    // carries the full number.
    out.push_back(static_cast<char>(width >= 256 ? 0 : width));
    out.push_back(static_cast<char>(height >= 256 ? 0 : height));
    PutLE(out, 0, 2);   // no palette, reserved
    PutLE(out, 1, 2);   // planes
    PutLE(out, 32, 2);  // bits per pixel
    PutLE(out, imageSize, 4);
    // The image data starts right after the 6-byte directory head and its single 16-byte entry.
    PutLE(out, 22, 4);
    // BITMAPINFOHEADER: the height counts the colour rows and the mask rows.
    PutLE(out, 40, 4);
    PutLE(out, width, 4);
    PutLE(out, height * 2, 4);
    PutLE(out, 1, 2);
    PutLE(out, 32, 2);
    PutLE(out, 0, 4);
    PutLE(out, imageSize - 40, 4);
    // The last four header fields, both resolutions and both colour counts, stay 0.
    for (int i = 0; i < 4; ++i) PutLE(out, 0, 4);
    out.append(bgra);
    out.append(mask);
    return out;
}

std::string MakeIcoPicture(int pixels, uint32_t rgb, bool transparent) {
    const uint32_t side = static_cast<uint32_t>(pixels);
    const char alpha = transparent ? 0 : static_cast<char>(0xFF);
    std::string bgra;
    for (uint32_t p = 0; p < side * side; ++p) {
        // Lowest byte first gives the blue, green, red order: 0x112233 becomes 33 22 11 and then
        // the alpha byte.
        bgra.push_back(static_cast<char>(rgb & 0xFF));
        bgra.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        bgra.push_back(static_cast<char>((rgb >> 16) & 0xFF));
        bgra.push_back(alpha);
    }
    // Mask rows are padded to 4 bytes: 16 pixels need only 2 bytes but take 4, so the mask has 4 *
    // 16 = 64 bytes.
    const std::string mask(IcoMaskRowBytes(side) * side, transparent ? static_cast<char>(0xFF) : '\0');
    return MakeIcoFile(side, side, bgra, mask);
}

}  // namespace kx
