// The tab control's interaction: hit testing, mouse and keyboard selection,
// accelerators, hover, closing, scrolling and dragging tabs to reorder them.
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <cstdlib>

#include "common/ui/tabs/pw_tab_buttons.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_text.h"

namespace kx {
namespace {
using PwSide = TPwTabOrientation;
}

int TPwCustomTabControl::TabAtPos(int x, int y) {
    EnsureLayout();
    const int n = TabCount();
    if (n == 0 || firstShownTab_ < 0) return -1;
    auto hit = [&](int i) {
        return TabFullyShown(i) && TabClientRect(i).Contains(x, y) && TabRegion(i).contains(QPoint(x, y));
    };
    if (tabIndex_ >= 0 && tabIndex_ < n && hit(tabIndex_)) return tabIndex_;
    for (int k = 0, i = firstShownTab_; k < n; ++k, i = (i + 1) % n)
        if (i != tabIndex_ && hit(i)) return i;
    return -1;
}

void TPwCustomTabControl::mousePressEvent(QMouseEvent* e) {
    QWidget::mousePressEvent(e);
    if (e->button() != Qt::LeftButton || !isEnabled()) return;
    const QPoint pos = e->position().toPoint();
    const int tab = TabAtPos(pos.x(), pos.y());
    if (tab >= 0 && tabs_[static_cast<size_t>(tab)]->Enabled) {
        if ((focusPolicy() & Qt::TabFocus) && tab == tabIndex_) {
            setFocus(Qt::MouseFocusReason);
            if (window()->focusWidget() != this) return;
        }
        SetTabIndex(tab);
        if (tabIndex_ == tab) DoTabClick();
    }
    pressedTab_ = tab;
    pressed_ = true;
    pressPos_ = pos;
}

void TPwCustomTabControl::mouseMoveEvent(QMouseEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (pressed_ && AllowTabDragging && !dragging_ && pressedTab_ >= 0 && pressedTab_ < TabCount() &&
        tabs_[static_cast<size_t>(pressedTab_)]->Enabled &&
        (pos - pressPos_).manhattanLength() >= QApplication::startDragDistance())
        dragging_ = true;
    if (dragging_)
        UpdateDrag(pos);
    else
        HoverAt(pos);
    QWidget::mouseMoveEvent(e);
}

void TPwCustomTabControl::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        if (dragging_) DropAt(e->position().toPoint());
        pressed_ = false;
    }
    QWidget::mouseReleaseEvent(e);
}

void TPwCustomTabControl::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (OnDblClick) OnDblClick(this);
}

void TPwCustomTabControl::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    if (hotTab_ >= 0 && !dragging_) EndHover();
}

// --- keyboard ---

void TPwCustomTabControl::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down: KeySelect(e->key()); return;
        default: break;
    }
    QWidget::keyPressEvent(e);
}

bool TPwCustomTabControl::event(QEvent* e) {
    // The arrow keys belong to the strip, not to focus moving.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right || key->key() == Qt::Key_Up ||
            key->key() == Qt::Key_Down) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void TPwCustomTabControl::KeySelect(int key) {
    const int n = TabCount(), current = tabIndex_;
    if (n == 0) return;
    const bool left = tabOrientation_ == PwSide::toLeft, standard = tabSequence_ == TPwTabSequence::tsStandard;
    int result = current;
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        const bool swapped = left == standard;
        const bool fromFirst = swapped ? key == Qt::Key_End : key == Qt::Key_Home;
        for (int k = 0, i = fromFirst ? 0 : n - 1; k < n; ++k, i += fromFirst ? 1 : -1) {
            if (i == current) break;
            if (CanSelectTab(i)) {
                result = i;
                break;
            }
        }
    } else {
        const bool forwardKeys = key == Qt::Key_Right || key == Qt::Key_Down;
        const bool next = left ? (standard != forwardKeys) : (standard == forwardKeys);
        for (int k = 0, i = current; k < n; ++k) {
            i = next ? (i + 1) % n : (i - 1 + n) % n;
            if (i == current) break;
            if (CanSelectTab(i)) {
                result = i;
                break;
            }
        }
    }
    if (result == current) return;
    SetTabIndexAsked(result, true);
    DoTabClick();
}

