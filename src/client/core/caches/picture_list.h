#pragma once
// The core's image lists: pictures (icon files, as the server sends them
// Base64-decoded) by image index, one list per pixel size. The windows turn
// them into drawable icons; the core only keeps them and their indexes, so
// that records can name their picture by index. Replacing a picture keeps
// every index; deleting one moves the later pictures one place down.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TPictureList {
public:
    explicit TPictureList(int pixels = 16) : pixels_(pixels) {}
    int Pixels() const { return pixels_; }
    int Count() const { return static_cast<int>(pictures_.size()); }
    // The new picture's index.
    int Add(std::string picture);
    // Nothing for an index out of range.
    void Replace(int index, std::string picture);
    void Delete(int index);
    // Empty for an index out of range.
    const std::string& Picture(int index) const;
    void Clear() { pictures_.clear(); }

private:
    int pixels_;
    std::vector<std::string> pictures_;
};

// A Windows icon file as far as a reader needs it: the directory with at
// least one image, every image inside the bytes.
bool IsIcoPicture(std::string_view bytes);
// The icon file of a picture text (Base64 of an icon file, line breaks
// allowed); false when the text is not one.
bool DecodeIcoPicture(std::string_view pictureText, std::string& ico);
// A square icon file of one 32-bit image filled with one colour (0xRRGGBB);
// with transparent set, the picture's own pixels are all see-through
// (placeholders).
std::string MakeIcoPicture(int pixels, uint32_t rgb, bool transparent = false);
// An icon file of one 32-bit image: the pixels as blue, green, red, alpha
// bytes and the AND mask (a bit per pixel, set = see-through; rows of whole
// 32-bit words), both from the bottom row up.
std::string MakeIcoFile(uint32_t width, uint32_t height, std::string_view bgra, std::string_view mask);
inline uint32_t IcoMaskRowBytes(uint32_t width) { return ((width + 31) / 32) * 4; }

}  // namespace kx
