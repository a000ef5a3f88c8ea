/*
 * Takes the user's input away from the controls of a form and turns it into design actions. The
 * constructor puts an event filter on the whole application; input for the form or anything below
 * it ends in eventFilter, which hands it to the mouse and key handlers, while other input passes
 * untouched. The selection, locks, grid and colours are plain state, and their setters call
 * Repaint to refresh the grid and handle layers where the picture depends on them. The order of
 * the selection matters, because its last entry gets the active handle colour.
 */
#include "common/ui/designer/form_designer.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/designer_layers.h"

namespace kx {

namespace {

constexpr int kHandleSize = 6;
const QColor kLockedHandle(0x80, 0x00, 0x00);  // maroon

// The keys the surface answers itself.
bool IsDesignerKey(int key, Qt::KeyboardModifiers mods) {
    // The keypad flag is masked out, so Ctrl with a keypad key still counts as Ctrl alone.
    // Ctrl+Shift+C does not match and is left to the window's shortcuts.
    const bool ctrlOnly = (mods & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (key) {
        // These keys belong to the surface with any modifiers, unlike the letters below, which
        // need Ctrl alone.
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Delete:
        case Qt::Key_Escape: return true;
        case Qt::Key_A:
        case Qt::Key_C:
        case Qt::Key_V:
        case Qt::Key_X: return ctrlOnly;
        default: return false;
    }
}

// The events by which a control would react to the user.
bool IsUserInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu:
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
        case QEvent::HoverLeave:
        case QEvent::ToolTip:
        case QEvent::WhatsThis:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease: return true;
        default: return false;
    }
}

}  // namespace

TFormDesigner::TFormDesigner(QWidget* root, QObject* parent) : QObject(parent), root_(root) {
    grid_ = new TDesignGridLayer(root, this);
    handles_ = new TDesignHandleLayer(root, this);
    FitDesignLayers(root, grid_, handles_);
    grid_->show();
    handles_->show();
    // A filter on the application sees the events of every widget, so controls added later and the
    // inner widgets of compound controls are covered without a filter of their own.
    qApp->installEventFilter(this);
}

TFormDesigner::~TFormDesigner() {
    qApp->removeEventFilter(this);
    // root_ is a QPointer and reads null once the form is destroyed; the layers are deleted here
    // only while the form still exists.
    if (root_) {
        delete grid_;
        delete handles_;
    }
}

bool TFormDesigner::IsSelected(const QObject* control) const {
    return std::find(selection_.begin(), selection_.end(), control) != selection_.end();
}

void TFormDesigner::Select(QObject* control, bool exclusive) {
    if (!control || (control != root_ && !IsDesignedControl(control, root_))) return;
    if (exclusive) selection_.clear();
    // Without exclusive, a control that is already selected keeps its place in the order.
    // SelectionChanged is emitted even then.
    if (!IsSelected(control)) selection_.push_back(control);
    Repaint();
    emit SelectionChanged();
}

void TFormDesigner::Deselect(QObject* control) {
    const auto it = std::find(selection_.begin(), selection_.end(), control);
    if (it == selection_.end()) return;
    selection_.erase(it);
    Repaint();
    emit SelectionChanged();
}

void TFormDesigner::ClearSelection() {
    if (selection_.empty()) return;
    selection_.clear();
    Repaint();
    emit SelectionChanged();
}

void TFormDesigner::SelectAll() {
    selection_.clear();
    for (QObject* c : DesignedComponents(root_))
        if (IsDesignedControl(c, root_)) selection_.push_back(c);
    Repaint();
    emit SelectionChanged();
}

void TFormDesigner::SetGridStep(int x, int y) {
    gridX_ = std::max(1, x);
    gridY_ = std::max(1, y);
    Repaint();
}

void TFormDesigner::SetShowGrid(bool show) {
    showGrid_ = show;
    Repaint();
}

void TFormDesigner::SetSnapToGrid(bool snap) { snap_ = snap; }

void TFormDesigner::SetLocked(QObject* control, bool locked) {
    if (locked)
        locked_.insert(control);
    else
        locked_.erase(control);
    Repaint();
}

bool TFormDesigner::IsLocked(const QObject* control) const { return locked_.count(control) != 0; }

void TFormDesigner::SetHandleColours(const QColor& border, const QColor& handle, const QColor& inactive) {
    border_ = border;
    handle_ = handle;
    inactive_ = inactive;
    Repaint();
}

QColor TFormDesigner::HandleColourOf(const QObject* control) const {
    // The lock is tested first, so a locked control stays maroon even as the last one selected.
    // With A, B and C selected and unlocked, A and B get inactive_ and C gets handle_.
    if (IsLocked(control)) return kLockedHandle;
    if (selection_.size() > 1 && selection_.back() != control) return inactive_;
    return handle_;
}

