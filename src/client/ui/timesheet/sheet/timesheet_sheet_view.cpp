// How the sheet shows its rows: texts, shades, the item's bar at a cell's
// right edge and the separators under rows (a stronger one under a week's
// last day), and the two trees kept in step.
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "client/ui/timesheet/data/timesheet_navigation.h"
#include "client/ui/timesheet/data/timesheet_records.h"
#include "client/ui/timesheet/editors/named_widget.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "common/text/colour_utils.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/planners/sp_drawing.h"
#include "common/ui/planners/sp_resources.h"

namespace kx {

namespace {

// TColor keeps red in its lowest byte: 0xDE is the red 222, 0xDF the green 223 and 0xBD the blue
// 189.
constexpr TColor kSheetLineColor = 0xBDDFDE;  // RGB 222, 223, 189
constexpr TColor kSheetWhite = 0xFFFFFF;
// Olive is (128, 128, 0), so the halves are (128 + 255) / 2 = 191 for red and green and 255 / 2 =
// 127 for blue.
const QColor kSheetWeekLine(191, 191, 127);   // the average of olive and white

// Tells whether the separator belongs under this node, so that a period gets one line however many
// rows it fills. A node directly under the hidden tree root ends its period when it has no
// children or is collapsed; a child does when it is the last one. With two child rows the line is
// under the second while expanded, and under the period's own row once collapsed.
bool LastOfPeriod(PVirtualNode node) {
    const bool root = !node->Parent || !node->Parent->Parent;
    if (root) return node->ChildCount() == 0 || !node->Expanded;
    return node->Index + 1 == node->Parent->ChildCount();
}

// Paints over the standard cell in both trees: cells_ tells the item cells from the header column,
// which gets separators but no bars. The sheet is also the delegate's QObject parent and deletes
// it.
class TSheetCellDelegate : public QStyledItemDelegate {
public:
    TSheetCellDelegate(TTimeSheetSheet* sheet, bool cells) : QStyledItemDelegate(sheet), sheet_(sheet), cells_(cells) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::paint(p, option, index);
        TVirtualStringTree* tree = cells_ ? sheet_->vstSheet : sheet_->vstHSheet;
        // The node comes from the middle of the painted rectangle, not from the index, so the
        // rectangle has to be in the tree's viewport coordinates, as it is when the view paints.
        PVirtualNode node = tree->NodeAt(option.rect.center());
        const TSheetRow* row = TTimeSheetSheet::RowOf(node);
        if (!row || (row->Start == 0 && row->End == 0)) return;
        if (cells_) {
            if (const TTSPlanItem* item = sheet_->CellItem(node, index.column())) PaintBar(*p, option, *item, index);
        }
        if (LastOfPeriod(node)) {
            p->setPen(row->WeekEnd ? kSheetWeekLine : ToQColor(kSheetLineColor));
            const int left = cells_ ? option.rect.left() : option.rect.left() + 14;
            p->drawLine(left, option.rect.bottom(), option.rect.right(), option.rect.bottom());
        }
    }

private:
    void PaintBar(QPainter& p, const QStyleOptionViewItem& option, const TTSPlanItem& item, const QModelIndex& index) const {
        // QRect::right() is the last pixel inside, not one past it. In a cell 100 wide and 20 high
        // at 0,0 it is 99, so the bar takes x 93 to 96 and y 2 to 17.
        const QRect bar(option.rect.right() - 2 - 4, option.rect.top() + 2, 4, option.rect.height() - 4);
        SPFillBar(p, bar, item.BarStyle());
        // Selected cells outside the focused column keep the grey frame, so the highlight marks a
        // single column.
        const bool focused = (option.state & QStyle::State_Selected) && index.column() == sheet_->vstSheet->FocusedColumn();
        p.setPen(focused ? ToQColor(clHighlight) : QColor(Qt::darkGray));
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, hence the
        // smaller one: the frame then stays on the bar's own edge.
        p.drawRect(bar.adjusted(0, 0, -1, -1));
    }
    TTimeSheetSheet* sheet_;
    bool cells_;
};

}  // namespace

