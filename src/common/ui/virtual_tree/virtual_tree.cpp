/*
 * Implements a tree widget whose nodes own their children, shown through a private item model over
 * QTreeView. Changes to the node structure go through the model, so the view hears of them in the
 * order Qt requires, while the tree class keeps the node count, the focus rules and the edit in
 * progress. Painting and input come back as calls to data, flags and setData, which consult the
 * optional On... handlers. Code that removes nodes must first end an edit that runs inside them.
 */
#include "common/ui/virtual_tree/virtual_tree.h"

#include <QAbstractItemModel>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QSignalBlocker>

#include <algorithm>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kx {

// The model shows the node tree to the view: an index's internal pointer is
// its node, its row the node's index within the parent.
class TVTModel : public QAbstractItemModel {
public:
    explicit TVTModel(TVirtualStringTree* tree) : tree_(tree) {}

    // Held by value and not shown itself: an invalid index stands for it, and the top-level nodes
    // are its children.
    TVirtualNode root;

    PVirtualNode NodeOf(const QModelIndex& index) const {
        // The cast is needed because this method is const while callers get a node they may
        // change.
        return index.isValid() ? static_cast<PVirtualNode>(index.internalPointer()) : const_cast<TVirtualNode*>(&root);
    }
    QModelIndex IndexOf(PVirtualNode node, int column) const {
        // The root maps to an invalid index, as Qt expects for the top level. Column -1, used
        // while the tree has no columns, maps to column 0.
        if (!node || node == &root) return {};
        return createIndex(static_cast<int>(node->Index), column < 0 ? 0 : column, node);
    }
    void Insert(PVirtualNode parent, std::unique_ptr<TVirtualNode> node) {
        // New nodes go to the end, so the old child count is the new row. Index must stay equal to
        // the position in Children, since IndexOf and the sibling steps rely on it.
        const int row = static_cast<int>(parent->ChildCount());
        beginInsertRows(IndexOf(parent, 0), row, row);
        node->Parent = parent;
        node->Index = static_cast<uint32_t>(row);
        parent->Children.push_back(std::move(node));
        endInsertRows();
    }
    // Takes the node out of its parent; later siblings move up one row.
    std::unique_ptr<TVirtualNode> Take(PVirtualNode node) {
        PVirtualNode parent = node->Parent;
        const int row = static_cast<int>(node->Index);
        beginRemoveRows(IndexOf(parent, 0), row, row);
        std::unique_ptr<TVirtualNode> owned = std::move(parent->Children[static_cast<size_t>(row)]);
        parent->Children.erase(parent->Children.begin() + row);
        // Renumbered before endRemoveRows, because the view may ask for indexes of the remaining
        // rows as soon as that is signalled.
        for (size_t i = static_cast<size_t>(row); i < parent->Children.size(); ++i)
            parent->Children[i]->Index = static_cast<uint32_t>(i);
        owned->Parent = nullptr;
        endRemoveRows();
        // The caller now owns the node with its whole subtree; pointers to these nodes stay valid
        // until it drops them.
        return owned;
    }
    // Reorders the children in one layout change: the view keeps its focus,
    // selection and expanded rows, and nothing is taken out and put back.
    void SortChildren(PVirtualNode parent, const std::function<bool(PVirtualNode, PVirtualNode)>& less) {
        auto& children = parent->Children;
        if (children.size() < 2) return;
        // Positions are sorted rather than the nodes, so less sees the children still in place.
        // Children C, A, B give the order 1, 2, 0: the new first row is the old row 1.
        std::vector<size_t> order(children.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return less(children[a].get(), children[b].get()); });
        bool same = true;
        for (size_t i = 0; i < order.size() && same; ++i) same = order[i] == i;
        // An order that is already right causes no signal and no new layout.
        if (same) return;
        QList<QPersistentModelIndex> parents;
        // For top-level nodes the list stays empty, which tells Qt that the whole layout may
        // change.
        if (parent != &root) parents << QPersistentModelIndex(IndexOf(parent, 0));
        emit layoutAboutToBeChanged(parents, QAbstractItemModel::VerticalSortHint);
        std::vector<std::unique_ptr<TVirtualNode>> sorted;
        sorted.reserve(children.size());
        for (size_t i : order) sorted.push_back(std::move(children[i]));
        children = std::move(sorted);
        for (size_t i = 0; i < children.size(); ++i) children[i]->Index = static_cast<uint32_t>(i);
        QModelIndexList from, to;
        // The persistent indexes still hold the old rows, but their pointers lead to nodes already
        // renumbered, which gives the new rows. Deeper nodes keep their row within their own
        // parent and are passed over.
        for (const QModelIndex& index : persistentIndexList()) {
            PVirtualNode node = NodeOf(index);
            if (!index.isValid() || node->Parent != parent) continue;
            from << index;
            to << createIndex(static_cast<int>(node->Index), index.column(), node);
        }
        changePersistentIndexList(from, to);
        emit layoutChanged(parents, QAbstractItemModel::VerticalSortHint);
    }
    void Reset() {
        beginResetModel();
        root.Children.clear();
        endResetModel();
    }
    // Without columns the model already shows one; the first only names it.
    void AddColumn(const std::string& caption, int width) {
        // columnCount reads the tree's column list, so the list has to grow between the begin and
        // end calls. From no column to one the count stays 1, and an insertion must not be
        // announced.
        const int n = tree_->ColumnCount();
        if (n > 0) beginInsertColumns({}, n, n);
        tree_->columns_.emplace_back(caption, width);
        if (n > 0) endInsertColumns();
        emit headerDataChanged(Qt::Horizontal, n, n);
    }
    void ClearColumns() {
        const int n = tree_->ColumnCount();
        // With three columns, columns 1 and 2 are announced as removed; column 0 remains as the
        // one the model shows without columns.
        if (n > 1) beginRemoveColumns({}, 1, n - 1);
        tree_->columns_.clear();
        if (n > 1) endRemoveColumns();
        emit headerDataChanged(Qt::Horizontal, 0, 0);
    }
    void HeaderChanged(int n) { emit headerDataChanged(Qt::Horizontal, n, n); }
    void RowChanged(PVirtualNode node) {
        const QModelIndex first = IndexOf(node, 0);
        emit dataChanged(first, first.siblingAtColumn(columnCount({}) - 1));
    }
    void CellChanged(PVirtualNode node, int column) {
        const QModelIndex index = IndexOf(node, column);
        emit dataChanged(index, index);
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        PVirtualNode p = NodeOf(parent);
        if (row < 0 || row >= static_cast<int>(p->ChildCount())) return {};
        return createIndex(row, column, p->Children[static_cast<size_t>(row)].get());
    }
    QModelIndex parent(const QModelIndex& child) const override {
        if (!child.isValid()) return {};
        // A top-level node has the root as its parent, for which IndexOf returns the invalid
        // index.
        return IndexOf(NodeOf(child)->Parent, 0);
    }
    int rowCount(const QModelIndex& parent) const override {
        // By Qt's convention children hang on column 0; other columns report none.
        if (parent.column() > 0) return 0;
        return static_cast<int>(NodeOf(parent)->ChildCount());
    }
    int columnCount(const QModelIndex&) const override { return std::max(1, tree_->ColumnCount()); }
    bool hasChildren(const QModelIndex& parent) const override {
        if (parent.column() > 0) return false;
        PVirtualNode node = NodeOf(parent);
        if (node->ChildCount() > 0) return true;
        // Lets a node without children yet show an expand button, so that they can be added later.
        // The handler is not asked about the root.
        return parent.isValid() && tree_->OnHasChildren && tree_->OnHasChildren(node);
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        PVirtualNode node = NodeOf(index);
        // Handlers get -1 as the column while the tree has no columns, the same value EditNode
        // gets from a double click.
        const int column = tree_->ColumnCount() ? index.column() : -1;
        if (role == Qt::DisplayRole) {
            std::string text = tree_->Text(node, column);
            // Grids that compute their texts give them here; they win over a text an edit stored.
            if (tree_->OnGetCellData)
                if (QVariant value = tree_->OnGetCellData(node, column, role); value.isValid())
                    text = value.toString().toStdString();
            // The static text follows the cell's own text after a space: "Total" and "3" show as
            // "Total 3". With an empty cell text it stands alone.
            if (tree_->OnGetStaticText)
                if (const std::string extra = tree_->OnGetStaticText(node, column); !extra.empty())
                    text += text.empty() ? extra : " " + extra;
            return QString::fromStdString(text);
        }
        // Fonts, colours and other roles come from the handler first. The check state is kept out
        // because it belongs to the node.
        if (tree_->OnGetCellData && role != Qt::CheckStateRole && role != Qt::EditRole)
            if (QVariant value = tree_->OnGetCellData(node, column, role); value.isValid()) return value;
        // A width of -1 leaves the width open; a NodeHeight of 0 means the default height.
        if (role == Qt::SizeHintRole && node->NodeHeight > 0) return QSize(-1, node->NodeHeight);
        if (role == Qt::CheckStateRole && HasCheckBox(index)) {
            // The pressed states look the same as the normal ones.
            switch (node->CheckState) {
            case csCheckedNormal:
            case csCheckedPressed: return Qt::Checked;
            case csMixedNormal:
            case csMixedPressed: return Qt::PartiallyChecked;
            default: return Qt::Unchecked;
            }
        }
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (!index.isValid() || role != Qt::CheckStateRole) return false;
        const auto state = static_cast<Qt::CheckState>(value.toInt());
        PVirtualNode node = NodeOf(index);
        // This is the user's way of changing a check box, so OnChecked follows here; a direct call
        // of SetCheckState does not raise it.
        tree_->SetCheckState(node, state == Qt::Checked ? csCheckedNormal
                                   : state == Qt::PartiallyChecked ? csMixedNormal
                                                                   : csUncheckedNormal);
        if (tree_->OnChecked) tree_->OnChecked(tree_, node);
        return true;
    }
    bool HasCheckBox(const QModelIndex& index) const {
        PVirtualNode node = NodeOf(index);
        // Either the whole tree or the single node can ask for a check box; OnHasCheckBox can then
        // still refuse it.
        return (tree_->CheckSupport || node->CheckType != 0) && index.column() == 0 &&
               (!tree_->OnHasCheckBox || tree_->OnHasCheckBox(node));
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        // ItemIsEditable is not set: editing runs through EditNode and its link, not through Qt's
        // delegates.
        Qt::ItemFlags f = Qt::ItemIsSelectable;
        if (!NodeOf(index)->Disabled) f |= Qt::ItemIsEnabled;
        if (HasCheckBox(index)) f |= Qt::ItemIsUserCheckable;
        if (tree_->OnCreateDragData) f |= Qt::ItemIsDragEnabled;
        return f;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        if (section < 0 || section >= tree_->ColumnCount()) return {};
        return QString::fromStdString(tree_->columns_[static_cast<size_t>(section)].first);
    }

