#pragma once
// The string tree of the client's lists: a QTreeView over a node model of
// our own. Nodes know their parent, siblings, index, check state, expansion
// and visibility; the tree keeps column texts, a header whose drawing the
// window may take over, the focused node and column, and in-place editing
// through edit links that the window's create-editor handler supplies.
#include <QHeaderView>
#include <QTreeView>

class QMimeData;

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/text/colour_utils.h"

namespace kx {

class TVirtualStringTree;
class TVTModel;


enum TCheckState : uint8_t {
    csUncheckedNormal,
    csUncheckedPressed,
    csCheckedNormal,
    csCheckedPressed,
    csMixedNormal,
    csMixedPressed
};

struct TVirtualNode {
    TVirtualNode* Parent = nullptr;
    std::vector<std::unique_ptr<TVirtualNode>> Children;
    uint32_t Index = 0;  // position within the parent
    TCheckState CheckState = csUncheckedNormal;
    bool Expanded = false;
    bool Visible = true;
    bool Disabled = false;           // shown greyed, takes no clicks or checks
    std::vector<std::string> Texts;  // by column
    intptr_t Data = 0;               // the owner program's value
    uint8_t CheckType = 0;           // 0: none; any other type gives the node a check box
    int NodeHeight = 0;              // 0: the tree's own row height
    bool MultiLine = false;          // its texts wrap within their cells
    uint8_t VerticalAlignment = 50;  // where its button and check box stand, in percent of its height
    uint32_t ChildCount() const { return static_cast<uint32_t>(Children.size()); }
};
using PVirtualNode = TVirtualNode*;

// The edit-link interface: the tree prepares, places, starts, ends or
// cancels an in-place edit through it.
class IVTEditLink {
public:
    virtual ~IVTEditLink() = default;
    virtual bool PrepareEdit(TVirtualStringTree* tree, PVirtualNode node, int column) = 0;
    virtual bool BeginEdit() = 0;
    virtual bool CancelEdit() = 0;
    virtual bool EndEdit() = 0;
    virtual QRect GetBounds() = 0;
    virtual void SetBounds(QRect r) = 0;
};

// Header paint elements and the paint record of the two header events.
enum THeaderPaintElement : uint8_t { hpeBackground = 1, hpeDropMark = 2, hpeHeaderGlyph = 4, hpeSortGlyph = 8, hpeText = 16 };
using THeaderPaintElements = uint8_t;

struct THeaderPaintInfo {
    QPainter* TargetCanvas = nullptr;
    int Column = -1;  // -1: the area right of the last column
    QRect PaintRectangle;
    bool IsDownIndex = false;  // the column is pressed
};

class TVTHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit TVTHeader(TVirtualStringTree* tree);
    TVirtualStringTree* Treeview() const { return tree_; }
    TColor Background = clBtnFace;
    int DownIndex() const { return downIndex_; }
    std::function<void(TVTHeader*, THeaderPaintInfo&, THeaderPaintElements&)> OnHeaderDrawQueryElements;
    std::function<void(TVTHeader*, THeaderPaintInfo&, THeaderPaintElements)> OnAdvancedHeaderDraw;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    // True when the events drew the background of the area.
    bool DrawByEvents(QPainter* painter, const QRect& rect, int column) const;
    TVirtualStringTree* tree_;
    int downIndex_ = -1;
};

enum TStringOption : uint8_t { toAutoAcceptEditChange = 1 };

class TVirtualStringTree : public QTreeView {
    Q_OBJECT
public:
    explicit TVirtualStringTree(QWidget* parent = nullptr);
    ~TVirtualStringTree() override;

    // Nodes. The root is the invisible parent of the top-level nodes.
    PVirtualNode RootNode() const;
    PVirtualNode AddChild(PVirtualNode parent, const std::string& text = {});
    // Deletes the node with its subtree.
    void DeleteNode(PVirtualNode node);
    // Moves the node with its subtree to be the last child of parent (nullptr: the top level).
    void MoveTo(PVirtualNode node, PVirtualNode parent);
    // Orders the children of parent (nullptr: the top level) by less, stably,
    // keeping focus, selection and expanded rows.
    void SortChildren(PVirtualNode parent, const std::function<bool(PVirtualNode, PVirtualNode)>& less);
    void Clear();
    uint32_t TotalCount() const { return totalCount_; }
    PVirtualNode GetFirst() const;
    PVirtualNode GetNext(PVirtualNode node) const;  // depth first, collapsed children included
    PVirtualNode GetFirstChild(PVirtualNode node) const;
    PVirtualNode GetNextSibling(PVirtualNode node) const;
    PVirtualNode GetPreviousSibling(PVirtualNode node) const;
    PVirtualNode GetNextVisible(PVirtualNode node) const;
    PVirtualNode GetPreviousVisible(PVirtualNode node) const;