// Has to run before BindSynchronisation, which connects the scroll bars and selection models of
// both trees.
void TTimeSheetSheet::CreateTrees() {
    vstHSheet = NamedWidget<TVirtualStringTree>(this, "vstHSheet", true);
    vstHSheet->AddColumn({}, 80);
    vstHSheet->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both trees keep a horizontal bar, needed or not. If only one had it, their viewports would
    // differ in height and the same vertical offset would not fit both at the end of the range.
    vstHSheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    vstHSheet->setRootIsDecorated(false);
    vstHSheet->setItemDelegate(new TSheetCellDelegate(this, false));
    vstHSheet->OnGetCellData = [this](PVirtualNode node, int, int role) { return HeaderData(node, role); };
    vstSheet = NamedWidget<TVirtualStringTree>(this, "vstSheet", true);
    vstSheet->setRootIsDecorated(false);
    vstSheet->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstSheet->setItemDelegate(new TSheetCellDelegate(this, true));
    vstSheet->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Both trees scroll by pixels, so that one offset fits the other.
    for (TVirtualStringTree* tree : {vstHSheet, vstSheet}) tree->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vstSheet->OnGetCellData = [this](PVirtualNode node, int column, int role) { return CellData(node, column, role); };
}

QVariant TTimeSheetSheet::CellData(PVirtualNode node, int column, int role) const {
    const TSheetRow* row = RowOf(node);
    if (!row) return {};
    const TTSPlanItem* item = CellItem(node, column);
    switch (role) {
    case Qt::DisplayRole: return item ? QString::fromStdString(item->Text()) : QString();
    case Qt::ToolTipRole: return item && ItemHint ? ItemHint(*item) : QVariant();
    // The first that applies wins: the item's own colour, then the weekend shade, then the
    // column's tint. On a weekend row a tinted column is mixed with white twice more instead of
    // taking WeekendColor, so the column stays recognisable.
    case Qt::BackgroundRole: {
        if (item && item->Color() != clNone) return ToQColor(item->Color());
        const TColor own = ColumnColor(column);
        if (row->Weekend)
            return ToQColor(own == clNone ? WeekendColor : BlendColors(BlendColors(own, kSheetWhite), kSheetWhite));
        return own == clNone ? QVariant() : QVariant(ToQColor(own));
    }
    default: return {};
    }
}

// A group that gave a colour tints its column: the colour mixed three times
// with white.
TColor TTimeSheetSheet::ColumnColor(int column) const {
    // An index outside the columns or a null resource means no tint. Further down the group only
    // decides whether there is one; the colour that is mixed is the resource's own.
    if (column < 0 || column >= int(columns_.size()) || !columns_[size_t(column)]) return clNone;
    const TTimeSheetGroup* group = GroupOfResource(columns_[size_t(column)]);
    if (!group || group->Color == kTimeSheetNoColor) return clNone;
    TColor color = columns_[size_t(column)]->Color();
    for (int i = 0; i < 3; ++i) color = BlendColors(color, kSheetWhite);
    return color;
}

QVariant TTimeSheetSheet::HeaderData(PVirtualNode node, int role) const {
    const TSheetRow* row = RowOf(node);
    if (!row) return {};
    // Only a period's own row carries the caption. Child rows stay blank, so the period is named
    // once, but they are shaded by their own Weekend flag.
    const bool root = node->Parent == vstHSheet->RootNode() || !node->Parent;
    if (role == Qt::DisplayRole) return root ? QString::fromStdString(SheetRowCaption(*row, rows_.Period)) : QString();
    if (role == Qt::BackgroundRole && row->Weekend) return ToQColor(HeaderWeekendColor);
    return {};
}

