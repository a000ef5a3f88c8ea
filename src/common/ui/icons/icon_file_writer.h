#pragma once
// Writing icon pictures to files: icon files of several images (each a
// 24-bit image with the mask of its see-through pixels), and GIF pictures.
#include <QImage>

#include <memory>
#include <string>
#include <vector>

namespace kx {

// The images of one icon file, written together in list order.
class TIcons {
public:
    // A new, empty image in the list (set it before writing).
    QImage& Add();
    int Count() const { return static_cast<int>(icons_.size()); }
    // The icon directory and one image with its mask per icon; null images
    // are left out.
    std::string ToBytes() const;
    // Raises EKxError when the file cannot be written.
    void SaveToFile(const std::string& fileName) const;

private:
    std::vector<std::unique_ptr<QImage>> icons_;
};

// A GIF picture of the image (at most 256 colours; pixels less than half
// opaque become the transparent colour). Raises EKxError when the file
// cannot be written.
void SaveGifFile(const QImage& image, const std::string& fileName);

}  // namespace kx
