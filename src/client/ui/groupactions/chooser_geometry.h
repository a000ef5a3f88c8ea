#pragma once
// Where the property and relation chooser opens and how tall it is: under
// its field, as wide as the field, a row per entry (one for an empty list,
// at most eight, eight when an entry has children), kept in the work area.
#include <QRect>
#include <QSize>

namespace kx {

int ChooserVisibleRows(int rows, bool anyHasChildren);
int ChooserListHeight(int rows, bool anyHasChildren, int rowHeight, int margin);
// field: the field's panel in screen coordinates. An empty result of the
// field (no width or no height) opens the chooser's own size centred.
QRect ChooserRect(const QRect& field, int height, QSize ownSize, const QRect& workArea);

}  // namespace kx
