/*
 * Shows a picker window in one of three ways: a blocking drop-down that runs a nested event loop
 * and returns a modal result, a non-blocking one that returns at once, or a modal dialog. Accept
 * and Cancel store the result first and then call CloseUp, which posts the end of the loop for a
 * blocking form, hides a non-blocking one directly and leaves a dialog alone. The window flags
 * follow from kind_ and the form style, so both are set before ApplyWindowFlags runs. While a
 * drop-down is open the form filters its parent's events; closing removes that filter and gives
 * the focus back.
 */
#include "common/ui/controls/dd_form.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "common/ui/controls/system_colours.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {
namespace {

// Both events are posted rather than handled by a direct call, so their work runs after the
// handler that caused them has returned.
const QEvent::Type kCloseUpEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kFocusParentEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The non-client types cover presses on title bars and borders; the wheel counts too, so scrolling
// outside the form also ends the loop.
bool IsMouseButtonEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel: return true;
    default: return false;
    }
}

bool IsLeftRelease(QEvent* e) {
    const auto type = e->type();
    if (type != QEvent::MouseButtonRelease && type != QEvent::NonClientAreaMouseButtonRelease) return false;
    return static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton;
}

}  // namespace

// Watches every event of the application while a blocking drop-down runs:
// a click outside ends it and is swallowed, Escape ends it, a click inside
// is dispatched as usual.
class TDropDownLoopFilter : public QObject {
public:
    explicit TDropDownLoopFilter(TQVC_DDForm* form) : form_(form) { qApp->installEventFilter(this); }
    ~TDropDownLoopFilter() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        // The return value is false, so the application still sees its own state change.
        if (e->type() == QEvent::ApplicationStateChange && qApp->applicationState() != Qt::ApplicationActive) {
            form_->EndDropDownLoop();  // the program lost the activation
            return false;
        }
        // Qt delivers a mouse event to the native window object before the widget. Skipping
        // non-widgets judges it at the widget and makes the cast below valid.
        if (!watched->isWidgetType()) return false;
        if (IsMouseButtonEvent(e->type())) return MouseEvent(static_cast<QWidget*>(watched), e);
        // No modal result is set here, so DropDown returns the last one stored, which is mrNone if
        // nothing was chosen.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            form_->EndDropDownLoop();
            return true;
        }
        return false;
    }

private:
    // MouseDown remembers a left press that began inside the form, so a drag may leave it without
    // closing it. Press inside, move out, release: the release outside just clears the flag, and
    // the next press outside ends the loop.
    bool MouseEvent(QWidget* target, QEvent* e) {
        if (target->window() == form_) {
            if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                form_->MouseDown = true;
            if (IsLeftRelease(e)) form_->MouseDown = false;
            return false;
        }
        if (!form_->MouseDown) {
            form_->EndDropDownLoop();
            return true;
        }
        if (IsLeftRelease(e)) form_->MouseDown = false;
        return false;
    }
    TQVC_DDForm* form_;
};

TQVC_DDForm::TQVC_DDForm(QWidget* owner) : TKxFormBase(owner) {
    parentForm_ = FindParentForm(owner);
    KeyPreview = true;
    OnKeyDown = [this](QObject* sender, int& key, Qt::KeyboardModifiers shift) { EscapeKey(sender, key, shift); };
    // Without tracking, mouseMoveEvent would run only with a button held and the grip cursors
    // would not appear on hover.
    setMouseTracking(true);
    ApplyWindowFlags();
}

TQVC_DDForm::~TQVC_DDForm() {
    // This comes first because DoClose chooses its branch by Destroying().
    BeginDestroy();
    if (kind_ == ddkNonBlocking && (state_ & ddsOpen)) {
        TCloseAction action = caFree;
        DoClose(action);
    }
    // When the form is deleted from inside its own loop, this lets loop.exec() return;
    // RunDropDownLoop and DropDown then notice the deletion through their QPointer.
    EndDropDownLoop();
    Unhook();
}

void TQVC_DDForm::SetDropDownKind(TDropDownKind kind) {
    if (kind_ == kind) return;
    kind_ = kind;
    ApplyWindowFlags();
}