// Measures one sample text with a two-digit day in the regional format. It depends on period_ and
// the tree's font, so a change of either calls for a new measurement.
void TTimeSheetSheet::SizeHeaderColumn() {
    const QFontMetrics metrics(vstHSheet->font());
    const std::string sample = FormatDateTime(period_ == spYear ? "MMMM" : "ddd d", EncodeDate(2999, 7, 30),
                                              *RegionalSettings());
    const int width = metrics.horizontalAdvance(QString::fromStdString(sample)) + 3 * vstHSheet->TextMargin + 12;
    vstHSheet->header()->resizeSection(0, width);
    // The frame is added on both sides, so the viewport is exactly as wide as the column: a column
    // of 70 with a frame of 1 gives a widget of 72.
    vstHSheet->setFixedWidth(width + 2 * vstHSheet->frameWidth());
}

// Finds the node at the same place in the other tree by index, for the two levels the sheet has:
// child 1 of root row 3 leads to child 1 of the other tree's root row 3. The result is null for a
// null node or where the other tree has no such row.
PVirtualNode TTimeSheetSheet::Partner(TVirtualStringTree* from, PVirtualNode node, TVirtualStringTree* to) {
    if (!node) return nullptr;
    const bool child = node->Parent && node->Parent != from->RootNode();
    const uint32_t rootIndex = child ? node->Parent->Index : node->Index;
    PVirtualNode root = to->RootNode();
    if (rootIndex >= root->ChildCount()) return nullptr;
    PVirtualNode partner = root->Children[rootIndex].get();
    if (!child) return partner;
    return node->Index < partner->ChildCount() ? partner->Children[node->Index].get() : nullptr;
}

// The handlers here share building_ as a guard against echoes. When the sheet scrolls to 40, the
// header is set to 40, and its own valueChanged returns at the check instead of setting the sheet
// again.
void TTimeSheetSheet::BindSynchronisation() {
    const auto syncScroll = [this](TVirtualStringTree* from, TVirtualStringTree* to) {
        connect(from->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, to](int value) {
            if (building_) return;
            building_ = true;
            to->verticalScrollBar()->setValue(value);
            building_ = false;
        });
    };
    syncScroll(vstSheet, vstHSheet);
    syncScroll(vstHSheet, vstSheet);
    const auto syncExpand = [this](TVirtualStringTree* from, TVirtualStringTree* to, bool focus) {
        const auto follow = [this, from, to, focus](const QModelIndex&, bool expanded) {
            if (building_) return;
            building_ = true;
            // Copies the state of every root row, not just the one that changed, so a difference
            // left from a time when building_ was set is evened out too.
            for (const auto& node : from->RootNode()->Children)
                if (PVirtualNode partner = Partner(from, node.get(), to)) to->SetExpanded(partner, node->Expanded);
            building_ = false;
            if (focus && vstSheet->isEnabled()) vstSheet->setFocus();
            (void)expanded;
        };
        connect(from, &QTreeView::expanded, this, [follow](const QModelIndex& i) { follow(i, true); });
        connect(from, &QTreeView::collapsed, this, [follow](const QModelIndex& i) { follow(i, false); });
    };
    syncExpand(vstSheet, vstHSheet, false);
    syncExpand(vstHSheet, vstSheet, true);
    // Choosing a header row makes its partner the only selected row of the sheet. The guard keeps
    // the sheet's own handlers below quiet through the steps in between. The connection is to the
    // selection model present now; a later setModel would replace that model.
    connect(vstHSheet->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (building_) return;
        PVirtualNode partner = Partner(vstHSheet, vstHSheet->FocusedNode(), vstSheet);
        if (!partner) return;
        building_ = true;
        for (PVirtualNode selected : vstSheet->SelectedNodes()) vstSheet->SetSelected(selected, false);
        vstSheet->SetFocusedNode(partner);
        vstSheet->SetSelected(partner, true);
        building_ = false;
        if (vstSheet->isEnabled()) vstSheet->setFocus();
    });
    connect(vstSheet->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!building_ && OnSelectionChanged) OnSelectionChanged();
    });
    // The current cell can move without a change of selection, and the other way round, so both
    // signals report. One click may raise both, and OnSelectionChanged has to bear being called
    // twice.
    connect(vstSheet->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        if (!building_ && OnSelectionChanged) OnSelectionChanged();
    });
}

}  // namespace kx