private:
    TVirtualStringTree* tree_;
};

// ---- header --------------------------------------------------------------

TVTHeader::TVTHeader(TVirtualStringTree* tree) : QHeaderView(Qt::Horizontal, tree), tree_(tree) {
    // Needed for the base class to treat the sections as pressable and show them so.
    setSectionsClickable(true);
    // Without columns the one column is the tree's whole width (AddColumn ends that).
    setStretchLastSection(true);
}

bool TVTHeader::DrawByEvents(QPainter* painter, const QRect& rect, int column) const {
    // Both numbers can be -1, the column for the area behind the last section and downIndex_ when
    // nothing is pressed; the test for column >= 0 keeps that area from being drawn as pressed.
    THeaderPaintInfo info{painter, column, rect, column >= 0 && column == downIndex_};
    THeaderPaintElements elements = 0;
    auto* self = const_cast<TVTHeader*>(this);
    if (OnHeaderDrawQueryElements) OnHeaderDrawQueryElements(self, info, elements);
    // The query handler has to ask for hpeBackground to take over the drawing. False sends the
    // caller to its own default painting.
    if (!(elements & hpeBackground) || !OnAdvancedHeaderDraw) return false;
    OnAdvancedHeaderDraw(self, info, elements);
    return true;
}

void TVTHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!DrawByEvents(painter, rect, logicalIndex)) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // The handler has drawn the background, so the caption is added here on top, 4 pixels in from
    // both sides.
    painter->save();
    painter->setPen(palette().color(QPalette::ButtonText));
    const QRect textRect = rect.adjusted(4, 0, -4, 0);
    painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                      model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString());
    painter->restore();
}

