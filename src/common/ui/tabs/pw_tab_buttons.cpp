/*
 * Implements the small buttons beside the tabs: their mouse handling, faces and glyphs. The base
 * class tracks a left press and whether the mouse is still over the button, and calls Clicked when
 * the release falls inside. The scroller replaces that handling with its own, as it has two halves
 * and repeats by timer while held. Colours, orientation and tab order are asked from the owning
 * tab control at each paint, so the buttons keep no copies of them. The glyph functions at the end
 * draw pixel by pixel around the centre of a rectangle.
 */
#include "common/ui/tabs/pw_tab_buttons.h"

#include <QMouseEvent>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/tabs/pw_tab_colours.h"
#include "common/ui/tabs/pw_tab_control.h"

namespace kx {

TPwTabButtonBase::TPwTabButtonBase(TPwCustomTabControl* owner) : QWidget(owner), owner_(owner) {
    // Qt does not clear the background for such a widget, so each paintEvent must cover the whole
    // area; PaintFace does that for its rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click on the button leaves the keyboard focus where it is.
    setFocusPolicy(Qt::NoFocus);
}

// Pressing shows by swapping the two gradient colours; the flat face looks the same either way,
// and only the glyph moves.
void TPwTabButtonBase::PaintFace(QPainter& p, const QRect& r, bool pressed) const {
    const TPwTabColors& c = owner_->TabColors();
    const QColor frame = ToQColor(owner_->FrameColor());
    if (owner_->UseGradients()) {
        const QRect inner = r.adjusted(1, 1, -1, -1);
        // Upward gradient: colour1 at the bottom.
        if (pressed)
            pwtab::FillGradient(p, inner, pwtab::kGradientUpward, 1, c.Unselected(), c.Shadow());
        else
            pwtab::FillGradient(p, inner, pwtab::kGradientUpward, 1, c.Shadow(), c.Unselected());
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so it is shrunk to keep the frame inside r.
        p.drawRect(r.adjusted(0, 0, -1, -1));
    } else {
        p.setPen(frame);
        p.setBrush(ToQColor(c.Unselected()));
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TPwTabButtonBase::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    pressed_ = inside_ = true;
    update();
}

void TPwTabButtonBase::mouseMoveEvent(QMouseEvent* e) {
    // While the button is held, Qt keeps sending moves from outside the widget as well, so leaving
    // and coming back both arrive here.
    if (!pressed_) return;
    const bool in = rect().contains(e->position().toPoint());
    if (in != inside_) {
        inside_ = in;
        update();
    }
}

// Clicked comes last: the handler finds the button already released, and nothing of the button is
// used after it returns.
void TPwTabButtonBase::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    const bool in = rect().contains(e->position().toPoint());
    pressed_ = inside_ = false;
    update();
    if (in) Clicked();
}

// --- scroller ---

TPwTabScroller::TPwTabScroller(TPwCustomTabControl* owner) : TPwTabButtonBase(owner) {
    timer_.OnTimer = [this] { Tick(); };
}

void TPwTabScroller::SetVertical(bool v) {
    if (vertical_ == v) return;
    vertical_ = v;
    update();
}

// The middle pixel belongs to the upper or right half: at a height of 20, y = 10 is still the
// upper half; at a width of 20, x = 10 is the right one.
bool TPwTabScroller::UpRightHalf(QPoint p) const {
    return vertical_ ? p.y() <= height() / 2 : p.x() >= width() / 2;
}

// Sliding onto the other half counts as leaving, so a press never changes its direction.
bool TPwTabScroller::InPressedHalf(QPoint p) const {
    return rect().contains(p) && UpRightHalf(p) == upRight_;
}

void TPwTabScroller::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // The half is fixed at the press; moves, ticks and the release compare against it.
    upRight_ = UpRightHalf(e->position().toPoint());
    pressed_ = inside_ = true;
    update();
    // The press holds the mouse (Qt's implicit grab) until the release.
    timer_.SetInterval(400);
    // Nothing scrolls at the press itself. The first step comes from the release or, if held, from
    // the tick after 400 ms. The interval is set anew since Tick shortens it.
    timer_.Start();
}

void TPwTabScroller::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const bool in = InPressedHalf(e->position().toPoint());
    if (in != inside_) {
        inside_ = in;
        update();
    }
}

