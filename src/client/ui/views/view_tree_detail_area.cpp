/*
 * Lays out a list, a splitter and a panel by hand inside one widget. Adopt takes a panel size set
 * from outside as the new wish for the current placement, and Arrange derives the three geometries
 * from that wish and the room there is. The two share arranged_, the size Arrange last left: a
 * panel size that differs from it counts as a new wish. A change of placement, a resize of the
 * area and a resize of the panel all end in Arrange.
 */
#include "client/ui/views/view_tree_detail_area.h"

#include <QEvent>

#include <algorithm>

namespace kx {

TViewDetailArea::TViewDetailArea(QWidget* parent, QWidget* list, QWidget* panel)
    : QWidget(parent), Splitter(new TSplitterEx(this)), list_(list), panel_(panel) {
    setObjectName("Panel1");
    Splitter->setObjectName("seDetail");
    Splitter->Control = panel;
    Splitter->MinSize = 40;
    list->setParent(this);
    panel->setParent(this);
    panel->installEventFilter(this);
    // The panel's initial size counts as already arranged, so the first Adopt keeps the default
    // width and height instead of taking it over.
    arranged_ = panel->size();
    SetPlacement(true, true);
}

void TViewDetailArea::SetPlacement(bool shown, bool atRight) {
    // A size given while the panel was hidden belongs to the old placement.
    Adopt();
    shown_ = shown;
    atRight_ = atRight;
    Splitter->Align = atRight ? alRight : alBottom;
    Splitter->setCursor(atRight ? Qt::SplitHCursor : Qt::SplitVCursor);
    Arrange();
    // Shown only after Arrange, so the panel appears in its final place.
    panel_->setVisible(shown);
    Splitter->setVisible(shown);
}

void TViewDetailArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    Arrange();
}

bool TViewDetailArea::eventFilter(QObject* watched, QEvent* e) {
    // Arrange resizes the panel itself, which brings its resize event back here; arranging_ stops
    // that from starting another Arrange.
    if (watched == panel_ && e->type() == QEvent::Resize && !arranging_ && panel_->size() != arranged_) Arrange();
    return QWidget::eventFilter(watched, e);
}

void TViewDetailArea::Adopt() {
    // The splitter, the desktop or the program sized the panel (a hidden
    // panel tells it only when shown): only the side that the placement
    // leaves free counts.
    if (arranging_ || panel_->size() == arranged_) return;
    if (atRight_)
        width_ = std::max(panel_->width(), Splitter->MinSize);
    else
        height_ = std::max(panel_->height(), Splitter->MinSize);
    arranged_ = panel_->size();
}

void TViewDetailArea::Arrange() {
    // Must come before the geometry is set, or the old wish would overwrite the size the splitter
    // has just given.
    Adopt();
    const int w = width(), h = height();
    arranging_ = true;
    if (!shown_) {
        list_->setGeometry(0, 0, w, h);
    } else if (atRight_) {
        // With a wish of 240 and a width of 300, the panel gets 240 and the list 53. At a width of
        // 200 the panel is cut to 153, leaving the list its 40, while width_ stays at 240.
        const int panel = std::max(0, std::min(width_, w - kSplitterSize - Splitter->MinSize));
        const int listWidth = std::max(0, w - panel - kSplitterSize);
        list_->setGeometry(0, 0, listWidth, h);
        Splitter->setGeometry(listWidth, 0, kSplitterSize, h);
        panel_->setGeometry(w - panel, 0, panel, h);
    } else {
        const int panel = std::max(0, std::min(height_, h - kSplitterSize - Splitter->MinSize));
        const int listHeight = std::max(0, h - panel - kSplitterSize);
        list_->setGeometry(0, 0, w, listHeight);
        Splitter->setGeometry(0, listHeight, w, kSplitterSize);
        panel_->setGeometry(0, h - panel, w, panel);
    }
    // Read back from the panel, because its own size limits may have changed what was asked for; a
    // computed value would then look like a new wish.
    arranged_ = panel_->size();
    arranging_ = false;
}

}  // namespace kx