void TVTHeader::paintEvent(QPaintEvent* e) {
    QHeaderView::paintEvent(e);
    // The right edge of the last section in viewport coordinates: sections of 300 in total
    // scrolled by 50 end at 250. What lies to the right of it is not painted per section and is
    // filled below.
    const int end = length() - offset();
    if (end >= viewport()->width()) return;
    QPainter painter(viewport());
    const QRect rest(end, 0, viewport()->width() - end, viewport()->height());
    if (!DrawByEvents(&painter, rest, -1)) painter.fillRect(rest, palette().button());
}

void TVTHeader::mousePressEvent(QMouseEvent* e) {
    // Set before the repaint so that DrawByEvents can report the section as pressed; a press
    // beyond the sections gives -1.
    if (e->button() == Qt::LeftButton) downIndex_ = logicalIndexAt(e->position().toPoint());
    QHeaderView::mousePressEvent(e);
    viewport()->update();
}

void TVTHeader::mouseReleaseEvent(QMouseEvent* e) {
    // Cleared whichever button is released, and the repaint then shows the section as up again.
    downIndex_ = -1;
    QHeaderView::mouseReleaseEvent(e);
    viewport()->update();
}

// ---- tree ----------------------------------------------------------------

TVirtualStringTree::TVirtualStringTree(QWidget* parent)
    : QTreeView(parent), model_(new TVTModel(this)), header_(new TVTHeader(this)) {
    setHeader(header_);
    setModel(model_);
    // Qt's own triggers are off, so that F2 and the double click can start an EditNode edit
    // instead.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Spares the view from measuring each row; SetNodeHeight gives this up when a row gets its own
    // height.
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    header_->setVisible(false);
    // Keeps the node's flag in step when the user opens or closes a branch in the view, since
    // IsVisible reads the flag and not the view.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& i) { NodeOf(i)->Expanded = true; });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& i) { NodeOf(i)->Expanded = false; });
}