bool TPwCustomTabControl::AcceleratorSelect(QChar c) {
    if (!isEnabled() || !isVisible() || focusPolicy() == Qt::NoFocus) return false;
    const char32_t wanted = QString(c).toUpper().toUcs4().value(0);
    for (int i = 0; i < TabCount(); ++i) {
        const TPwTabData& tab = *tabs_[static_cast<size_t>(i)];
        if (!tab.Enabled || !tab.Visible || pwtab::CaptionAccelerator(tab.Caption) != wanted) continue;
        setFocus(Qt::ShortcutFocusReason);
        if (window()->focusWidget() == this) {
            const int before = tabIndex_;
            SetTabIndex(i);
            if (tabIndex_ == i && before != i) DoTabClick();
        }
        return true;
    }
    return false;
}

// --- hover ---

void TPwCustomTabControl::HoverAt(QPoint pos) {
    if (!hotTrack_ && !tabHints_) return;
    const int tab = TabAtPos(pos.x(), pos.y());
    const bool inArea = TabAreaRect().Contains(pos.x(), pos.y());
    if (tab < 0) {
        if (tabHints_ && (inArea || hotTab_ >= 0)) QToolTip::hideText();
        if (hotTab_ >= 0) EndHover();
        if (tabHints_ && inArea) setToolTip({});
        return;
    }
    if (tab == hotTab_) return;
    hotTab_ = tab;
    if (hotTrack_) {
        if (closeButton_ && showCloseButton_) PlaceButtons();
        update();
    }
    if (tabHints_) {
        QToolTip::hideText();
        const std::string& hint = tabs_[static_cast<size_t>(tab)]->Hint;
        if (!hint.empty()) setToolTip(QString::fromStdString(hint));
    }
    if (!hoverTimer_.Active()) {
        hoverTimer_.SetInterval(60);
        hoverTimer_.Start();
    }
}

void TPwCustomTabControl::HoverPoll() {
    const QPoint pos = mapFromGlobal(QCursor::pos());
    if (TabAtPos(pos.x(), pos.y()) < 0) EndHover();
}

void TPwCustomTabControl::EndHover() {
    hoverTimer_.Stop();
    hotTab_ = -1;
    if (closeButton_ && showCloseButton_) PlaceButtons();
    update();
    setToolTip(rememberedHint_);
}

// --- closing and scrolling ---

void TPwCustomTabControl::CloseClicked() {
    const bool hot = hotTrack_ && hotTab_ >= 0;
    const int index = hot ? hotTab_ : tabIndex_;
    if (index < 0 || !AskClose(index)) return;
    if (hot) {
        hotTab_ = -1;
        CloseTab(index);
    } else {
        CloseCurrentTab();
    }
}

void TPwCustomTabControl::ScrollerClicked(bool upRight) {
    const bool standard = tabSequence_ == TPwTabSequence::tsStandard;
    const bool upRightForward = tabOrientation_ == PwSide::toRight ? !standard : standard;
    ScrollTabs(upRight == upRightForward);
}

void TPwCustomTabControl::ScrollTabs(bool forward) {
    EnsureLayout();
    const int n = TabCount(), old = firstShownTab_;
    if (forward) {
        if (old == n - 1 || LastVisibleTab() < 0 || TabFullyShown(LastVisibleTab())) return;
        for (int i = old + 1; i < n; ++i) {
            firstShownTab_ = i;
            if (TabFullyShown(i)) {
                InvalidateTabs();
                return;
            }
        }
    } else {
        if (old <= 0 || FirstVisibleTab() < 0 || TabFullyShown(FirstVisibleTab())) return;
        for (int i = old - 1; i >= 0; --i) {
            firstShownTab_ = i;
            if (TabFullyShown(i)) {
                InvalidateTabs();
                return;
            }
        }
    }
    firstShownTab_ = old;
}