void TQVC_DDForm::ApplyWindowFlags() {
    Qt::WindowFlags flags = kind_ == ddkDialog ? Qt::WindowFlags(Qt::Dialog)
                                               : Qt::WindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    if (FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    // Changing the flags of a visible Qt window hides it, so they are set only when they differ,
    // and the showing methods do it before show().
    if (windowFlags() != flags) setWindowFlags(flags);
    // A non-blocking list must not take the activation, because the user goes on typing in the
    // edit.
    setAttribute(Qt::WA_ShowWithoutActivating, kind_ == ddkNonBlocking);
}

void TQVC_DDForm::CheckParentForm() const {
    // parentForm_ is a QPointer, so this also throws once the parent form has been deleted.
    if (!parentForm_) throw EAssertionFailed("DropDownForm must have a parent form.");
}

// A negative width or height keeps the current one. With a work area from 0 to 1040, top 900 and
// height 200 would end at 1100, so the form moves to 700 and ends at the point. Top 100 and height
// 950 fits neither way and is pinned to 1040 - 950 = 90. The horizontal position is not adjusted.
void TQVC_DDForm::Place(int left, int top, int width, int height) {
    QRect g(left, top, width >= 0 ? width : this->width(), height >= 0 ? height : this->height());
    QScreen* screen = QGuiApplication::screenAt(QPoint(left, top));
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    const int workBottom = work.y() + work.height();
    DropDownPosition = ddpBelow;
    if (g.y() + g.height() > workBottom) {
        // Above the point; when it fits neither way it is pinned to the
        // work-area bottom, and never pushed above the work area.
        int y = top - g.height();
        // y + height equals top again, so the second test is true when the point itself lies below
        // the work area.
        if (y < work.y() || y + g.height() > workBottom) y = workBottom - g.height();
        g.moveTop(std::max(y, work.y()));
        DropDownPosition = ddpAbove;
    }
    setGeometry(g);
}

// hooked_ keeps the filter from being installed twice and lets Unhook be called from CloseUp, the
// cleanup and the destructor alike.
void TQVC_DDForm::Hook() {
    if (hooked_ || !parentForm_) return;
    parentForm_->installEventFilter(this);
    hooked_ = true;
}

void TQVC_DDForm::Unhook() {
    if (!hooked_) return;
    if (parentForm_) parentForm_->removeEventFilter(this);
    hooked_ = false;
}

void TQVC_DDForm::FocusParent() {
    if (!parentForm_) return;
    // The window is activated first, since a focus set in an inactive window takes effect only
    // when that window becomes active.
    parentForm_->activateWindow();
    if (QWidget* control = parentForm_->ActiveControl()) control->setFocus();
}

bool TQVC_DDForm::eventFilter(QObject* watched, QEvent* event) {
    if (hooked_ && watched == parentForm_ && event->type() == QEvent::WindowDeactivate) {
        // The parent lost the activation to another program's window (not to
        // this drop-down) while the user typed in it: the list goes.
        QWidget* active = QApplication::activeWindow();
        // Showing the form can itself deactivate the parent, so ddsShowing is excluded. A null
        // active window means that no window of this application is active.
        if (!(state_ & ddsShowing) && (state_ & ddsOpen) && kind_ == ddkNonBlocking && active != this &&
            (!active || active->window() != this))
            Cancel();
        return false;
    }
    return TKxFormBase::eventFilter(watched, event);
}

bool TQVC_DDForm::event(QEvent* e) {
    if (e->type() == kCloseUpEvent) {
        EndDropDownLoop();
        return true;
    }
    if (e->type() == kFocusParentEvent) {
        FocusParent();
        return true;
    }
    return TKxFormBase::event(e);
}

// The loop and the filter live on this stack frame, so loop_ is valid only while exec() runs. It
// is reset through self because the form may have been deleted meanwhile.
void TQVC_DDForm::RunDropDownLoop() {
    QEventLoop loop;
    TDropDownLoopFilter filter(this);
    loop_ = &loop;
    QPointer<TQVC_DDForm> self(this);
    loop.exec();
    if (self) loop_ = nullptr;
}

void TQVC_DDForm::EndDropDownLoop() {
    // Without a running loop this does nothing, so the destructor can call it for any kind.
    if (loop_) loop_->exit(0);
}

int TQVC_DDForm::DropDown(QWidget* edit, int left, int top, int width, int height) {
    CheckParentForm();
    SetModalResult(mrNone);
    kind_ = ddkBlocking;
    SetFormStyle(fsNormal);
    ApplyWindowFlags();
    dropDownEdit_ = edit;
    state_ |= ddsShowing;
    QPointer<TQVC_DDForm> self(this);
    // Shared by the normal end and the exception path. The state, the filter and the focus are
    // restored in both, unless the form is gone.
    auto cleanup = [&] {
        if (!self) return;
        hide();
        state_ = ddsClosed;
        Unhook();
        FocusParent();
    };
    try {
        Hook();
        Place(left, top, width, height);
        MouseDown = false;
        show();
        raise();
        activateWindow();
        // Closed and showing give way to open: 1 | 2 = 3 on entry becomes 4.
        state_ = (state_ & ~ddsShowing & ~ddsClosed) | ddsOpen;
        RunDropDownLoop();
    } catch (...) {
        cleanup();
        throw;
    }
    if (!self) return mrNone;
    // Read before the cleanup, which hides the window and moves the focus and so can run other
    // code.
    const int result = ModalResult();
    cleanup();
    return result;
}

int TQVC_DDForm::ShowAsDialog(QWidget* edit, int left, int top, int width, int height) {
    SetModalResult(mrNone);
    dropDownEdit_ = edit;
    kind_ = ddkDialog;
    SetFormStyle(fsNormal);
    ApplyWindowFlags();
    state_ |= ddsShowing;
    // Unlike in Place, a negative size here ends up as the minimum size, not the current one.
    Place(left, top, std::max(minimumWidth(), width), std::max(minimumHeight(), height));
    // The state is already open before ShowModal, which returns only when the dialog has ended.
    state_ = (state_ & ~ddsShowing & ~ddsClosed) | ddsOpen;
    QPointer<TQVC_DDForm> self(this);
    const int result = ShowModal();
    if (!self) return result;
    state_ = ddsClosed;
    if (parentForm_) FocusParent();
    return result;
}

void TQVC_DDForm::DropDownNonBlocking(QWidget* edit, int left, int top, int width, int height, bool focusParent) {
    CheckParentForm();
    // The form must be fully closed; a second call while it is open throws instead of moving it.
    if (state_ != ddsClosed) throw EAssertionFailed("Assertion failure");
    SetModalResult(mrNone);
    SetFormStyle(fsStayOnTop);
    dropDownEdit_ = edit;
    kind_ = ddkNonBlocking;
    ApplyWindowFlags();
    state_ |= ddsShowing;
    try {
        Hook();
        Place(left, top, width, height);
        if (!isVisible()) show();
    } catch (...) {
        // Marked open even on failure, so a later CloseUp passes its state test and hides and
        // unhooks the form.
        state_ = ddsOpen;
        throw;
    }
    state_ = ddsOpen;
    if (focusParent) QCoreApplication::postEvent(this, new QEvent(kFocusParentEvent));
}

void TQVC_DDForm::StartSearch(const std::string&) {}

bool TQVC_DDForm::CanAccept() { return true; }

void TQVC_DDForm::Accept() {
    // The result has to be stored before CloseUp, because DropDown reads it as soon as the loop
    // has ended.
    SetModalResult(mrOk);
    if (kind_ != ddkDialog) CloseUp();
}

void TQVC_DDForm::AcceptEmpty() { Accept(); }

void TQVC_DDForm::Cancel() {
    SetModalResult(mrCancel);
    if (kind_ != ddkDialog) CloseUp();
}

void TQVC_DDForm::CloseUp() {
    switch (kind_) {
    // Posted so that the handler running inside the loop can finish; hiding is left to the cleanup
    // in DropDown.
    case ddkBlocking: QCoreApplication::postEvent(this, new QEvent(kCloseUpEvent)); break;
    case ddkNonBlocking:
        // A repeated call finds the state closed and does nothing.
        if (!(state_ & ddsOpen)) break;
        hide();
        state_ = ddsClosed;
        Unhook();
        FocusParent();
        break;
    case ddkDialog: break;
    }
}

void TQVC_DDForm::DoCloseUp() {
    if (OnCloseUp) OnCloseUp(this);
}

void TQVC_DDForm::DoClose(TCloseAction& action) {
    if (Destroying() && kind_ == ddkNonBlocking) {
        TKxFormBase::DoClose(action);
        CloseUp();
        return;
    }
    CloseUp();
    // Hiding instead of freeing lets the same form be dropped down again.
    action = caHide;
}

void TQVC_DDForm::EscapeKey(QObject*, int& key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Escape) return;
    // A zero key marks the key as consumed. In a blocking drop-down the loop filter swallows
    // Escape earlier, so this serves the other two kinds.
    key = 0;
    if (IsModal()) {
        SetModalResult(mrCancel);
    } else {
        Close();
    }
}

