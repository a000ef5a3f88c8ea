#pragma once
// Drawable icons of the pictures (icon files) that the core's image lists keep.
#include <QIcon>
#include <QPixmap>

#include <string_view>
#include <vector>

namespace kx {

class TPictureList;

// Null when the bytes are no icon file.
QPixmap IcoPixmap(std::string_view bytes);
// The picture at index; a null icon when there is none.
QIcon PictureIcon(const TPictureList& list, int index);
// Every picture of the list, by index.
std::vector<QIcon> PictureIcons(const TPictureList& list);

}  // namespace kx
