#pragma once
// The images of the property kinds, index = kind (string 0 to long text 16):
// a tile in a colour of its own with a short mark of the kind, so windows
// and selectors tell the kinds apart at 12, 16 and 32 pixels.
#include "client/ui/connections/image_list.h"

namespace kx {

inline constexpr int kPropKindImageCount = 17;

// Appends one image per property kind, in kind order.
void FillPropKindImages(TImageList& list);
// The 16-pixel list of the process, drawn on first use.
const TImageList& PropKindImages16();

}  // namespace kx
