/*
 * Walks a string tree from GetFirst along GetNext to set or count node states, looks nodes up
 * through their sibling and parent links, and paints header cells. The bulk setters hold one
 * update bracket around the whole walk, while counting changes nothing and goes without. The two
 * header functions work as a pair: the query asks for the background element, and the draw paints
 * only when it is handed that element.
 */
#include "common/ui/virtual_tree/vt_utils.h"

#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"

namespace kx {
namespace {

// Begin and end of the tree's update bracket, also when a step fails.
class TUpdateBracket {
public:
    explicit TUpdateBracket(TVirtualStringTree* tree) : tree_(tree) { tree_->BeginUpdate(); }
    ~TUpdateBracket() { tree_->EndUpdate(); }
    // A copy would call EndUpdate a second time for a single BeginUpdate.
    TUpdateBracket(const TUpdateBracket&) = delete;
    TUpdateBracket& operator=(const TUpdateBracket&) = delete;

private:
    TVirtualStringTree* tree_;
};

// The successor is read from node after visit returns, so visit must not delete the node it is
// given.
template <class Visit>
void ForEachNode(TVirtualStringTree* tree, Visit visit) {
    for (PVirtualNode node = tree->GetFirst(); node; node = tree->GetNext(node)) visit(node);
}

}  // namespace

void VTSetCheckStateAll(TVirtualStringTree* tree, TCheckState checkState, bool onlyVisible) {
    TUpdateBracket bracket(tree);
    ForEachNode(tree, [&](PVirtualNode node) {
        if (!onlyVisible || tree->IsVisible(node)) tree->SetCheckState(node, checkState);
    });
}

// The filters combine. A checked, visible parent with two checked, visible leaves counts 3, or 2
// with onlyLeaves.
int VTCountCheckState(TVirtualStringTree* tree, TCheckState checkState, bool onlyVisible, bool onlyLeaves) {
    int count = 0;
    ForEachNode(tree, [&](PVirtualNode node) {
        if (tree->CheckState(node) != checkState) return;
        if (onlyLeaves && node->ChildCount() > 0) return;
        if (onlyVisible && !tree->IsVisible(node)) return;
        ++count;
    });
    return count;
}

void VTSetExpandedAll(TVirtualStringTree* tree, bool expanded) {
    TUpdateBracket bracket(tree);
    ForEachNode(tree, [&](PVirtualNode node) { tree->SetExpanded(node, expanded); });
}

PVirtualNode VTFindChildByIndex(TVirtualStringTree* tree, PVirtualNode parent, uint32_t index) {
    for (PVirtualNode node = tree->GetFirstChild(parent); node; node = tree->GetNextSibling(node)) {
        if (node->Index == index) return node;
    }
    return nullptr;
}

// A node without a next sibling passes the search up to its parent. With A holding A1 and A2,
// followed by B, both A and A2 lead to B; B climbs to the root node and gives null.
PVirtualNode VTGetNextNoChild(TVirtualStringTree* tree, PVirtualNode node) {
    for (PVirtualNode n = node; n && n != tree->RootNode(); n = n->Parent) {
        if (PVirtualNode next = tree->GetNextSibling(n)) return next;
    }
    return nullptr;
}

void VTHeaderDrawQueryElements(TVTHeader*, THeaderPaintInfo& paintInfo, THeaderPaintElements& elements) {
    // A negative column replaces whatever was requested; a real column keeps its requested
    // elements and gains the background.
    if (paintInfo.Column < 0) {
        elements = hpeBackground;
    } else {
        elements |= hpeBackground;
    }
}

void VTAdvancedHeaderDraw(TVTHeader* sender, THeaderPaintInfo& paintInfo, THeaderPaintElements elements) {
    if (!(elements & hpeBackground)) return;
    QPainter* canvas = paintInfo.TargetCanvas;
    QRect r = paintInfo.PaintRectangle;
    // Rectangles here run to right/bottom exclusive, as the edges are drawn.
    int left = r.left(), top = r.top(), right = r.right() + 1, bottom = r.bottom() + 1;
    const QColor shadow = ToQColor(clBtnShadow);
    const QColor highlight = ToQColor(clBtnHighlight);
    canvas->save();
    canvas->setPen(shadow);
    canvas->drawLine(left, bottom - 1, right - 1, bottom - 1);
    // Each edge drawn shrinks the rectangle so that the gradient won't cover it. A 100 by 20
    // column cell leaves 99 by 19, or 97 by 17 when pressed.
    --bottom;
    if (paintInfo.Column >= 0) {
        canvas->drawLine(right - 1, top, right - 1, bottom - 1);
        --right;
    }
    const int headerHeight = sender->height();
    int bands = headerHeight;
    if (paintInfo.Column >= 0 && paintInfo.IsDownIndex) {
        canvas->setPen(shadow);
        canvas->drawLine(left, top, right - 1, top);
        canvas->drawLine(left, top, left, bottom - 1);
        // Highlight comes after shadow and so takes the two corners they share.
        canvas->setPen(highlight);
        canvas->drawLine(left, bottom - 1, right - 1, bottom - 1);
        canvas->drawLine(right - 1, top, right - 1, bottom - 1);
        ++left, ++top, --right, --bottom;
        bands = headerHeight - 2;
    }
    TColor from = sender->Treeview()->Color;
    GradientFillRect(canvas, QRect(left, top, right - left, bottom - top), bands, from, sender->Background, 0);
    canvas->restore();
}

}  // namespace kx
