/*
 * Draws the column pictures in code and matches each column to one of them. SetColumnImage asks
 * FilterColumnImageIndex for the number and takes the icon from the list that FilterColumnImages
 * builds at its first use. The number ties the parts together: it is the position in
 * kColumnGlyphs, plus kParentColumnImageOffset for the marked copy.
 */
#include "client/ui/filters/filter_column_images.h"

#include <QPainter>

namespace kx {

namespace {

// Colour and letter of each kind's tile, in image order.
struct TColumnGlyph {
    QColor Colour;
    const char* Letter;
};
const TColumnGlyph kColumnGlyphs[kParentColumnImageOffset] = {
    {QColor(120, 120, 120), "A"}, {QColor(40, 120, 200), "P"}, {QColor(200, 120, 40), "R"},
    {QColor(150, 80, 190), "V"},  {QColor(40, 160, 90), "="},  {QColor(190, 60, 60), "\u03a3"},
    {QColor(170, 150, 30), "*"}};

QIcon ColumnIcon(int index, int size) {
    // The remainder picks the kind's tile: index 9 is tile 2, "R", and gets the parent corner
    // below.
    const TColumnGlyph& glyph = kColumnGlyphs[index % kParentColumnImageOffset];
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(1, 1, size - 2, size - 2);
    p.setPen(glyph.Colour.darker(150));
    p.setBrush(glyph.Colour);
    p.drawRoundedRect(r, size / 5.0, size / 5.0);
    QFont font = p.font();
    font.setPixelSize(size * 2 / 3);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, QString::fromUtf8(glyph.Letter));
    if (index >= kParentColumnImageOffset) {
        // A parent column: a corner of the parent's colour.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 220, 60));
        p.drawPolygon(QPolygonF({QPointF(size * 0.55, 0), QPointF(size, 0), QPointF(size, size * 0.45)}));
    }
    return QIcon(pixmap);
}

}  // namespace

int FilterColumnImageIndex(const TFilterColumn& column) {
    // Calculated and summary columns return before the parent test, so they keep 4 and 5 whatever
    // their SubKind.
    if (column.Kind == fckCalculated) return 4;
    if (column.Kind == fckSummary) return 5;
    int index = 0;
    switch (column.Kind) {
    case fckKeyed:
        // The custom sub-kind wins over the tag. rfind with position 0 tests for a prefix.
        if (column.SubKind == fskCustom)
            index = 6;
        else if (column.Tag.rfind("RELATION_PROPERTY", 0) == 0)
            index = 3;
        else if (column.Tag.rfind("PROPERTY", 0) == 0)
            index = 1;
        else if (column.Tag == "RELATION")
            index = 2;
        break;
    default:
        break;
    }
    return column.SubKind == fskParent ? index + kParentColumnImageOffset : index;
}

const TImageList& FilterColumnImages() {
    // Built once and shared; QPixmap needs the GUI application to exist by then.
    static const TImageList list = [] {
        TImageList images(16);
        for (int i = 0; i < kFilterColumnImageCount; ++i) images.Add(ColumnIcon(i, images.Size().width()));
        return images;
    }();
    return list;
}

void SetColumnImage(QTreeWidgetItem& item, const TFilterColumn& column) {
    const int index = FilterColumnImageIndex(column);
    item.setIcon(0, FilterColumnImages().Image(index));
    item.setData(0, kColumnImageIndexRole, index);
}

}  // namespace kx