TVirtualStringTree::~TVirtualStringTree() {
    // A link still set must not reach back into a tree half destroyed.
    auto link = std::move(editLink_);
    // With link and node cleared, a resize or scroll during the teardown finds nothing to place in
    // PlaceEditor.
    editNode_ = nullptr;
    // The model has no QObject parent, so it is deleted here, after the view has let go of it.
    setModel(nullptr);
    delete model_;
}

PVirtualNode TVirtualStringTree::RootNode() const { return &model_->root; }
PVirtualNode TVirtualStringTree::NodeOf(const QModelIndex& index) const { return model_->NodeOf(index); }
QModelIndex TVirtualStringTree::IndexOf(PVirtualNode node, int column) const { return model_->IndexOf(node, column); }

std::vector<PVirtualNode> TVirtualStringTree::SelectedNodes() const {
    std::vector<PVirtualNode> nodes;
    if (!selectionModel()) return nodes;
    // Walks the whole tree, so the result is in tree order and can include nodes in collapsed
    // branches. Testing column 0 is enough because SetSelected selects whole rows.
    for (PVirtualNode n = GetFirst(); n; n = GetNext(n))
        if (selectionModel()->isSelected(IndexOf(n, 0))) nodes.push_back(n);
    return nodes;
}

bool TVirtualStringTree::Selected(PVirtualNode node) const {
    return node && selectionModel() && selectionModel()->isSelected(IndexOf(node, 0));
}

