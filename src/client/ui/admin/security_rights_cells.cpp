/*
 * Draws the rights of a row as a strip of small boxes and maps a mouse position back to one of
 * them. The values arrive as a list in the item data, and their order is the order of the boxes.
 * Painting and hit test each work out the box positions, so a change of spacing has to be made in
 * both.
 */
#include "client/ui/admin/security_rights_cells.h"

#include <QPainter>

namespace kx {

void TRightsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.column() < firstColumn_) return QStyledItemDelegate::paint(painter, option, index);
    QStyledItemDelegate::paint(painter, option, QModelIndex());
    const QVariantList values = index.data(kRightsValuesRole).toList();
    painter->save();
    for (int i = 0; i < values.size(); ++i) {
        // Boxes are 16 pixels apart from start to start and centred vertically: in a cell at left
        // 100 with height 20, box 1 starts at 118, 3 pixels below the top.
        const QRect box(option.rect.left() + 2 + i * (kRightIconSize + 2),
                        option.rect.top() + (option.rect.height() - kRightIconSize) / 2, kRightIconSize,
                        kRightIconSize);
        const int value = values[i].toInt();
        painter->setPen(value == 2 ? Qt::gray : Qt::black);
        painter->fillRect(box, value == 2 ? QColor(220, 220, 220) : QColor(Qt::white));
        // drawRect reaches one pixel beyond the given width and height; the smaller rectangle
        // keeps the frame inside the filled box.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        if (value == 1) {
            painter->setPen(QPen(QColor(0, 128, 0), 2));
            painter->drawLine(box.left() + 3, box.center().y(), box.center().x(), box.bottom() - 3);
            painter->drawLine(box.center().x(), box.bottom() - 3, box.right() - 2, box.top() + 3);
        } else if (value == 2) {
            painter->drawLine(box.topLeft() + QPoint(3, 3), box.bottomRight() - QPoint(3, 3));
            painter->drawLine(box.topRight() + QPoint(-3, 3), box.bottomLeft() + QPoint(3, -3));
        }
    }
    painter->restore();
}

int RightIconAt(int cellLeft, int x, int count) {
    for (int i = 0; i < count; ++i) {
        // With cellLeft 100, x = 120 hits box 1, while x = 117 lies in the gap and gives -1.
        const int start = cellLeft + 2 + i * (kRightIconSize + 2);
        if (x > start && x < start + kRightIconSize) return i;
    }
    return -1;
}

QString RightsHeaderLetters(TSecurityTableType kind) {
    switch (SecurityRightsCount(kind)) {
    case 4: return QStringLiteral("R W I M");
    case 2: return QStringLiteral("R W");
    default: return QStringLiteral("R");
    }
}

}  // namespace kx
