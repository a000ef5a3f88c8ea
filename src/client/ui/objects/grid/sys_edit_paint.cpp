// How the system edit grid paints its rows: group headers as gradients,
// the focused cell filled, grid lines between the value columns, and the
// marks of modified rows and flagged values. No selection of its own.
#include "client/ui/objects/grid/sys_edit_paint.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "client/core/caches/user_record_lists.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/text/colour_utils.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

namespace {

// Parented to the window, which therefore deletes it: a view does not take ownership of its
// delegate. Painting runs in three passes, background, Qt's own text drawing, then lines and
// marks, so the later ones lie on top.
class TSysEditDelegate : public QStyledItemDelegate {
public:
    explicit TSysEditDelegate(TfrmObjects4* window) : QStyledItemDelegate(window), window_(window) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        auto* node = static_cast<PVirtualNode>(index.internalPointer());
        const TSysEditRow* row = window_->SysEditRow(node);
        TVirtualStringTree* grid = window_->vstSysEdit;
        const QPalette& palette = grid->palette();
        // The index's internal pointer is the row's node, the same for each column, so this holds
        // for the whole focused row. Group rows use it as it is; value rows narrow it to the
        // focused column below.
        const bool focused = grid->currentIndex().isValid() &&
                             grid->currentIndex().internalPointer() == index.internalPointer();
        const TSysEditColours colours = SysEditColours(palette);
        const QColor& focusColour = colours.Focus;
        const QColor& gridLine = colours.GridLine;
        const QColor& treeLine = colours.TreeLine;
        QStyleOptionViewItem plain = option;
        // Without these two flags the base class would draw its own selection and focus frame over
        // the background painted here.
        plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->save();
        if (row && row->IsGroup) {
            const TColor from = focused ? LightenColor(FromQColor(focusColour), 10) : FromQColor(colours.Grid);
            const TColor to = focused ? DarkenColor(FromQColor(focusColour), 10) : FromQColor(gridLine);
            GradientFillRect(painter, option.rect, std::max(1, option.rect.height()), from, to, 0);
        } else if (focused && grid->currentIndex().column() == index.column()) {
            // The fill stops one pixel above the bottom edge, where the closing line of the row is
            // drawn afterwards.
            painter->fillRect(option.rect.adjusted(0, 0, 0, -1), focusColour);
            plain.palette.setColor(QPalette::Text, palette.color(QPalette::HighlightedText));
        }
        // Qt's text drawing gets the painter in the state it was handed over, whatever the
        // gradient or fill changed.
        painter->restore();
        QStyledItemDelegate::paint(painter, plain, index);
        painter->save();
        const QRect r = option.rect;
        painter->setPen(row && row->IsGroup ? treeLine : gridLine);
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        if (row && !row->IsGroup) {
            // Each value column draws the line at its own left edge; column 0 needs none.
            if (index.column() >= 1) {
                painter->setPen(gridLine);
                painter->drawLine(r.topLeft(), r.bottomLeft());
            }
            painter->setPen(Qt::NoPen);
            // Inserted rows get the mark too, as the test is only for a state other than
            // unchanged. For a cell whose top left is (0, 20) the triangle has the corners (0,
            // 20), (5, 20) and (0, 25).
            if (index.column() == 0 && row->State != rsUnchanged) {
                painter->setBrush(ToQColor(KartexConf().Color_ModifiedQuickItem));
                painter->drawPolygon(QPolygon({r.topLeft(), r.topLeft() + QPoint(5, 0), r.topLeft() + QPoint(0, 5)}));
            }
            if (index.column() == 1 && row->Property && window_->OpenDatabase) {
                // The result is an index into the database's flags; a negative one means that no
                // flag fits the value, and the corner stays empty.
                const int flag = FindObjPropValueFlag(window_->OpenDatabase->ValueFlags, *row->Property);
                if (flag >= 0) {
                    painter->setBrush(ToQColor(window_->OpenDatabase->ValueFlags[static_cast<size_t>(flag)].Color));
                    painter->drawPolygon(
                        QPolygon({r.topRight(), r.topRight() - QPoint(5, 0), r.topRight() + QPoint(0, 5)}));
                }
            }
        }
        painter->restore();
    }

private:
    TfrmObjects4* window_;
};

}  // namespace

TSysEditColours SysEditColours(const QPalette& palette) {
    // Positional, so the order must follow the fields of TSysEditColours: Grid, GridLine,
    // TreeLine, Focus.
    return {palette.color(QPalette::Base), palette.color(QPalette::Midlight), palette.color(QPalette::Dark),
            palette.color(QPalette::Highlight)};
}

void InstallSysEditPainting(TfrmObjects4& window) {
    window.vstSysEdit->setItemDelegate(new TSysEditDelegate(&window));
    window.vstSysEdit->setSelectionMode(QAbstractItemView::SingleSelection);
}

}  // namespace kx
