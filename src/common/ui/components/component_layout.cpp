/*
 * Places stored controls inside their containers by alignment and anchors, and repeats this when a
 * container resizes. LayoutTree is the entry point: it sizes tab pages, records the anchors, then
 * aligns each container from the top down and installs a resize filter on it. AlignControls does
 * the work for one container, moving anchored controls first and then cutting strips off the area
 * from AlignRect. The shared data is each control's TComponentState, whose recorded rectangle and
 * parent size are the basis for later anchor calculations, so they must be taken before aligning
 * moves anything.
 */
#include "common/ui/components/component_layout.h"

#include <QEvent>
#include <QGroupBox>
#include <QCoreApplication>
#include <QMainWindow>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <vector>

#include "common/ui/components/component_factory_state.h"
#include "common/ui/components/component_factory_widgets.h"
#include "common/ui/components/component_window_frame.h"

namespace kx {

namespace {

// The controls made by reading that lie directly on host.
std::vector<QWidget*> StoredControls(const QWidget* host) {
    std::vector<QWidget*> controls;
    for (QObject* child : host->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Children without a state, such as the helper widgets Qt creates, are left where they
        // are.
        if (w && !w->isWindow() && TComponentState::Of(w)) controls.push_back(w);
    }
    // The order of children() changes when a widget is raised or lowered, so the creation order is
    // taken from Sequence.
    std::stable_sort(controls.begin(), controls.end(), [](QWidget* a, QWidget* b) {
        return TComponentState::Of(a)->Sequence < TComponentState::Of(b)->Sequence;
    });
    return controls;
}

// Re-aligns a container whenever it resizes.
class TAlignFilter : public QObject {
public:
    // As a child of host, the filter is deleted with it.
    explicit TAlignFilter(QWidget* host) : QObject(host) { host->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize && watched == parent()) AlignControls(static_cast<QWidget*>(watched));
        // Returning false lets the host handle the event as well.
        return false;
    }
};

// Every widget under root, parents before children.
std::vector<QWidget*> WidgetsTopDown(QWidget* root) {
    std::vector<QWidget*> all{root};
    // The list grows while it is walked, so the loop goes by index: push_back may invalidate
    // iterators.
    for (size_t i = 0; i < all.size(); ++i)
        for (QObject* child : all[i]->children())
            if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow()) all.push_back(w);
    return all;
}

void RecordAnchors(QWidget* control) {
    TComponentState* state = TComponentState::Of(control);
    // The first recording stands until AnchorsRecorded is cleared, so laying out the tree again
    // does not replace the basis with positions already moved.
    if (!state || state->AnchorsRecorded || !control->parentWidget()) return;
    state->AnchorRect = control->geometry();
    state->AnchorParentSize = control->parentWidget()->size();
    state->AnchorsRecorded = true;
}

// One axis of an anchored control: its start and extent for a container
// extent that changed from original to now.
void AnchorAxis(bool startAnchored, bool endAnchored, int start, int extent, int original, int now, int& outStart,
                int& outExtent) {
    // Example with start 20, extent 50 and a container going from 200 to 300: both edges anchored
    // gives extent 150, the end alone gives start 120, the start alone changes nothing. With
    // neither, the centre 45 moves to 67 and the start becomes 42.
    const int delta = now - original;
    outStart = start;
    outExtent = extent;
    if (startAnchored && endAnchored) {
        outExtent = std::max(0, extent + delta);
    } else if (endAnchored) {
        outStart = start + delta;
    } else if (!startAnchored && original > 0) {
        // Neither edge: the centre keeps its proportion.
        outStart = static_cast<int>(static_cast<int64_t>(start + extent / 2) * now / original) - extent / 2;
    }
}

void ApplyAnchors(QWidget* control, const QSize& hostSize) {
    const TComponentState* state = TComponentState::Of(control);
    // Catches controls that have no basis yet or whose basis ShowMenuBar cleared. They are
    // recorded against the present parent size, so this pass leaves them in place.
    if (!state->AnchorsRecorded) RecordAnchors(control);
    if (state->Anchors == (akLeft | akTop) || state->AnchorParentSize.isEmpty()) return;
    // Works from the recorded rectangle, not the current geometry, so rounding does not add up
    // over many resizes.
    const QRect& r = state->AnchorRect;
    int x, w, y, h;
    AnchorAxis(state->Anchors & akLeft, state->Anchors & akRight, r.x(), r.width(), state->AnchorParentSize.width(),
               hostSize.width(), x, w);
    AnchorAxis(state->Anchors & akTop, state->Anchors & akBottom, r.y(), r.height(),
               state->AnchorParentSize.height(), hostSize.height(), y, h);
    control->setGeometry(x, y, w, h);
}

