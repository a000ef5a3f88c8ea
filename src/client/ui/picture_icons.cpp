/*
 * Decodes icon file bytes into pixmaps and wraps them as icons, one at a time or for a whole list.
 */
#include "client/ui/picture_icons.h"

#include "client/core/caches/picture_list.h"

namespace kx {

QPixmap IcoPixmap(std::string_view bytes) {
    QPixmap pixmap;
    if (!bytes.empty())
        pixmap.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<uint>(bytes.size()), "ICO");
    return pixmap;
}

QIcon PictureIcon(const TPictureList& list, int index) {
    const QPixmap pixmap = IcoPixmap(list.Picture(index));
    return pixmap.isNull() ? QIcon() : QIcon(pixmap);
}

std::vector<QIcon> PictureIcons(const TPictureList& list) {
    std::vector<QIcon> icons;
    icons.reserve(static_cast<size_t>(list.Count()));
    // A picture that can't be decoded still adds a null icon, so icons[i] stays the picture at
    // index i.
    for (int i = 0; i < list.Count(); ++i) icons.push_back(PictureIcon(list, i));
    return icons;
}

}  // namespace kx