void TPwTabScroller::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton || !pressed_) return;
    // The timer stops before the last step, so no tick can follow it. A release in the pressed
    // half takes this step even after ticks have already scrolled.
    timer_.Stop();
    pressed_ = false;
    if (InPressedHalf(e->position().toPoint())) FireHalf();
    inside_ = false;
    update();
}

void TPwTabScroller::Tick() {
    // After the first delay the steps come every 100 ms.
    timer_.SetInterval(100);
    // The timer goes on running while the mouse is outside, so scrolling resumes when it returns
    // to the pressed half.
    if (!inside_ || !pressed_) return;
    try {
        FireHalf();
    } catch (...) {
        // Stopped before the error goes on, or a failing handler would be called again at each
        // tick.
        timer_.Stop();
        throw;
    }
}

void TPwTabScroller::FireHalf() {
    const auto& handler = upRight_ ? OnUpRightClick : OnDownLeftClick;
    if (handler) handler();
}

void TPwTabScroller::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    // Each half reaches one pixel past the middle.
    const QRect first = vertical_ ? QRect(0, h / 2, w, h - h / 2) : QRect(0, 0, w / 2 + 1, h);
    // The shared pixel makes the two frames meet in one line: at a height of 20 the lower half
    // covers rows 10 to 19 and the upper one 0 to 10.
    const QRect second = vertical_ ? QRect(0, 0, w, h / 2 + 1) : QRect(w / 2, 0, w - w / 2, h);
    const bool backEnabled = Owner()->FirstShownTab() > 0;
    // Hidden tabs at the end do not count: scrolling forward is possible while the last visible
    // tab is not fully shown. With no visible tab, last stays -1 and forward is disabled.
    int last = -1;
    for (int i = Owner()->TabCount() - 1; i >= 0 && last < 0; --i)
        if (Owner()->Tab(i).Visible) last = i;
    const bool forwardEnabled = last >= 0 && !Owner()->TabFullyShown(last);
    const bool standard = Owner()->TabSequence() == TPwTabSequence::tsStandard;
    // Which half moves forward depends on the tab sequence, and tabs on the right side turn the
    // rule round.
    const bool upRightForward = Owner()->TabOrientation() == TPwTabOrientation::toRight ? !standard : standard;
    const QColor disabled = ToQColor(clBtnShadow);
    auto half = [&](const QRect& r, bool upRight, TPwArrow arrow) {
        const bool down = pressed_ && inside_ && upRight_ == upRight;
        PaintFace(p, r, down);
        const bool enabled = upRight == upRightForward ? forwardEnabled : backEnabled;
        // A disabled half still shows its face pressed, but its arrow stays grey and in place.
        DrawArrowGlyph(p, r, arrow, down && enabled, enabled ? QColor(Qt::black) : disabled);
    };
    half(first, false, vertical_ ? TPwArrow::Down : TPwArrow::Left);
    half(second, true, vertical_ ? TPwArrow::Up : TPwArrow::Right);
}

// --- close and menu buttons ---

void TPwTabCloseButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool down = pressed_ && inside_;
    PaintFace(p, rect(), down);
    DrawCloseGlyph(p, rect(), down, Qt::black);
}

TPwTabMenuButton::TPwTabMenuButton(TPwCustomTabControl* owner) : TPwTabButtonBase(owner) {}

// Rebuilds the menu from the tabs as they are now, so captions, states and indices are current
// when it opens.
void TPwTabMenuButton::FillMenu() {
    menu_.clear();
    TPwCustomTabControl* owner = Owner();
    for (int i = 0; i < owner->TabCount(); ++i) {
        const TPwTabData& tab = owner->Tab(i);
        if (!tab.Visible) continue;
        QAction* item = menu_.addAction(QString::fromStdString(tab.Caption));
        item->setEnabled(tab.Enabled);
        item->setCheckable(true);
        item->setChecked(i == owner->TabIndex());
        // A disabled tab uses its own disabled image if it has one, where -1 means none: with
        // DisabledIndex 5 and ImageIndex 2 it shows 5 when disabled and 2 when enabled.
        const int image = !tab.Enabled && tab.DisabledIndex != -1 ? tab.DisabledIndex : tab.ImageIndex;
        if (owner->Images() && image >= 0) item->setIcon(owner->Images()->Image(image));
        // Captures the control's tab index, not the menu position; the two differ as soon as a
        // hidden tab is skipped.
        connect(item, &QAction::triggered, this, [owner, i] { owner->SetTabIndex(i); });
    }
}