// --- dragging ---

void TPwCustomTabControl::UpdateDrag(QPoint pos) {
    lastDragPos_ = pos;
    if (!rect().contains(pos)) {
        if (dropTarget_ >= 0) update();
        dropTarget_ = -1;
        dropMark_ = {};
        if (!dragTimer_.Active()) dragTimer_.SetInterval(400), dragTimer_.Start();
        return;
    }
    const int target = TabAtPos(pos.x(), pos.y());
    if (target < 0 && !dragTimer_.Active()) dragTimer_.SetInterval(400), dragTimer_.Start();
    const int accepted = target >= 0 && target != tabIndex_ ? target : -1;
    if (accepted == dropTarget_) return;
    dropTarget_ = accepted;
    dropMark_ = {};
    if (accepted >= 0) {
        const TPwRect t = TabClientRect(accepted), c = TabClientRect(tabIndex_);
        const bool horizontal = Horizontal();
        // The mark stands at the edge away from the current tab: the place
        // the current tab moves to.
        const bool lowEdge = horizontal ? t.Left < c.Left : t.Top < c.Top;
        const int half = fixedDimension_ / 2;
        int edge = horizontal ? (lowEdge ? t.Left : t.Right) : (lowEdge ? t.Top : t.Bottom);
        const TPwTabStyle s = tabStyle_;
        if (lowEdge && (s == TPwTabStyle::tsDoubleSlant || s == TPwTabStyle::tsBackSlant)) edge += half;
        if (!lowEdge && (s == TPwTabStyle::tsSingleSlant || s == TPwTabStyle::tsDoubleSlant)) edge -= half;
        if (!lowEdge && (s == TPwTabStyle::tsCutCorner || s == TPwTabStyle::tsRoundCorners)) edge += 1;
        switch (tabOrientation_) {
            case PwSide::toTop: dropMark_ = {edge - 8, t.Top - 2, edge + 8, t.Top + 6}; break;
            case PwSide::toBottom: dropMark_ = {edge - 8, t.Bottom - 6, edge + 8, t.Bottom + 2}; break;
            case PwSide::toLeft: dropMark_ = {t.Left - 2, edge - 8, t.Left + 6, edge + 8}; break;
            case PwSide::toRight: dropMark_ = {t.Right - 5, edge - 8, t.Right + 3, edge + 8}; break;
        }
    }
    update();
}

void TPwCustomTabControl::AutoScrollTick() {
    dragTimer_.SetInterval(300);
    if (!dragging_) {
        dragTimer_.Stop();
        return;
    }
    const QPoint p = lastDragPos_;
    int direction = 0;  // 1 forward, -1 backward
    switch (tabOrientation_) {
        case PwSide::toTop:
        case PwSide::toBottom: direction = p.x() < 0 ? -1 : p.x() > width() ? 1 : 0; break;
        case PwSide::toLeft: direction = p.y() < 0 ? 1 : p.y() > height() ? -1 : 0; break;
        case PwSide::toRight: direction = p.y() < 0 ? -1 : p.y() > height() ? 1 : 0; break;
    }
    if (tabSequence_ == TPwTabSequence::tsReverse) direction = -direction;
    try {
        if (direction != 0) ScrollTabs(direction > 0);
    } catch (...) {
        dragTimer_.Stop();
        throw;
    }
}

void TPwCustomTabControl::DropAt(QPoint pos) {
    dragTimer_.Stop();
    EndDrag();
    const int target = rect().contains(pos) ? TabAtPos(pos.x(), pos.y()) : -1;
    if (target < 0 || target == tabIndex_) return;
    MoveCurrentTab(target);
    SetTabIndex(target);
}

void TPwCustomTabControl::EndDrag() {
    dragging_ = false;
    dropTarget_ = -1;
    dropMark_ = {};
    update();
}

}  // namespace kx
