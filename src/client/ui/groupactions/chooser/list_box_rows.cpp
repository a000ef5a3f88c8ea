// The chooser's rows: their records by mode, texts, images, order, the
// header rows drawn as a line with a centred name, and the list's height.
#include <QDateTime>
#include <QPainter>
#include <QStyledItemDelegate>

#include "client/core/records/record_keys.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/groupactions/chooser/list_box.h"
#include "client/ui/groupactions/chooser_geometry.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Image 49 comes from the caller's list, except for a property of kind -1, which takes it from the
// action images. Image 44 is taken from the action images.
constexpr int kLbKeyedImage = 49, kLbKeylessState = 44;
constexpr int kLbRowRole = Qt::UserRole + 7;  // true for a header row

// A header row: twenty blanks, then a line across its middle with the name
// centred on it in the pen's colour.
class TLbHeaderDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The base class draws the background and selection first, with the row's blanks as text,
        // so the lines and the name come on top.
        QStyledItemDelegate::paint(painter, option, index);
        if (!index.data(kLbRowRole).toBool()) return;
        const QString name = index.data(Qt::UserRole + 8).toString();
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        const QRect r = option.rect;
        const int y = r.center().y();
        // The 8 extra pixels leave a gap of 4 on each side of the name. In a cell 200 wide
        // starting at 0, a name of 52 gives w = 60, so the lines run from 2 to 69 and from 129 to
        // 197.
        const int w = option.fontMetrics.horizontalAdvance(name) + 8;
        painter->drawLine(r.left() + 2, y, r.center().x() - w / 2, y);
        painter->drawLine(r.center().x() + w / 2, y, r.right() - 2, y);
        painter->drawText(r, Qt::AlignCenter, name);
        painter->restore();
    }
};

}  // namespace

// Null for a node without a record. The pointer holds until that row is erased or the list
// cleared, since a std::map does not move its elements when others are added.
TListBoxRow* TListBox::Row(PVirtualNode node) {
    auto it = rows_.find(node);
    return it == rows_.end() ? nullptr : &it->second;
}

const TListBoxRow* TListBox::Row(PVirtualNode node) const {
    auto it = rows_.find(node);
    return it == rows_.end() ? nullptr : &it->second;
}

// Mode decides which of a row's three records counts; key, state and name must all follow the same
// choice.
TRPL_KEY TListBox::RowKey(const TListBoxRow& row) const {
    return Mode == lbmObjects ? row.Object.Key : Mode == lbmRelations ? row.Relation.Key : row.Property.Key;
}

int16_t TListBox::RowState(const TListBoxRow& row) const {
    return Mode == lbmObjects ? row.Object.StateFlag
                              : Mode == lbmRelations ? row.Relation.StateFlag : row.Property.StateFlag;
}

const std::string& TListBox::RowName(const TListBoxRow& row) const {
    return Mode == lbmObjects ? row.Object.Name : Mode == lbmRelations ? row.Relation.Name : row.Property.Name;
}

std::string TListBox::RowText(const TListBoxRow& row) const {
    if (RowState(row) == kListBoxHeaderState) return std::string(20, ' ');
    // The trim drops the joining blank when one part is empty: class "Car" and name "Fleet 7" give
    // "Car Fleet 7", an empty class gives "Fleet 7".
    if (Mode == lbmObjects) return TrimWhiteSpace(row.Object.ClassName + " " + row.Object.Name);
    return RowName(row);
}

PVirtualNode TListBox::AddNode(TListBoxRow row) {
    // The delegate is installed with the first row, and later rows find it in place. Its parent is
    // the tree, which deletes it.
    if (!vstList->itemDelegate() || !dynamic_cast<TLbHeaderDelegate*>(vstList->itemDelegate()))
        vstList->setItemDelegate(new TLbHeaderDelegate(vstList));
    PVirtualNode node = vstList->AddChild(vstList->RootNode());
    rows_[node] = std::move(row);
    return node;
}

TListBoxRow& TListBox::AddRow() { return *Row(AddNode({})); }

void TListBox::AddHeaderRow(const std::string& text) {
    TListBoxRow& row = AddRow();
    // All three records get the name and the header state, so the row reads as a header in
    // whichever mode the list is.
    row.Object.Name = row.Relation.Name = row.Property.Name = text;
    row.Object.StateFlag = row.Relation.StateFlag = row.Property.StateFlag = kListBoxHeaderState;
}

// Each call needs a later EndFill to close the update bracket. Without clear, the present rows
// stay and new ones are added to them.
void TListBox::BeginFill(bool clear) {
    vstList->BeginUpdate();
    if (clear) {
        vstList->Clear();
        rows_.clear();
        // The extra row's node went with the others, so the pointer to it must not outlive them.
        extra_ = nullptr;
    }
}

