#pragma once
// The rights cells of the rights grids: each right an image of the data
// module's check list (allowed a checked box, denied an empty one, denied by
// the class an empty radio button; the hot row their hot images), 2 pixels
// from the cell's left edge and 2 pixels apart.
#include <QRect>
#include <QString>
#include <QVariantList>
#include <QStyledItemDelegate>

#include "common/records/security_items.h"

namespace kx {

inline constexpr int kRightIconSize = 16;  // the check images' width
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

// The background of a rights cell (selected, hot) without any text: the
// cell shows its images alone.
void PaintCellBackground(QPainter* painter, const QStyleOptionViewItem& option);
// The images of a cell's right values (0, 1, 2) from the cell's left edge.
void PaintRightsIcons(QPainter* painter, const QRect& cell, const QVariantList& values, bool hot);
// The check image of a right's value (0 denied, 1 allowed, 2 denied by the class).
int RightValueImage(int value, bool hot);
// The image of a right's state over several rows: every row allowed, every
// row denied, or mixed (denied by the class counts as mixed).
int RightsStateImage(bool allAllowed, bool allDenied);
// The right whose box is under x in a cell starting at cellLeft; -1 none.
int RightIconAt(int cellLeft, int x, int count);

}  // namespace kx
