#pragma once
// TImageList: images of one size that windows refer to by index, as the
// shared lists of the client's data module hand them out.
#include <QIcon>
#include <QSize>

#include <vector>

namespace kx {

class TImageList {
public:
    explicit TImageList(int size = 16) : size_(size, size) {}
    TImageList(int width, int height) : size_(width, height) {}
    QSize Size() const { return size_; }
    int Count() const { return static_cast<int>(images_.size()); }
    // Appends the image; its index.
    int Add(const QIcon& image);
    // A null icon for an index out of range.
    QIcon Image(int index) const;
    QPixmap Pixmap(int index) const { return Image(index).pixmap(size_); }
    // Free for the owner: the places lists keep their count of fixed images here.
    int Tag = 0;

private:
    QSize size_;
    std::vector<QIcon> images_;
};

}  // namespace kx
