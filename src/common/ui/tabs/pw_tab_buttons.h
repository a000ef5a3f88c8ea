#pragma once
// The three small buttons of the tab strip: the scroller (two halves with
// auto-repeat), the close button and the tab-list menu button.
#include <QMenu>
#include <QWidget>

#include <functional>

#include "common/ui/tabs/pw_timer.h"

namespace kx {

class TPwCustomTabControl;

// A button of the strip: pressed while the mouse is down on it, inside
// while the mouse is over it.
class TPwTabButtonBase : public QWidget {
    Q_OBJECT
public:
    explicit TPwTabButtonBase(TPwCustomTabControl* owner);
    bool Pressed() const { return pressed_; }
    bool Inside() const { return inside_; }

protected:
    TPwCustomTabControl* Owner() const { return owner_; }
    // The face: a gradient or a flat fill in the owner's tab colours.
    void PaintFace(QPainter& p, const QRect& r, bool pressed) const;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    virtual void Clicked() {}
    bool pressed_ = false, inside_ = false;

private:
    TPwCustomTabControl* owner_;
};

class TPwTabScroller : public TPwTabButtonBase {
    Q_OBJECT
public:
    explicit TPwTabScroller(TPwCustomTabControl* owner);
    bool Vertical() const { return vertical_; }
    void SetVertical(bool v);
    TPwTimer& RepeatTimer() { return timer_; }
    // The left and bottom halves / the right and top halves.
    std::function<void()> OnDownLeftClick, OnUpRightClick;
    // The pressed half is the right or top one.
    bool UpRightPressed() const { return upRight_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool InPressedHalf(QPoint p) const;
    bool UpRightHalf(QPoint p) const;
    void Tick();
    void FireHalf();
    bool vertical_ = false, upRight_ = false;
    TPwTimer timer_{400};
};

class TPwTabCloseButton : public TPwTabButtonBase {
    Q_OBJECT
public:
    explicit TPwTabCloseButton(TPwCustomTabControl* owner) : TPwTabButtonBase(owner) {}
    std::function<void()> OnClose;

protected:
    void paintEvent(QPaintEvent* e) override;
    void Clicked() override {
        if (OnClose) OnClose();
    }
};

class TPwTabMenuButton : public TPwTabButtonBase {
    Q_OBJECT
public:
    explicit TPwTabMenuButton(TPwCustomTabControl* owner);
    QMenu& Menu() { return menu_; }
    // Refills the menu with the visible tabs (done before it pops up).
    void FillMenu();

protected:
    void paintEvent(QPaintEvent* e) override;
    void Clicked() override;

private:
    QMenu menu_;
};

// Glyphs of the buttons, drawn around the centre of r.
enum class TPwArrow { Up, Down, Left, Right };
void DrawArrowGlyph(QPainter& p, const QRect& r, TPwArrow arrow, bool pressed, const QColor& colour);
void DrawCloseGlyph(QPainter& p, const QRect& r, bool pressed, const QColor& colour);

}  // namespace kx