void TListBox::EndFill() {
    // Sorted while updates are still held back, so the rows are not shown in their unsorted order.
    SortRows();
    vstList->EndUpdate();
    vstList->viewport()->update();
}

// Serves the tree and the header delegate, which asks for the header flag and the name under two
// roles of its own. A node not yet in the map yields an empty value.
QVariant TListBox::CellData(PVirtualNode node, int role) const {
    const TListBoxRow* row = Row(node);
    if (!row) return {};
    const bool header = RowState(*row) == kListBoxHeaderState;
    if (role == Qt::DisplayRole) return QString::fromStdString(RowText(*row));
    if (role == kLbRowRole) return header;
    if (role == Qt::UserRole + 8) return QString::fromStdString(RowName(*row));
    if (role != Qt::DecorationRole || header) return {};
    const bool keyless = IsEmptyKey(RowKey(*row));
    const TImageList& state = frmDM().ilActions;
    switch (Mode) {
    case lbmObjects:
        // An index below -1 points into the action images by its positive value: -5 shows action
        // image 5. From -1 upwards the index goes to the caller's list.
        if (row->Object.ImageIndex < -1) return state.Image(-row->Object.ImageIndex);
        return images_ ? images_(row->Object.ImageIndex) : QIcon();
    case lbmRelations:
        if (keyless) return state.Image(kLbKeylessState);
        return images_ ? images_(kLbKeyedImage) : QIcon();
    default:
        if (row->Property.Kind == -1) return state.Image(kLbKeyedImage);
        // For a property with a key, its kind serves as the image index.
        return images_ ? images_(keyless ? kLbKeyedImage : row->Property.Kind) : QIcon();
    }
}

bool TListBox::RowLess(PVirtualNode a, PVirtualNode b) const {
    const TListBoxRow* x = Row(a);
    const TListBoxRow* y = Row(b);
    if (!x || !y) return false;
    // Rows of no stored record (the extra, any-target and no-target rows)
    // stand first, then the others by name.
    const auto first = [&](const TListBoxRow& r) {
        // An object goes first only if both parts of its key are unset: DbID 0 with ID 0 does,
        // DbID 1 with ID 0 is sorted by name.
        return Mode == lbmObjects ? r.Object.Key.DbID < 1 && r.Object.Key.ID <= 0 : IsEmptyKey(RowKey(r));
    };
    if (first(*x) != first(*y)) return first(*x);
    // Two such rows count as equal whatever their texts, which keeps the comparison consistent in
    // both directions.
    if (first(*x)) return false;
    return LowerCaseUser(RowText(*x)) < LowerCaseUser(RowText(*y));
}

void TListBox::SortRows() {
    // Header rows keep their place between the rows they part.
    bool headers = false;
    for (const auto& [node, row] : rows_) headers = headers || RowState(row) == kListBoxHeaderState;
    // A single header leaves the whole list in the order it was filled, not just the rows next to
    // it.
    if (headers) return;
    vstList->SortChildren(nullptr, [this](PVirtualNode a, PVirtualNode b) { return RowLess(a, b); });
}

int TListBox::RowHeight() const {
    const int font = vstList->fontMetrics().height() + 4;
    // The tallest need wins: a font height of 15 gives 19, icons of 16 give 18, so the row is 19
    // high.
    return std::max({font, 18, vstList->iconSize().height() + 2});
}

int TListBox::ListHeight() const {
    bool children = false;
    // Walks the top-level nodes only; one with children makes the list take its full eight rows.
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n))
        children = children || n->ChildCount() > 0;
    return ChooserListHeight(static_cast<int>(rows_.size()), children, RowHeight(), 2 * vstList->frameWidth());
}

void TListBox::FocusRow(PVirtualNode node) {
    vstList->clearSelection();
    vstList->SetFocusedNode(node);
    if (node) {
        vstList->SetSelected(node, true);
        vstList->scrollTo(vstList->currentIndex());
    }
}

// Typed letters add up to a prefix while each follows the last within 1000 ms; a longer pause
// starts a new one. Modes other than properties do no search, and true is returned either way.
bool TListBox::IncrementalSearch(const QString& text) {
    if (Mode != lbmProperties) return true;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (now - searchStamp_ > 1000) search_.clear();
    searchStamp_ = now;
    search_ += text;
    const std::string typed = search_.toStdString();
    // The first row whose name starts with the typed text gets the focus, with case respected:
    // "Pri" finds "Price", not "price". A name shorter than the text cannot match, and without a
    // match the focus stays.
    for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNextSibling(n))
        if (const TListBoxRow* row = Row(n); row && RowName(*row).compare(0, typed.size(), typed) == 0) {
            FocusRow(n);
            break;
        }
    return true;
}

}  // namespace kx