void TVirtualStringTree::SetSelected(PVirtualNode node, bool selected) {
    if (!node || !selectionModel()) return;
    // Adds the row to the selection or takes it out; other selected rows stay as they are.
    selectionModel()->select(IndexOf(node, 0), (selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                                   QItemSelectionModel::Rows);
}

PVirtualNode TVirtualStringTree::AddChild(PVirtualNode parent, const std::string& text) {
    // A null parent means the top level.
    if (!parent) parent = RootNode();
    auto node = std::make_unique<TVirtualNode>();
    if (!text.empty()) node->Texts.push_back(text);
    // Taken before the ownership moves into the model. The returned pointer belongs to the tree
    // and holds until the node is deleted or the tree cleared.
    PVirtualNode result = node.get();
    model_->Insert(parent, std::move(node));
    ++totalCount_;
    return result;
}

namespace {

uint32_t SubtreeCount(const TVirtualNode& node) {
    // Counts the node itself as well, so a node with two leaf children gives 3.
    uint32_t count = 1;
    for (const auto& child : node.Children) count += SubtreeCount(*child);
    return count;
}

}  // namespace

void TVirtualStringTree::DeleteNode(PVirtualNode node) {
    if (!node || node == RootNode()) return;
    if (editNode_) {
        // Climbs from the edited node to see whether it is the deleted one or lies below it. The
        // edit is cancelled while the nodes still exist, so that neither the link nor editNode_ is
        // left with a dead pointer.
        for (PVirtualNode n = editNode_; n; n = n->Parent)
            if (n == node) {
                CancelEditNode();
                break;
            }
    }
    // The subtree is freed at the end of this method, after the view has been told of the removal
    // and the nodes have been counted.
    std::unique_ptr<TVirtualNode> owned = model_->Take(node);
    totalCount_ -= SubtreeCount(*owned);
}

void TVirtualStringTree::MoveTo(PVirtualNode node, PVirtualNode parent) {
    if (!parent) parent = RootNode();
    if (!node || node == RootNode() || node == parent) return;
    // The view forgets a hidden row when it is removed, so the hidden state is applied again at
    // the new place. The node goes behind the new parent's last child, its pointer stays valid and
    // the total count does not change.
    const bool visible = node->Visible;
    std::unique_ptr<TVirtualNode> owned = model_->Take(node);
    model_->Insert(parent, std::move(owned));
    if (!visible) SetVisible(node, false);
}

void TVirtualStringTree::SortChildren(PVirtualNode parent, const std::function<bool(PVirtualNode, PVirtualNode)>& less) {
    // less must be a strict ordering (false for equal nodes); equal nodes keep their order. A null
    // parent sorts the top level.
    model_->SortChildren(parent ? parent : RootNode(), less);
}

void TVirtualStringTree::Clear() {
    // Comes before the reset, since the link may still refer to its node while it cancels.
    CancelEditNode();
    model_->Reset();
    totalCount_ = 0;
}

PVirtualNode TVirtualStringTree::GetFirst() const { return GetFirstChild(nullptr); }

PVirtualNode TVirtualStringTree::GetFirstChild(PVirtualNode node) const {
    if (!node) node = RootNode();
    return node->Children.empty() ? nullptr : node->Children.front().get();
}

PVirtualNode TVirtualStringTree::GetNextSibling(PVirtualNode node) const {
    // The root has no parent and so no siblings.
    if (!node || !node->Parent) return nullptr;
    const auto& siblings = node->Parent->Children;
    return node->Index + 1 < siblings.size() ? siblings[node->Index + 1].get() : nullptr;
}

PVirtualNode TVirtualStringTree::GetPreviousSibling(PVirtualNode node) const {
    if (!node || !node->Parent || node->Index == 0) return nullptr;
    return node->Parent->Children[node->Index - 1].get();
}

PVirtualNode TVirtualStringTree::GetNext(PVirtualNode node) const {
    if (!node) return nullptr;
    // Goes through the tree parent first: to the first child, else to the next sibling of the node
    // or of its nearest ancestor that has one. With A holding B, and C after A, B is followed by
    // C. Collapsed and hidden nodes are included.
    if (!node->Children.empty()) return node->Children.front().get();
    for (PVirtualNode n = node; n && n != RootNode(); n = n->Parent) {
        if (PVirtualNode next = GetNextSibling(n)) return next;
    }
    return nullptr;
}

bool TVirtualStringTree::IsVisible(PVirtualNode node) const {
    if (!node || !node->Visible) return false;
    // Each ancestor below the root must be shown and expanded; the node's own Expanded does not
    // matter. Scrolling plays no part, so a visible node can lie outside the viewport.
    for (PVirtualNode p = node->Parent; p && p != RootNode(); p = p->Parent) {
        if (!p->Visible || !p->Expanded) return false;
    }
    return true;
}

PVirtualNode TVirtualStringTree::GetNextVisible(PVirtualNode node) const {
    for (PVirtualNode n = GetNext(node); n; n = GetNext(n)) {
        if (IsVisible(n)) return n;
    }
    return nullptr;
}

PVirtualNode TVirtualStringTree::GetPreviousVisible(PVirtualNode node) const {
    PVirtualNode previous = nullptr;
    // Walks from the start and remembers the last visible node before the given one, so the cost
    // grows with the position. Null comes back for the first visible node; a null argument gives
    // the last visible node of the tree.
    for (PVirtualNode n = GetFirst(); n && n != node; n = GetNext(n)) {
        if (IsVisible(n)) previous = n;
    }
    return previous;
}

void TVirtualStringTree::SetCheckState(PVirtualNode node, TCheckState state) {
    if (node->CheckState == state) return;
    node->CheckState = state;
    // Between BeginUpdate and EndUpdate the signal is left out, as EndUpdate repaints the viewport
    // anyway.
    if (CheckSupport && updateCount_ == 0) model_->CellChanged(node, 0);
}

void TVirtualStringTree::SetExpanded(PVirtualNode node, bool expanded) {
    node->Expanded = expanded;
    // The view is asked to expand when there are children or the handler promises some; otherwise
    // the flag alone is set.
    if (!node->Children.empty() || (OnHasChildren && OnHasChildren(node))) setExpanded(IndexOf(node, 0), expanded);
}

void TVirtualStringTree::SetDisabled(PVirtualNode node, bool disabled) {
    if (node->Disabled == disabled) return;
    node->Disabled = disabled;
    // Covers the whole row; without columns this is column 0, the one the model still shows.
    const int last = std::max(1, ColumnCount()) - 1;
    if (updateCount_ == 0) emit model_->dataChanged(IndexOf(node, 0), IndexOf(node, last));
}

void TVirtualStringTree::SetVisible(PVirtualNode node, bool visible) {
    node->Visible = visible;
    // The view hides rows by position under a parent, so the node must already be in the tree with
    // its Index right.
    setRowHidden(static_cast<int>(node->Index), IndexOf(node->Parent, 0), !visible);
}

std::string TVirtualStringTree::Text(PVirtualNode node, int column) const {
    const size_t c = column < 0 ? 0 : static_cast<size_t>(column);
    // Column -1 reads the first text, and a text that was not set reads as empty.
    return node && c < node->Texts.size() ? node->Texts[c] : std::string();
}

void TVirtualStringTree::SetText(PVirtualNode node, int column, const std::string& text) {
    const size_t c = column < 0 ? 0 : static_cast<size_t>(column);
    // Setting column 2 of a node with one text makes three, with the middle one empty.
    if (node->Texts.size() <= c) node->Texts.resize(c + 1);
    node->Texts[c] = text;
    model_->CellChanged(node, column);
    // Raised for texts set by code as well as by an editor, after the text is stored, so the
    // handler can read it back.
    if (OnNewText) OnNewText(this, node, column, text);
}

void TVirtualStringTree::AddColumn(const std::string& caption, int width) {
    // The model comes first, because the header needs the section before it can be resized.
    model_->AddColumn(caption, width);
    // With the first real column the stretching ends, as it would override the given width.
    if (ColumnCount() == 1) header_->setStretchLastSection(false);
    header_->resizeSection(ColumnCount() - 1, width);
    header_->setVisible(true);
}

void TVirtualStringTree::SetColumnCaption(int column, const std::string& caption) {
    if (column < 0 || column >= ColumnCount()) return;
    columns_[static_cast<size_t>(column)].first = caption;
    model_->HeaderChanged(column);
}

void TVirtualStringTree::ClearColumns() {
    model_->ClearColumns();
    // Back to the state of the constructor: one unnamed column across the whole width and no
    // header.
    header_->setStretchLastSection(true);
    header_->setVisible(false);
}

// Column -1 of a tree without columns gives the width of the one section shown.
int TVirtualStringTree::ColumnWidth(int column) const { return header_->sectionSize(std::max(column, 0)); }

PVirtualNode TVirtualStringTree::FocusedNode() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? NodeOf(i) : nullptr;
}