void TQVC_DDForm::keyPressEvent(QKeyEvent* e) {
    // Escape addressed to the form itself is dropped; from its controls it
    // reaches the Escape handler through the key preview.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    TKxFormBase::keyPressEvent(e);
}

// Only the right edge and the edge away from the edit can be dragged. Below the edit, with right
// 300 and bottom 200, x 291 to 299 with y 191 to 199 is the corner, otherwise y 196 to 199 the
// bottom and x 296 to 299 the right edge. A hit also clears MouseDown, even when mouseMoveEvent is
// merely testing for the cursor.
int TQVC_DDForm::HitTestGrip(QPoint p) {
    if (!Sizable) return HTNOWHERE;
    const QRect g = frameGeometry();
    const int left = g.x(), top = g.y(), right = left + g.width(), bottom = top + g.height();
    const int x = p.x(), y = p.y();
    int hit = HTNOWHERE;
    if (DropDownPosition == ddpBelow) {
        if (bottom - 10 < y && y < bottom && right - 10 < x && x < right) hit = HTBOTTOMRIGHT;
        else if (bottom - 5 < y && y < bottom) hit = HTBOTTOM;
        else if (right - 5 < x && x < right) hit = HTRIGHT;
    } else {
        if (top < y && y < top + 5 && right - 5 < x && x < right) hit = HTTOPRIGHT;
        else if (top < y && y < top + 5) hit = HTTOP;
        else if (right - 5 < x && x < right) hit = HTRIGHT;
    }
    if (hit != HTNOWHERE) MouseDown = false;
    return hit;
}

