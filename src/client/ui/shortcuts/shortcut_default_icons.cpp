/*
 * Takes images from the application's image lists by index and returns them as icon file contents,
 * in a small and a large version.
 */
#include "client/ui/shortcuts/shortcut_default_icons.h"

#include "client/core/caches/picture_list.h"
#include "client/ui/connections/client_data_module.h"
#include "common/ui/icons/icon_loading.h"

namespace kx {

namespace {
constexpr uint32_t kPlaceholderGrey = 0x808080;
constexpr int kDefaultImageOffset = 2;
constexpr int kNewShortCutImage = 12;
}  // namespace

std::string ImageListIcon(const TImageList& list, int index) {
    // An index outside the list gives a null image, which becomes a placeholder of the list's own
    // width.
    const QImage image = index >= 0 && index < list.Count() ? list.Pixmap(index).toImage() : QImage();
    if (image.isNull()) return MakeIcoPicture(list.Size().width(), kPlaceholderGrey);
    return IconToIcoFile(image);
}

std::pair<std::string, std::string> DefaultShortCutIcons(int commandIndex) {
    TfrmDM& dm = frmDM();
    // Command 0 takes image 2, and an unknown command, with index -1, takes image 1.
    const int at = commandIndex + kDefaultImageOffset;
    return {ImageListIcon(dm.ilDefShort16, at), ImageListIcon(dm.ilDefShort32, at)};
}

// One index serves both sizes, so the two lists must keep their images in the same order.
std::pair<std::string, std::string> NewShortCutIcons() {
    TfrmDM& dm = frmDM();
    return {ImageListIcon(dm.ilPropKinds16, kNewShortCutImage), ImageListIcon(dm.ilPropKinds32, kNewShortCutImage)};
}

}  // namespace kx
