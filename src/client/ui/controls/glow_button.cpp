#include "client/ui/controls/glow_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QShortcutEvent>

namespace kx {

TX2_GlowButton::TX2_GlowButton(QWidget* parent) : QWidget(parent) {
    resize(100, 41);
    setMouseTracking(true);
    setFocusPolicy(Qt::NoFocus);
    SetComponentStyle(0);
    // Until a style says otherwise: checked looks pressed, disabled looks plain.
    Appearance.Checked = Appearance.Down;
    Appearance.Disabled = Appearance.Normal;
}

// ---- content ----

void TX2_GlowButton::ContentChanged() {
    if (autoSize_) resize(ContentSize());
    update();
}

void TX2_GlowButton::SetCaption(const std::string& value) {
    if (value == caption_) return;
    caption_ = value;
    if (shortcutId_) releaseShortcut(shortcutId_);
    const QKeySequence mnemonic = QKeySequence::mnemonic(QString::fromStdString(value));
    shortcutId_ = mnemonic.isEmpty() ? 0 : grabShortcut(mnemonic);
    ContentChanged();
}

void TX2_GlowButton::SetNotes(std::vector<std::string> value) {
    notes_ = std::move(value);
    update();
}

void TX2_GlowButton::SetImageIndex(int value) { SetContentValue(imageIndex_, value); }

void TX2_GlowButton::SetMarginVert(int value) { SetContentValue(marginVert_, value); }

void TX2_GlowButton::SetMarginHorz(int value) { SetContentValue(marginHorz_, value); }

void TX2_GlowButton::SetSpacing(int value) {
    spacing_ = value;
    update();
}

void TX2_GlowButton::SetShowCaption(bool value) { SetContentValue(showCaption_, value); }

void TX2_GlowButton::SetAutoSize(bool value) {
    autoSize_ = value;
    ContentChanged();
}

// ---- down state and groups ----

void TX2_GlowButton::SetState(int state) {
    if (state == state_) return;
    state_ = state;
    update();
}

int TX2_GlowButton::RestingState() const {
    if (!down_) return kGlowNormal;
    return Style == bsCheck ? kGlowPressed : kGlowChecked;
}

void TX2_GlowButton::SetDown(bool value) {
    if (GroupIndex == 0 && Style == bsButton) {
        down_ = false;
        return;
    }
    if (Style == bsCheck) {
        down_ = value;
        SetState(RestingState());
        return;
    }
    if (value == down_ || (down_ && !AllowAllUp)) return;
    down_ = value;
    SetState(RestingState());
    if (down_) BroadcastDown();
}

void TX2_GlowButton::BroadcastDown() {
    if (!parentWidget()) return;
    for (auto* other : parentWidget()->findChildren<TX2_GlowButton*>(Qt::FindDirectChildrenOnly))
        if (other != this) other->GroupButtonDown(GroupIndex, this);
}

void TX2_GlowButton::GroupButtonDown(int group, const TX2_GlowButton* sender) {
    if (group != GroupIndex || !sender->down_ || !down_) return;
    down_ = false;
    SetState(kGlowNormal);
}

// ---- clicks and the drop-down menu ----

void TX2_GlowButton::Click() {
    if (OnClick)
        OnClick(*this);
    else if (action_)
        action_->trigger();
}

void TX2_GlowButton::DoDropDown(bool byMouse) {
    if (OnDropDown) OnDropDown(*this);
    SetState(kGlowPressed);
    repaint();
    QPoint at = DropDownDirection == ddRight ? QPoint(width(), 0) : QPoint(0, height());
    if (DropDownDirection == ddDown && ButtonFrame == bfHalfCircle) at.rx() += height() / 2 - (byMouse ? 2 : 0);
    if (DropDownMenu) DropDownMenu->exec(mapToGlobal(at));
    leftHeld_ = false;
    SetState(RestingState());
}

bool TX2_GlowButton::InDropDownPart(const QPoint& p) const {
    if (!DropDownButton) return false;
    return DropDownPosition == dpBottom ? p.y() > height() - DropDownSize : p.x() > width() - DropDownSize;
}

bool TX2_GlowButton::PressOpensDropDown(const QPoint& p) const {
    return DropDownButton && (!DropDownSplit || InDropDownPart(p));
}

// ---- events ----

bool TX2_GlowButton::event(QEvent* e) {
    if (e->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(e)->shortcutId() == shortcutId_) {
        if (DropDownMenu)
            DoDropDown(false);
        else
            Click();
        return true;
    }
    return QWidget::event(e);
}

void TX2_GlowButton::enterEvent(QEnterEvent* e) {
    mouseInside_ = true;
    update();
    QWidget::enterEvent(e);
}

void TX2_GlowButton::leaveEvent(QEvent* e) {
    mouseInside_ = mouseInDropDown_ = leftHeld_ = false;
    update();
    QWidget::leaveEvent(e);
}

void TX2_GlowButton::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (DropDownButton && DropDownSplit) {
        const bool over = InDropDownPart(p);
        if (over != mouseInDropDown_) {
            mouseInDropDown_ = over;
            update();
        }
    }
    if (!leftHeld_ || (Style == bsCheck && down_)) return;
    if (rect().contains(p))
        SetState(down_ ? kGlowChecked : kGlowPressed);
    else
        SetState(down_ ? kGlowChecked : kGlowNormal);
}

void TX2_GlowButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    leftHeld_ = true;
    if (TabStop) {
        setFocusPolicy(Qt::StrongFocus);
        setFocus(Qt::MouseFocusReason);
    }
    if (PressOpensDropDown(e->position().toPoint())) {
        DoDropDown(true);
        return;
    }
    SetState(kGlowPressed);
    if (Style == bsCheck) SetDown(!down_);
}

void TX2_GlowButton::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !leftHeld_) return QWidget::mouseReleaseEvent(e);
    leftHeld_ = false;
    const bool inside = rect().contains(e->position().toPoint());
    if (inside) {
        // A check button toggled on the press already.
        if (Style == bsButton && GroupIndex != 0) SetDown(!down_);
        SetState(RestingState());
        Click();
    } else {
        SetState(RestingState());
    }
    mouseInside_ = inside;
}

void TX2_GlowButton::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F4 && DropDownButton) {
        DoDropDown(false);
    } else if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space) {
        keyHeld_ = true;
        SetState(kGlowPressed);
    } else {
        QWidget::keyPressEvent(e);
    }
}

void TX2_GlowButton::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;
    keyHeld_ = false;
    SetState(RestingState());
    QWidget::keyReleaseEvent(e);
}

}  // namespace kx