void TPwTabMenuButton::Clicked() {
    // Must come before the placing below, which needs the width of the filled menu.
    FillMenu();
    const auto side = Owner()->TabOrientation();
    const bool standard = Owner()->TabSequence() == TPwTabSequence::tsStandard;
    QPoint corner;
    bool rightAligned = false;
    switch (side) {
        case TPwTabOrientation::toTop:
            corner = standard ? rect().bottomRight() : rect().bottomLeft();
            rightAligned = standard;
            break;
        case TPwTabOrientation::toLeft: corner = rect().topRight(); break;
        case TPwTabOrientation::toBottom:
            corner = standard ? rect().topRight() : rect().topLeft();
            rightAligned = standard;
            break;
        case TPwTabOrientation::toRight:
            corner = rect().topLeft();
            rightAligned = true;
            break;
    }
    QPoint at = mapToGlobal(corner);
    // Moves the menu left by its width, so that its right edge meets the corner. The size hint is
    // used because the menu has not been laid out on screen yet.
    if (rightAligned) at.rx() -= menu_.sizeHint().width();
    // popup returns at once; the choice arrives later through the actions' triggered signals.
    menu_.popup(at);
}

void TPwTabMenuButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool down = pressed_ && inside_;
    PaintFace(p, rect(), down);
    // The orientation's value is the index, so the arrows must follow the order of
    // TPwTabOrientation.
    static const TPwArrow towardsCard[] = {TPwArrow::Down, TPwArrow::Right, TPwArrow::Up, TPwArrow::Left};
    DrawArrowGlyph(p, rect(), towardsCard[static_cast<int>(Owner()->TabOrientation())], down, Qt::black);
}

// --- glyphs ---

void DrawArrowGlyph(QPainter& p, const QRect& r, TPwArrow arrow, bool pressed, const QColor& colour) {
    int x = r.left() + r.width() / 2, y = r.top() + r.height() / 2;
    // The glyph moves one pixel right and down when pressed, but only on buttons wider than 15
    // pixels.
    if (pressed && r.width() > 15) ++x, ++y;
    p.setPen(colour);
    // Four lines side by side make the triangle. Up starts with its tip at y - 1 and ends 7 pixels
    // wide at y + 2; Down runs through the same rows from wide to tip. Left and Right do the same
    // in the columns x - 2 to x + 1.
    for (int i = 0; i < 4; ++i) {
        const int half = i;  // lines of 1, 3, 5 and 7 pixels
        switch (arrow) {
            case TPwArrow::Up: p.drawLine(x - half, y - 3 + i + 2, x + half, y - 3 + i + 2); break;
            case TPwArrow::Down: p.drawLine(x - (3 - i), y - 3 + i + 2, x + (3 - i), y - 3 + i + 2); break;
            case TPwArrow::Left: {
                // With an even height the centre falls on the lower of the two middle rows, so the
                // arrow goes one up: at a height of 16, row 7 instead of 8.
                const int yy = y - (r.height() % 2 == 0 ? 1 : 0);
                p.drawLine(x - 2 + i, yy - half, x - 2 + i, yy + half);
                break;
            }
            case TPwArrow::Right: {
                const int yy = y - (r.height() % 2 == 0 ? 1 : 0);
                p.drawLine(x - 2 + i, yy - (3 - i), x - 2 + i, yy + (3 - i));
                break;
            }
        }
    }
}

void DrawCloseGlyph(QPainter& p, const QRect& r, bool pressed, const QColor& colour) {
    int x = r.left() + r.width() / 2, y = r.top() + r.height() / 2 - (r.height() % 2 == 0 ? 1 : 0);
    if (pressed && r.width() > 15) ++x, ++y;
    p.setPen(colour);
    auto run = [&](int row, int from, int to) { p.drawLine(x + from, y + row, x + to, y + row); };
    // The cross is 7 by 7 pixels and symmetric, so rows 1 to 3 are drawn once above and once below
    // the middle row.
    for (int sign : {-1, 1}) {
        run(3 * sign, -3, -2);
        run(3 * sign, 2, 3);
        run(2 * sign, -3, -1);
        run(2 * sign, 1, 3);
        run(1 * sign, -2, 2);
    }
    run(0, -1, 1);
}

}  // namespace kx