// The handle must be 0 to 7, as it indexes both tables unchecked. Each table gives the position on
// one axis: for a control at (10, 20) sized 40 x 30, handle 3 is right and middle, so its centre
// is (50, 35) and the result is (47, 32, 6, 6). Anything that is not a widget gives an empty
// rectangle.
QRect TFormDesigner::HandleRect(const QObject* control, int handle) const {
    const auto* w = qobject_cast<const QWidget*>(control);
    if (!w || !root_) return {};
    const QRect r = SurfaceRect(w, root_);
    const int left = r.x(), right = r.x() + r.width(), top = r.y(), bottom = r.y() + r.height();
    const int cx = (left + right) / 2, cy = (top + bottom) / 2;
    static const int xs[8] = {0, 1, 2, 2, 2, 1, 0, 0};  // 0 left, 1 middle, 2 right
    static const int ys[8] = {0, 0, 0, 1, 2, 2, 2, 1};
    const int x = xs[handle] == 0 ? left : xs[handle] == 1 ? cx : right;
    const int y = ys[handle] == 0 ? top : ys[handle] == 1 ? cy : bottom;
    return {x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize, kHandleSize};
}

std::string TFormDesigner::NewComponentName(const std::string& className, const std::vector<std::string>& taken) const {
    // The hook's name is only a proposal: an empty one, one already on the form or one listed in
    // taken falls through to UniqueComponentName. The caller passes in taken the names to avoid
    // beyond those on the form.
    if (NameHook) {
        std::string name = NameHook(className);
        if (!name.empty() && !FindDesignedComponent(root_, name) &&
            std::find(taken.begin(), taken.end(), name) == taken.end())
            return name;
    }
    return UniqueComponentName(root_, className, taken);
}

bool TFormDesigner::IsOnSurface(const QObject* object) const {
    if (!root_ || object == grid_ || object == handles_) return false;
    // Walking up the parents makes the inner parts of a control count as surface too, such as the
    // line edit inside a combo box. The two layers are excluded above, so their own events are
    // never intercepted.
    for (const QObject* o = object; o; o = o->parent())
        if (o == root_) return true;
    return false;
}

bool TFormDesigner::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == root_) {
        if (type == QEvent::Close) {  // the designed form stays open
            // A close event starts out accepted, so stopping it is not enough; ignoring it is what
            // tells Qt to keep the window.
            event->ignore();
            return true;
        }
        // This stands before the input test because neither type is user input. The event then
        // goes on to the form as usual.
        if (type == QEvent::Resize || type == QEvent::ChildAdded) FitDesignLayers(root_, grid_, handles_);
    }
    if (!IsUserInput(type) || !IsOnSurface(watched)) return false;
    switch (type) {
        case QEvent::MouseButtonDblClick:
            // Qt sends the double click in place of a second press, so MousePress does not run for
            // it, yet a release still follows and reaches MouseRelease.
            if (QObject* c = DesignedComponentOf(watched, root_)) emit DoubleClicked(c);
            break;
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (watched->isWidgetType()) MousePress(watched, SurfacePoint(e), e->button(), e->modifiers());
            break;
        }
        case QEvent::MouseMove: MouseMove(SurfacePoint(static_cast<QMouseEvent*>(event))); break;
        case QEvent::MouseButtonRelease: MouseRelease(SurfacePoint(static_cast<QMouseEvent*>(event))); break;
        case QEvent::KeyPress: {
            auto* e = static_cast<QKeyEvent*>(event);
            KeyPress(e->key(), e->modifiers());
            break;
        }
        case QEvent::ShortcutOverride: {
            // The designer's own keys stay on the surface; the others (save,
            // the panes' keys) reach the shortcuts of the window around it.
            auto* e = static_cast<QKeyEvent*>(event);
            // Qt delivers an accepted override as an ordinary KeyPress, which comes back through
            // this filter to the KeyPress case. An ignored one leaves Qt free to match a shortcut.
            if (IsDesignerKey(e->key(), e->modifiers()))
                e->accept();
            else
                e->ignore();
            return true;
        }
        default: break;
    }
    // Input without a case of its own, such as wheel, hover, drag and touch, is swallowed here as
    // well. The results of MousePress and KeyPress are not consulted: the control must not see the
    // event either way.
    event->accept();
    return true;
}

// Where the mouse is on the surface: from the screen, since the control
// that took the press may move under it while it is dragged.
QPoint TFormDesigner::SurfacePoint(const QMouseEvent* event) const {
    return root_->mapFromGlobal(event->globalPosition().toPoint());
}

void TFormDesigner::Changed() {
    // Pruning comes first so that the repaint and the listeners of Modified find no control in the
    // selection that has left the form.
    PruneSelection();
    Repaint();
    emit Modified();
}

void TFormDesigner::Repaint() {
    if (!root_) return;
    grid_->update();
    handles_->update();
}

void TFormDesigner::PruneSelection() {
    const auto gone = [this](QObject* c) { return c != root_ && !IsDesignedControl(c, root_); };
    selection_.erase(std::remove_if(selection_.begin(), selection_.end(), gone), selection_.end());
}

// Leaves out a control when one of its ancestors is selected too: with a panel and a button on it
// selected, only the panel is returned, so the button is not handled twice. The form is skipped
// and the climb stops below it, so selecting the form hides none of its controls. Selection order
// is kept.
std::vector<QObject*> TFormDesigner::TopSelected() const {
    std::vector<QObject*> top;
    for (QObject* c : selection_) {
        if (c == root_) continue;
        bool inner = false;
        for (QObject* p = c->parent(); p && p != root_; p = p->parent())
            if (IsSelected(p)) inner = true;
        if (!inner) top.push_back(c);
    }
    return top;
}

}  // namespace kx
