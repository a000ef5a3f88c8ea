/*
 * Turns a row count into the drop-down's height and places it under its field through the popup
 * helpers.
 */
#include "client/ui/groupactions/chooser_geometry.h"

#include <algorithm>

#include "client/ui/framework/popup_bounds.h"

namespace kx {

namespace {
constexpr int kChooserMaxRows = 8;
}

int ChooserVisibleRows(int rows, bool anyHasChildren) {
    if (rows <= 0) return 1;
    // Children can unfold later, so the full height is taken even for a single row.
    if (anyHasChildren) return kChooserMaxRows;
    return std::min(rows, kChooserMaxRows);
}

int ChooserListHeight(int rows, bool anyHasChildren, int rowHeight, int margin) {
    return ChooserVisibleRows(rows, anyHasChildren) * rowHeight + margin;
}

QRect ChooserRect(const QRect& field, int height, QSize ownSize, const QRect& workArea) {
    // QRect's bottom is the last row inside: a field at 100 with height 20 ends at 119, so the
    // list starts at 120.
    const QRect wanted(field.left(), field.bottom() + 1, field.width(), height);
    if (wanted.width() <= 0 || wanted.height() <= 0) return CentrePopup(ownSize, workArea);
    return PlacePopup(wanted.size(), wanted.topLeft(), workArea);
}

}  // namespace kx