void TQVC_DDForm::mousePressEvent(QMouseEvent* e) {
    if (kind_ != ddkDialog && e->button() == Qt::LeftButton) {
        sizing_ = HitTestGrip(e->globalPosition().toPoint());
        sizingStart_ = e->globalPosition().toPoint();
        sizingGeometry_ = geometry();
        if (sizing_ != HTNOWHERE) return;
    }
    TKxFormBase::mousePressEvent(e);
}

void TQVC_DDForm::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->globalPosition().toPoint();
    if (sizing_ == HTNOWHERE) {
        const int hit = kind_ == ddkDialog ? HTNOWHERE : HitTestGrip(p);
        setCursor(hit == HTBOTTOMRIGHT ? Qt::SizeFDiagCursor
                  : hit == HTTOPRIGHT  ? Qt::SizeBDiagCursor
                  : hit == HTRIGHT     ? Qt::SizeHorCursor
                  : hit != HTNOWHERE   ? Qt::SizeVerCursor
                                       : Qt::ArrowCursor);
        TKxFormBase::mouseMoveEvent(e);
        return;
    }
    // The offset is taken from the press and applied to the geometry saved then, so rounding does
    // not add up over many moves.
    const QPoint d = p - sizingStart_;
    QRect g = sizingGeometry_;
    if (sizing_ == HTRIGHT || sizing_ == HTBOTTOMRIGHT || sizing_ == HTTOPRIGHT) g.setWidth(g.width() + d.x());
    if (sizing_ == HTBOTTOM || sizing_ == HTBOTTOMRIGHT) g.setHeight(g.height() + d.y());
    // setTop keeps the bottom edge in place: dragging up by 20 makes the form 20 taller.
    if (sizing_ == HTTOP || sizing_ == HTTOPRIGHT) g.setTop(g.top() + d.y());
    // Dragging past the opposite edge makes a size negative; normalized() swaps the edges back.
    setGeometry(g.normalized());
}

void TQVC_DDForm::mouseReleaseEvent(QMouseEvent* e) {
    if (sizing_ != HTNOWHERE && e->button() == Qt::LeftButton) {
        sizing_ = HTNOWHERE;
        return;
    }
    TKxFormBase::mouseReleaseEvent(e);
}

void TQVC_DDForm::paintEvent(QPaintEvent* e) {
    TKxFormBase::paintEvent(e);
    if (kind_ == ddkDialog) return;
    QPainter painter(this);  // the one-pixel border of the drop-down window
    painter.setPen(ToQColor(SystemColor(6)));
    // A one-pixel pen paints one pixel beyond the rectangle's size, so it is shrunk to keep the
    // border inside.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kx