int TVirtualStringTree::FocusedColumn() const {
    // -1 tells handlers and editors that there are no columns; with columns but no focus the
    // answer is 0.
    if (!ColumnCount()) return -1;
    return currentIndex().isValid() ? currentIndex().column() : 0;
}

void TVirtualStringTree::SetFocusedNode(PVirtualNode node) {
    // Keeps the focused column, and null takes the focus away. Focus set from code does not ask
    // OnFocusChanging; the mouse, the cursor keys and the keyboard search do.
    setCurrentIndex(node ? IndexOf(node, std::max(FocusedColumn(), 0)) : QModelIndex());
}

void TVirtualStringTree::SetFocusedColumn(int column) {
    // Without a focused node there is nothing to move, and the call does nothing.
    if (PVirtualNode node = FocusedNode()) setCurrentIndex(IndexOf(node, column));
}

QRect TVirtualStringTree::CellRect(PVirtualNode node, int column) const { return visualRect(IndexOf(node, column)); }

PVirtualNode TVirtualStringTree::NodeAt(QPoint viewportPoint) const {
    const QModelIndex i = indexAt(viewportPoint);
    return i.isValid() ? NodeOf(i) : nullptr;
}

void TVirtualStringTree::BeginUpdate() {
    // Calls may nest: the outermost pair alone switches the painting off and on.
    if (updateCount_++ == 0) setUpdatesEnabled(false);
}

