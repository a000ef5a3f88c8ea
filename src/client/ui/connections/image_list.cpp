#include "client/ui/connections/image_list.h"

namespace kx {

int TImageList::Add(const QIcon& image) {
    images_.push_back(image);
    return Count() - 1;
}

QIcon TImageList::Image(int index) const {
    return index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : QIcon();
}

}  // namespace kx
