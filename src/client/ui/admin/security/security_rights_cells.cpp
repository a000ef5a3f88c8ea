#include "client/ui/admin/security/security_rights_cells.h"

#include <QApplication>
#include <QPainter>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"

namespace kx {

void TRightsCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    if (index.column() < firstColumn_) return QStyledItemDelegate::paint(painter, option, index);
    PaintCellBackground(painter, option);
    PaintRightsIcons(painter, option.rect, index.data(kRightsValuesRole).toList(),
                     option.state & QStyle::State_MouseOver);
}

void PaintCellBackground(QPainter* painter, const QStyleOptionViewItem& option) {
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);
}

void PaintRightsIcons(QPainter* painter, const QRect& cell, const QVariantList& values, bool hot) {
    const TImageList& checks = frmDM().ilChecks;
    for (int i = 0; i < values.size(); ++i) {
        const QRect box(cell.left() + 2 + i * (kRightIconSize + 2), cell.top() + (cell.height() - kRightIconSize) / 2,
                        kRightIconSize, kRightIconSize);
        painter->drawPixmap(box, checks.Pixmap(RightValueImage(values[i].toInt(), hot)));
    }
}

int RightValueImage(int value, bool hot) {
    const int image = value == 1 ? ckCheckCheckedNormal : value == 2 ? ckRadioUncheckedNormal : ckCheckUncheckedNormal;
    return hot ? image + kCheckHot : image;
}

int RightsStateImage(bool allAllowed, bool allDenied) {
    return allAllowed ? ckCheckCheckedNormal : allDenied ? ckCheckUncheckedNormal : ckCheckMixedNormal;
}

int RightIconAt(int cellLeft, int x, int count) {
    for (int i = 0; i < count; ++i) {
        const int start = cellLeft + 2 + i * (kRightIconSize + 2);
        if (x > start && x < start + kRightIconSize) return i;
    }
    return -1;
}

}  // namespace kx