void Place(QWidget* control, TAlign align, QRect& rect) {
    // Puts the control on its edge of rect and cuts that strip off, leaving the rest for the next
    // one. In a rect of height 100, an alBottom control 20 high goes to y 80 and leaves 80.
    // alClient cuts nothing, so several client controls cover the same area.
    const QRect g = control->geometry();
    switch (align) {
        case alTop:
            control->setGeometry(rect.left(), rect.top(), rect.width(), g.height());
            rect.setTop(rect.top() + g.height());
            break;
        case alBottom:
            control->setGeometry(rect.left(), rect.bottom() + 1 - g.height(), rect.width(), g.height());
            rect.setBottom(rect.bottom() - g.height());
            break;
        case alLeft:
            control->setGeometry(rect.left(), rect.top(), g.width(), rect.height());
            rect.setLeft(rect.left() + g.width());
            break;
        case alRight:
            control->setGeometry(rect.right() + 1 - g.width(), rect.top(), g.width(), rect.height());
            rect.setRight(rect.right() - g.width());
            break;
        case alClient: control->setGeometry(rect); break;
        case alNone: break;
    }
}

// The order within one alignment: by position towards the edge it fills.
int AlignKey(const QWidget* w, TAlign align) {
    // Lower keys are placed first, nearest the edge. Bottom and right are negated for this: bottom
    // controls ending at 100 and 80 get -100 and -80, so the one at 100 goes to the edge.
    const QRect g = w->geometry();
    switch (align) {
        case alTop: return g.top();
        case alBottom: return -(g.bottom() + 1);
        case alLeft: return g.left();
        case alRight: return -(g.right() + 1);
        default: return 0;
    }
}

// A splitter resizes the control aligned just before it.
void LinkSplitter(TSplitterEx* splitter, const std::vector<QWidget*>& placed) {
    splitter->Align = TComponentState::Of(splitter)->Align;
    // Searched backwards, so the nearest control of the same alignment is found. If there is none,
    // Control keeps its value.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (*it != splitter && TComponentState::Of(*it)->Align == splitter->Align) {
            splitter->Control = *it;
            return;
        }
}

}  // namespace

QMenuBar* ShownMenuBar(const QWidget* host) {
    // A QMainWindow lays out its own menu bar, so its client area is not shifted here.
    if (!host || qobject_cast<const QMainWindow*>(host)) return nullptr;
    for (QObject* child : host->children())
        if (auto* bar = qobject_cast<QMenuBar*>(child); bar && !bar->isHidden() && TComponentState::Of(bar))
            return bar;
    return nullptr;
}

int ClientTop(const QWidget* host) {
    const QMenuBar* bar = ShownMenuBar(host);
    return bar ? bar->height() : 0;
}

void ShowMenuBar(QWidget* root, QMenuBar* bar) {
    // Read before the old bar is hidden, as only the difference counts: replacing a bar 20 high
    // with one 24 high moves the controls by 4.
    const int before = ClientTop(root);
    if (QMenuBar* old = ShownMenuBar(root)) old->hide();
    bar->setGeometry(0, 0, root->width(), bar->sizeHint().height());
    bar->show();
    const int shift = bar->height() - before;
    if (shift == 0) return;
    for (QWidget* c : StoredControls(root)) {
        if (qobject_cast<QMenuBar*>(c)) continue;
        c->move(c->x(), c->y() + shift);
        // The recorded rectangle no longer matches the moved control. Clearing the flag before the
        // window grows makes the next anchoring start from the new position and size, so the shift
        // is not applied twice.
        if (TComponentState* state = TComponentState::Of(c)) state->AnchorsRecorded = false;
    }
    ResizeWindow(root, QSize(root->width(), root->height() + shift));
}