void TVirtualStringTree::EndUpdate() {
    // An EndUpdate without its BeginUpdate is ignored, so the counter cannot fall below zero.
    if (updateCount_ > 0 && --updateCount_ == 0) {
        setUpdatesEnabled(true);
        viewport()->update();
    }
}

void TVirtualStringTree::SetNodeHeight(PVirtualNode node, int height) {
    if (!node || node == RootNode()) return;
    // 0 or less returns the row to the default height, as data then gives no size of its own.
    node->NodeHeight = std::max(0, height);
    // Rows of their own heights: the view asks each row.
    setUniformRowHeights(false);
    // Makes the view ask for the row's size again.
    model_->RowChanged(node);
}

void TVirtualStringTree::SetMultiLine(PVirtualNode node, bool multiLine) {
    if (!node || node == RootNode()) return;
    node->MultiLine = multiLine;
    // Word wrap belongs to the whole view, so it stays on when one node gives up its lines.
    if (multiLine) setWordWrap(true);
    model_->RowChanged(node);
}

// ---- editing -------------------------------------------------------------

bool TVirtualStringTree::EditNode(PVirtualNode node, int column) {
    // One edit at a time: a running one has to be ended or cancelled first.
    if (!node || IsEditing() || !OnCreateEditor) return false;
    std::shared_ptr<IVTEditLink> link;
    OnCreateEditor(this, node, column, link);
    if (!link || !link->PrepareEdit(this, node, column)) return false;
    // Stored before the editor is placed, because PlaceEditor works from these three fields.
    editLink_ = link;
    editNode_ = node;
    editColumn_ = column;
    // Scrolled into view first, so that the bounds given to the link are those of the cell's final
    // place.
    scrollTo(IndexOf(node, column));
    PlaceEditor();
    // A link that cannot start is dropped, so IsEditing does not report an edit that never began.
    if (!link->BeginEdit()) {
        editLink_.reset();
        editNode_ = nullptr;
        return false;
    }
    return true;
}

bool TVirtualStringTree::EndEditNode() {
    if (!editLink_) return false;
    auto link = editLink_;  // the link may end the edit again from inside
    // A link may refuse, for instance over an invalid input; the edit then goes on and the caller
    // gets false.
    if (!link->EndEdit()) return false;
    // By now the link may have ended the edit or a new one may have begun; the fields are cleared
    // if they still hold this link.
    if (editLink_ == link) {
        editLink_.reset();
        editNode_ = nullptr;
    }
    return true;
}

bool TVirtualStringTree::CancelEditNode() {
    if (!editLink_) return false;
    // Moved out before CancelEdit runs, so that a call back into the tree from there finds no edit
    // and cannot cancel twice.
    auto link = std::move(editLink_);
    editNode_ = nullptr;
    link->CancelEdit();
    return true;
}

void TVirtualStringTree::PlaceEditor() {
    if (editLink_ && editNode_) editLink_->SetBounds(CellRect(editNode_, editColumn_));
}

void TVirtualStringTree::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2 && FocusedNode()) {
        EditNode(FocusedNode(), FocusedColumn());
        return;
    }
    QTreeView::keyPressEvent(e);
}

