#pragma once
// Drawable icons of the pictures (icon files) that the core's image lists keep.
#include <QIcon>
#include <QPixmap>

#include <string_view>

namespace kx {

class TPictureList;

// Null when the bytes are no icon file.
QPixmap IcoPixmap(std::string_view bytes);
// The picture at index; a null icon when there is none.
QIcon PictureIcon(const TPictureList& list, int index);

}  // namespace kx