QRect AlignRect(const QWidget* host) {
    QRect rect = host->rect();
    rect.setTop(ClientTop(host));
    if (const auto* panel = qobject_cast<const TVclPanel*>(host)) {
        const int edge = panel->EdgeWidth();
        rect.adjust(edge, edge, -edge, -edge);
    } else if (qobject_cast<const QGroupBox*>(host)) {
        rect.adjust(1, host->fontMetrics().height(), -1, -1);
    }
    // A panel smaller than its edges would give a negative size; an empty area is used instead.
    if (rect.width() < 0) rect.setWidth(0);
    if (rect.height() < 0) rect.setHeight(0);
    return rect;
}

void AlignControls(QWidget* host) {
    // Pages of a page control and tool bar buttons are laid out by Qt.
    if (host->layout()) return;
    if (QMenuBar* bar = ShownMenuBar(host)) bar->setGeometry(0, 0, host->width(), bar->height());
    const std::vector<QWidget*> controls = StoredControls(host);
    std::vector<QWidget*> placed;
    // Anchored controls go by the size of the whole host, not by the area the aligned ones leave.
    // Hidden controls are skipped here and below, so they take up no room.
    for (QWidget* c : controls) {
        const TComponentState* state = TComponentState::Of(c);
        if (!c->isHidden() && state->Align == alNone) ApplyAnchors(c, host->size());
    }
    QRect rect = AlignRect(host);
    // The order decides who gets the corners: top and bottom span the full width, left and right
    // the height that is left. In a plain 300x200 host, a top control 30 high and a left one 50
    // wide leave the client 250x170 at (50, 30).
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        std::vector<QWidget*> row;
        for (QWidget* c : controls)
            if (!c->isHidden() && TComponentState::Of(c)->Align == align) row.push_back(c);
        std::stable_sort(row.begin(), row.end(),
                         [align](QWidget* a, QWidget* b) { return AlignKey(a, align) < AlignKey(b, align); });
        for (QWidget* c : row) {
            // Linked before it joins placed, when the last entry of its alignment is the control
            // it should resize.
            if (auto* splitter = qobject_cast<TSplitterEx*>(c)) LinkSplitter(splitter, placed);
            Place(c, align, rect);
            placed.push_back(c);
        }
    }
    // The inner widget's parent is the viewport and the scroll box is one level above, hence two
    // steps up.
    if (auto* box = qobject_cast<TVclScrollBox*>(host->parentWidget() ? host->parentWidget()->parentWidget() : nullptr))
        if (box->Inner() == host) box->UpdateRange();
}

// Pages start at the size of their page control's page area (the stored
// form gives none), so their controls anchor to that. A hidden page control
// has not laid its pages out yet: the area is the control less its tabs
// and frame, as the style gives them.
void SizePages(QTabWidget* tabs) {
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    option.shape = tabs->tabBar()->shape();
    option.tabBarSize = tabs->tabBar()->sizeHint();
    const QSize area = tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs).size();
    for (int i = 0; i < tabs->count(); ++i) {
        QWidget* page = tabs->widget(i);
        const TComponentState* state = TComponentState::Of(page);
        // A page with a kept Width or recorded anchors keeps its size, since its controls are
        // anchored to that.
        if (state && !state->AnchorsRecorded && !state->KeptValue("Width")) page->resize(area);
    }
}

void LayoutTree(QWidget* root) {
    const std::vector<QWidget*> all = WidgetsTopDown(root);
    // Pages come first, because the anchors of their controls are recorded against the page size.
    for (QWidget* w : all)
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) SizePages(tabs);
    // Anchors hold the distances of the stored geometry, before any aligning.
    for (QWidget* w : all)
        if (w != root) RecordAnchors(w);
    // Parents come before children, so a container has its final size when its own controls are
    // aligned. The direct call is needed as well as the filter, because Qt delays the resize
    // events of hidden widgets until they are shown.
    for (QWidget* w : all) {
        if (StoredControls(w).empty()) continue;
        // The property marks a host that already has its filter, so calling LayoutTree again does
        // not add a second one.
        if (!w->property("kxAligned").toBool()) {
            new TAlignFilter(w);
            w->setProperty("kxAligned", true);
        }
        AlignControls(w);
    }
}

}  // namespace kx