bool TVirtualStringTree::FocusChangeAllowed(const QModelIndex& to) {
    const QModelIndex from = currentIndex();
    // Losing the target or staying on the same cell is no move and is not asked about; another
    // column of the same node is.
    if (!OnFocusChanging || !to.isValid() || to == from) return true;
    const auto columnOf = [this](const QModelIndex& i) { return !ColumnCount() ? -1 : i.isValid() ? i.column() : 0; };
    bool allowed = true;
    // The handler gets the old and the new cell and refuses by setting allowed to false. A null
    // node means nothing was focused before.
    OnFocusChanging(this, from.isValid() ? NodeOf(from) : nullptr, NodeOf(to), columnOf(from), columnOf(to), allowed);
    return allowed;
}

QModelIndex TVirtualStringTree::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTreeView::moveCursor(cursorAction, modifiers);
    // The view moves the focus only to a cell other than the focused one.
    return FocusChangeAllowed(next) ? next : currentIndex();
}

void TVirtualStringTree::keyboardSearch(const QString& search) {
    // With no handler to ask, the plain search is enough.
    if (!OnFocusChanging) return QTreeView::keyboardSearch(search);
    // The search moves the focus itself: it runs unheard, is taken back,
    // and the cell it found is focused again when the move is allowed.
    const QModelIndex from = currentIndex();
    // Copied because the search replaces the selection along with the focus.
    const QItemSelection selection = selectionModel()->selection();
    QModelIndex to;
    {
        // Keeps listeners, the view among them, from hearing of a move that may be refused.
        const QSignalBlocker blocker(selectionModel());
        QTreeView::keyboardSearch(search);
        to = currentIndex();
        if (to == from) return;
        selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // NoUpdate leaves the selection just restored untouched.
        selectionModel()->setCurrentIndex(from, QItemSelectionModel::NoUpdate);
    }
    // Runs after the blocker is gone, so this move is signalled like any other.
    if (FocusChangeAllowed(to)) setCurrentIndex(to);
}

bool TVirtualStringTree::OnExpandButton(const QModelIndex& index, QPoint viewportPoint) const {
    // The expand button lies in the indent, left of the first column's cell.
    return index.isValid() && header_->logicalIndexAt(viewportPoint.x()) == 0 &&
           viewportPoint.x() < visualRect(index.siblingAtColumn(0)).left();
}

void TVirtualStringTree::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    const QModelIndex to = indexAt(at);
    // A press on the expand button opens or closes the branch without asking for the focus. The
    // answer is kept for the moves and the double click that follow, until the next press.
    pressRefused_ = !OnExpandButton(to, at) && !FocusChangeAllowed(to);
    if (pressRefused_) {
        e->accept();
        return;
    }
    QTreeView::mousePressEvent(e);
}

void TVirtualStringTree::mouseMoveEvent(QMouseEvent* e) {
    // Moving over the rows with the button down moves the focus too; after
    // a refused press the button moves nothing and asks no more.
    if ((e->buttons() & Qt::LeftButton) && (pressRefused_ || !FocusChangeAllowed(indexAt(e->position().toPoint())))) {
        // Accepted without reaching the base class, which would otherwise move the focus or extend
        // the selection.
        e->accept();
        return;
    }
    QTreeView::mouseMoveEvent(e);
}

void TVirtualStringTree::startDrag(Qt::DropActions) {
    // No handler or no data means no drag. The drag object takes over the data.
    QMimeData* data = OnCreateDragData ? OnCreateDragData() : nullptr;
    if (!data) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // A move is proposed by default. The base class's version is not called, so no rows are
    // removed here afterwards; that is left to whoever takes the drop.
    drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
}

void TVirtualStringTree::mouseDoubleClickEvent(QMouseEvent* e) {
    // The second click of a refused press edits nothing.
    if (pressRefused_) {
        e->accept();
        return;
    }
    const QModelIndex i = indexAt(e->position().toPoint());
    // When an edit starts the event ends here, so the double click does not also expand the node.
    if (i.isValid() && EditNode(NodeOf(i), ColumnCount() ? i.column() : -1)) return;
    QTreeView::mouseDoubleClickEvent(e);
}

void TVirtualStringTree::scrollContentsBy(int dx, int dy) {
    // The base class goes first, since CellRect must see the new scroll position when the editor
    // is placed.
    QTreeView::scrollContentsBy(dx, dy);
    PlaceEditor();
}

void TVirtualStringTree::resizeEvent(QResizeEvent* e) {
    // Same order as in scrolling: the new layout first, then the editor over its cell.
    QTreeView::resizeEvent(e);
    PlaceEditor();
}

}  // namespace kx
