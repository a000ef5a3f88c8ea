#pragma once
// The rights cells of the rights grids: each right a small box (allowed
// checked, denied empty, denied by the class greyed and crossed), 2 pixels
// from the cell's left edge and 2 pixels apart.
#include <QString>
#include <QStyledItemDelegate>

#include "common/records/security_items.h"

namespace kx {

inline constexpr int kRightIconSize = 14;
// Item data of a rights cell: a QVariantList of the values (0, 1, 2).
inline constexpr int kRightsValuesRole = Qt::UserRole + 1;

class TRightsCellDelegate : public QStyledItemDelegate {
public:
    // Columns from firstColumn on are rights cells.
    TRightsCellDelegate(QObject* parent, int firstColumn) : QStyledItemDelegate(parent), firstColumn_(firstColumn) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int firstColumn_;
};

// The right whose box is under x in a cell starting at cellLeft; -1 none.
int RightIconAt(int cellLeft, int x, int count);
// The letters of the kind's rights: "R", "R W" or "R W I M".
QString RightsHeaderLetters(TSecurityTableType kind);

}  // namespace kx