    TCheckState CheckState(PVirtualNode node) const { return node->CheckState; }
    void SetCheckState(PVirtualNode node, TCheckState state);
    bool Expanded(PVirtualNode node) const { return node->Expanded; }
    void SetExpanded(PVirtualNode node, bool expanded);
    // Shown: its own flag set and every ancestor expanded and shown.
    bool IsVisible(PVirtualNode node) const;
    void SetVisible(PVirtualNode node, bool visible);
    bool IsDisabled(PVirtualNode node) const { return node->Disabled; }
    void SetDisabled(PVirtualNode node, bool disabled);

    std::string Text(PVirtualNode node, int column) const;
    // Stores the text and raises OnNewText (what an editor's end stores).
    void SetText(PVirtualNode node, int column, const std::string& text);

    // Columns of the header; with none the tree has one unnamed column and
    // column indexes passed around are -1.
    void AddColumn(const std::string& caption, int width);
    int ColumnCount() const { return static_cast<int>(columns_.size()); }
    void SetColumnCaption(int column, const std::string& caption);
    // Back to no columns; the nodes keep their texts.
    void ClearColumns();
    int ColumnWidth(int column) const;
    TVTHeader* Header() const { return header_; }

    PVirtualNode FocusedNode() const;
    int FocusedColumn() const;
    void SetFocusedNode(PVirtualNode node);
    void SetFocusedColumn(int column);
    QRect CellRect(PVirtualNode node, int column) const;  // in viewport coordinates
    // Selected rows in tree order (depth first).
    std::vector<PVirtualNode> SelectedNodes() const;
    bool Selected(PVirtualNode node) const;
    void SetSelected(PVirtualNode node, bool selected);
    PVirtualNode NodeAt(QPoint viewportPoint) const;

    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // A node's own row height (0: the tree's) and wrapped texts.
    void SetNodeHeight(PVirtualNode node, int height);
    void SetMultiLine(PVirtualNode node, bool multiLine);

    TColor Color = clWindow;
    int TextMargin = 4;
    bool CheckSupport = false;  // check boxes in the first column
    // With check boxes: the nodes that have one (all when unset).
    std::function<bool(PVirtualNode)> OnHasCheckBox;
    // The user changed the node's check box.
    std::function<void(TVirtualStringTree*, PVirtualNode)> OnChecked;
    uint8_t StringOptions = 0;

    std::function<void(TVirtualStringTree*, PVirtualNode, int, bool&)> OnGetCellIsEmpty;
    std::function<void(TVirtualStringTree*, PVirtualNode, int, std::shared_ptr<IVTEditLink>&)> OnCreateEditor;
    std::function<void(TVirtualStringTree*, PVirtualNode, int, const std::string&)> OnNewText;
    // Lazy children: a node without children yet still shows its expand button.
    std::function<bool(PVirtualNode)> OnHasChildren;
    // A text drawn after the cell's own (a loading mark); none when empty.
    std::function<std::string(PVirtualNode, int)> OnGetStaticText;
    // Other roles of a cell (tool tip, decoration, colours) and a computed display text
    // (over the node's stored one); invalid for none.
    std::function<QVariant(PVirtualNode, int, int)> OnGetCellData;
    // Before the user moves the focus by keyboard or mouse: (tree, old node,
    // new node, old column, new column, allowed); allowed false keeps the
    // focus where it is. Moves made by the program are not asked about.
    std::function<void(TVirtualStringTree*, PVirtualNode, PVirtualNode, int, int, bool&)> OnFocusChanging;

    // Drags of the selected rows: the data the drag carries; none (or no
    // handler) starts no drag. Drops are the owner's, through the viewport.
    std::function<QMimeData*()> OnCreateDragData;

    // In-place editing: the window's create-editor handler gives the link.
    bool EditNode(PVirtualNode node, int column);
    bool EndEditNode();
    bool CancelEditNode();
    bool IsEditing() const { return editLink_ != nullptr; }
    const std::shared_ptr<IVTEditLink>& EditLink() const { return editLink_; }
    PVirtualNode EditedNode() const { return editNode_; }
    int EditedColumn() const { return editColumn_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QModelIndex IndexOf(PVirtualNode node, int column) const;
    PVirtualNode NodeOf(const QModelIndex& index) const;
    void PlaceEditor();
    // Asks OnFocusChanging about a move of the focus to the cell; true when
    // the cell is the focused one already.
    bool FocusChangeAllowed(const QModelIndex& to);
    // The point is on the expand button of the index's row.
    bool OnExpandButton(const QModelIndex& index, QPoint viewportPoint) const;
    TVTModel* model_;
    TVTHeader* header_;
    std::vector<std::pair<std::string, int>> columns_;
    uint32_t totalCount_ = 0;
    int updateCount_ = 0;
    std::shared_ptr<IVTEditLink> editLink_;
    PVirtualNode editNode_ = nullptr;
    int editColumn_ = -1;
    bool pressRefused_ = false;
    friend class TVTModel;
};

}  // namespace kx
