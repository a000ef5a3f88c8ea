// The designer's mouse and keys: pressing selects, inserts or starts a
// rubber band; dragging moves or resizes; keys move, resize and run the
// clipboard operations.
#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

#include "common/text/text_case.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_factory_props.h"
#include "common/ui/components/component_registry.h"
#include "common/ui/designer/design_geometry.h"
#include "common/ui/designer/design_values.h"
#include "common/ui/designer/designer_layers.h"
#include "common/ui/designer/designer_texts.h"
#include "common/ui/designer/form_designer.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

// A press that moves less than this is a click.
constexpr int kDragDistance = 3;
// The size of a control inserted by a click.
constexpr int kClickWidth = 76, kClickHeight = 24;

// Counts both axes together: a move by (2, 1) gives 3 and is a drag, one by (2, 0) is still a
// click.
bool FarEnough(const QPoint& a, const QPoint& b) { return (a - b).manhattanLength() >= kDragDistance; }

// A rectangle made from two points includes both, so a band from x 10 to x 20 is 11 wide.
// Normalizing lets the user drag up or to the left as well.
QRect BandOf(const QPoint& a, const QPoint& b) { return QRect(a, b).normalized(); }

// The edges a handle moves: left, top, right, bottom.
struct THandleEdges {
    bool Left, Top, Right, Bottom;
};
// Handles are numbered clockwise from the top left corner: 0 is top left, 2 top right, 4 bottom
// right, 6 bottom left, and the odd ones are the sides. Handle 2 thus moves Top and Right, handle
// 3 only Right.
THandleEdges EdgesOf(int handle) {
    return {handle == 0 || handle == 6 || handle == 7, handle <= 2, handle >= 2 && handle <= 4,
            handle >= 4 && handle <= 6};
}

// The visible page of a page control, which takes what lands on it.
QObject* LandingContainer(QObject* container) {
    if (auto* tabs = qobject_cast<QTabWidget*>(container); tabs && tabs->currentWidget()) return tabs->currentWidget();
    return container;
}

// The controls a new one of which shows its name as its caption.
bool ShowsCaption(QObject* control) {
    return (Is<QAbstractButton>(control) || Is<QLabel>(control) || Is<QGroupBox>(control) ||
            SameTextAscii(StoredClassName(control), "TPanel")) &&
           FindPropertyMap(control, "Caption");
}

}  // namespace

// Searches the selection backwards because the handle layer paints it forwards: where handles
// overlap, the one painted last is found first. Each handle catches one pixel more on every side
// than it shows. On -1 control is left as it was.
int TFormDesigner::HandleAt(const QPoint& at, QObject*& control) const {
    for (auto it = selection_.rbegin(); it != selection_.rend(); ++it) {
        if (*it == root_) continue;
        for (int h = 0; h < 8; ++h)
            if (HandleRect(*it, h).adjusted(-1, -1, 1, 1).contains(at)) {
                control = *it;
                return h;
            }
    }
    return -1;
}

// Walks up from the component under the mouse to the first one that can hold children. The page
// control is tested first, so that its visible page is returned and not the control itself; with
// no holder on the way, root takes the new control.
QObject* TFormDesigner::ContainerAt(QObject* receiver) const {
    for (QObject* o = DesignedComponentOf(receiver, root_); o; o = DesignedParentOf(o, root_)) {
        if (IsPageControl(o)) return LandingContainer(o);
        if (IsContainerControl(o, root_)) return o;
    }
    return root_;
}

// Decides what the press starts, and the order of the tests matters: a handle wins over an
// insertion, and an insertion over selecting. True means the press is used up. The choice is left
// in drag_, which MouseMove and MouseRelease act on.
bool TFormDesigner::MousePress(QObject* receiver, const QPoint& at, Qt::MouseButton button,
                               Qt::KeyboardModifiers mods) {
    if (button != Qt::LeftButton) return false;
    drag_ = TDrag::None;
    pressAt_ = dragAt_ = at;
    QObject* handled = nullptr;
    if (const int h = HandleAt(at, handled); h >= 0) {
        // The press is swallowed with drag_ still None, so a locked control neither resizes nor
        // lets the press through to what lies below its handle.
        if (IsLocked(handled)) return true;
        resized_ = handled;
        handleIndex_ = h;
        moved_ = {{handled, qobject_cast<QWidget*>(handled)->geometry()}};
        drag_ = TDrag::Resize;
        return true;
    }
    std::string cls;
    // The listener fills in the class to insert; an empty or unknown one lets the press go on as
    // an ordinary selection.
    if (OnInserting) OnInserting(cls);
    if (!cls.empty() && FindFormComponentClass(cls)) {
        insertClass_ = cls;
        // The parent is fixed at the press, so a band that ends over another container still
        // inserts where it began.
        bandParent_ = ContainerAt(receiver);
        drag_ = TDrag::Insert;
        return true;
    }
    QObject* target = DesignedComponentOf(receiver, root_);
    if (!target) return false;
    // Dragging on a container would move it, so Ctrl is the way to start a band inside one. Shift
    // keeps the earlier selection, to which FinishBand then adds.
    if (target == root_ || ((mods & Qt::ControlModifier) && IsContainerControl(target, root_))) {
        bandParent_ = target;
        drag_ = TDrag::Band;
        if (!(mods & Qt::ShiftModifier)) ClearSelection();
        return true;
    }
    if (mods & Qt::ShiftModifier) {
        if (IsSelected(target))
            Deselect(target);
        else
            Select(target, false);
        return true;
    }
    // A control that is already selected leaves the selection alone, so that dragging one of
    // several moves them together. Pending turns into a move once the mouse has gone far enough.
    if (!IsSelected(target)) Select(target, true);
    drag_ = TDrag::Pending;
    return true;
}

void TFormDesigner::MouseMove(const QPoint& at) {
    switch (drag_) {
        case TDrag::Pending:
            if (!FarEnough(at, pressAt_)) return;
            StartMoving();
            // DragTo measures from the press and not from this point, so the pixels spent on
            // passing the threshold are not lost.
            [[fallthrough]];
        case TDrag::Move: DragTo(at); break;
        case TDrag::Resize: ResizeTo(at); break;
        case TDrag::Band:
        case TDrag::Insert: handles_->SetBand(BandOf(pressAt_, at)); break;
        default: break;
    }
    dragAt_ = at;
}

void TFormDesigner::MouseRelease(const QPoint& at) {
    const TDrag drag = drag_;
    // Reset before the work below, so that a mouse move arriving while listeners run finds no drag
    // to continue. A press still Pending needs nothing more: its selection was made at the press.
    drag_ = TDrag::None;
    handles_->SetBand({});
    switch (drag) {
        case TDrag::Move:
            DragTo(at);
            Changed();
            break;
        case TDrag::Resize:
            ResizeTo(at);
            // A resize that ends at the starting bounds is not reported as a change.
            if (qobject_cast<QWidget*>(resized_)->geometry() != moved_.front().Start) Changed();
            break;
        case TDrag::Band:
            dragAt_ = at;
            FinishBand();
            break;
        case TDrag::Insert: FinishInsert(at); break;
        default: break;
    }
    moved_.clear();
}

// Records the starting bounds once; DragTo works from these and not from the current place. Locked
// controls are left out, so they stay put while the rest of the selection moves.
void TFormDesigner::StartMoving() {
    moved_.clear();
    for (QObject* c : TopSelected())
        if (!IsLocked(c)) moved_.push_back({c, qobject_cast<QWidget*>(c)->geometry()});
    drag_ = TDrag::Move;
}

void TFormDesigner::DragTo(const QPoint& at) {
    // The whole distance since the press is added to the starting place each time, so the rounding
    // of earlier steps does not add up.
    const QPoint delta = at - pressAt_;
    for (const TMoved& m : moved_) {
        if (!m.Control) continue;
        QPoint to = m.Start.topLeft() + delta;
        // The new corner is snapped, not the distance, so a control that began off the grid lands
        // on it.
        if (snap_) to = SnapPoint(to, gridX_, gridY_);
        SetControlBounds(m.Control, QRect(to, m.Start.size()));
    }
    Repaint();
}

void TFormDesigner::ResizeTo(const QPoint& at) {
    if (moved_.empty() || !moved_.front().Control) return;
    const QRect start = moved_.front().Start;
    const QPoint delta = at - pressAt_;
    const THandleEdges e = EdgesOf(handleIndex_);
    // These are x plus width and y plus height, one more than QRect::right() and bottom() give, so
    // that the differences below are the true sizes.
    int left = start.x(), top = start.y(), right = start.x() + start.width(), bottom = start.y() + start.height();
    const auto edge = [this](int value, int step) { return snap_ ? SnapValue(value, step) : value; };
    // A moved edge stops at the opposite one instead of turning the control over: with left 40 and
    // right 100, dragging the left handle by 80 gives min(120, 100) = 100 and a width of 0. Only
    // the moved edges are snapped.
    if (e.Left) left = std::min(edge(left + delta.x(), gridX_), right);
    if (e.Right) right = std::max(edge(right + delta.x(), gridX_), left);
    if (e.Top) top = std::min(edge(top + delta.y(), gridY_), bottom);
    if (e.Bottom) bottom = std::max(edge(bottom + delta.y(), gridY_), top);
    SetControlBounds(moved_.front().Control, QRect(left, top, right - left, bottom - top));
    Repaint();
}

void TFormDesigner::FinishBand() {
    const QRect band = BandOf(pressAt_, dragAt_);
    // A click in place of a band selects the container itself.
    if (!FarEnough(pressAt_, dragAt_)) {
        Select(bandParent_, true);
        return;
    }
    std::vector<QObject*> picked;
    // Touching the band is enough, a child need not lie inside it. Only the container's own
    // children are tried, compared in root coordinates, which the band is in too.
    for (QObject* child : StoredChildren(bandParent_))
        if (IsDesignedControl(child, root_) && SurfaceRect(qobject_cast<QWidget*>(child), root_).intersects(band))
            picked.push_back(child);
    // Added directly rather than through Select, so that listeners hear of the whole band once.
    for (QObject* c : picked)
        if (!IsSelected(c)) selection_.push_back(c);
    Repaint();
    emit SelectionChanged();
}

void TFormDesigner::FinishInsert(const QPoint& at) {
    QWidget* host = ChildHostOf(bandParent_);
    if (!host) return;
    // The mouse works in root coordinates, but the bounds of the new control count from the widget
    // that holds it, so both corners are converted.
    const QPoint from = host->mapFrom(root_.data(), pressAt_);
    QRect rect = FarEnough(pressAt_, at) ? BandOf(from, host->mapFrom(root_.data(), at))
                                         : QRect(from, QSize(kClickWidth, kClickHeight));
    try {
        InsertControl(insertClass_, bandParent_, rect);
    } catch (const EDesignError&) {
        // The class went away between the press and the release: nothing to insert.
    }
}

// Creates the control, places it and makes it the selection. The checks that throw come before the
// form is changed. The bounds go through SetDesignValue, so that they are stored as well as shown.
QObject* TFormDesigner::InsertControl(const std::string& className, QObject* container, const QRect& rect) {
    const TComponentClass* cls = FindFormComponentClass(className);
    if (!cls) throw EDesignError(DesignText(kDtUnknownClass, {className}));
    container = LandingContainer(container ? container : root_.data());
    if (!IsContainerControl(container, root_) && !IsPageControl(container))
        throw EDesignError(DesignText(kDtNotAContainer, {FromQString(container->objectName()), className}));
    const std::string name = NewComponentName(cls->Name);
    QObject* control = CreateFormComponent(cls->Name, container, name);
    if (!control) throw EDesignError(DesignText(kDtCannotHold, {FromQString(container->objectName()), className}));
    QRect r = rect.normalized();
    if (snap_) {
        const QPoint from = SnapPoint(r.topLeft(), gridX_, gridY_);
        // The far corner is snapped too, rather than the size, so both edges meet the grid. It is
        // built from the size because bottomRight() would be one pixel short.
        const QPoint to = SnapPoint(r.topLeft() + QPoint(r.width(), r.height()), gridX_, gridY_);
        r = QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
    }
    // A small band can have both corners snapped to the same grid line; it then gets one grid step
    // instead of no width.
    if (r.width() < 1) r.setWidth(gridX_);
    if (r.height() < 1) r.setHeight(gridY_);
    // Written in the class library's order: the place, then the caption.
    const std::pair<const char*, int> bounds[] = {
        {"Left", r.x()}, {"Top", r.y()}, {"Width", r.width()}, {"Height", r.height()}};
    for (const auto& [property, value] : bounds)
        if (FindPropertyMap(control, property)) SetDesignValue(root_, control, property, std::to_string(value));
    if (ShowsCaption(control)) SetDesignValue(root_, control, "Caption", name);
    if (auto* w = qobject_cast<QWidget*>(control)) w->show();
    // The new widget was stacked on top, so the handles have to be raised above it again.
    FitDesignLayers(root_, grid_, handles_);
    emit Notification(control, true);
    selection_ = {control};
    Repaint();
    emit SelectionChanged();
    emit ControlInserted(control);
    Changed();
    return control;
}

bool TFormDesigner::MoveSelection(int dx, int dy) {
    bool moved = false;
    for (QObject* c : TopSelected()) {
        if (IsLocked(c)) continue;
        const QRect g = qobject_cast<QWidget*>(c)->geometry();
        SetControlBounds(c, g.translated(dx, dy));
        // Compared with what the widget reports afterwards, so only a move that took effect counts
        // as a change.
        moved = moved || qobject_cast<QWidget*>(c)->geometry() != g;
    }
    if (moved) Changed();
    return moved;
}

bool TFormDesigner::ResizeSelection(int dw, int dh) {
    bool resized = false;
    for (QObject* c : TopSelected()) {
        if (IsLocked(c)) continue;
        const QRect g = qobject_cast<QWidget*>(c)->geometry();
        // Shrinking stops at zero: a width of 5 less 8 becomes 0.
        SetControlBounds(c, QRect(g.topLeft(), QSize(std::max(0, g.width() + dw), std::max(0, g.height() + dh))));
        resized = resized || qobject_cast<QWidget*>(c)->geometry() != g;
    }
    if (resized) Changed();
    return resized;
}

// The result tells whether the key was used. The letters count only with Ctrl, so that plain
// typing passes through; the arrow keys are used up even when nothing moves.
bool TFormDesigner::KeyPress(int key, Qt::KeyboardModifiers mods) {
    const bool ctrl = mods & Qt::ControlModifier, shift = mods & Qt::ShiftModifier;
    int dx = 0, dy = 0;
    switch (key) {
        case Qt::Key_Left: dx = -1; break;
        case Qt::Key_Right: dx = 1; break;
        case Qt::Key_Up: dy = -1; break;
        case Qt::Key_Down: dy = 1; break;
        case Qt::Key_Delete: DeleteSelection(); return true;
        case Qt::Key_Escape:  // up to the container
            // With several selected, or only root, Escape is used up without effect.
            if (selection_.size() == 1 && selection_[0] != root_) Select(DesignedParentOf(selection_[0], root_));
            return true;
        case Qt::Key_A: if (ctrl) SelectAll(); return ctrl;
        case Qt::Key_C: if (ctrl) Copy(); return ctrl;
        case Qt::Key_X: if (ctrl) Cut(); return ctrl;
        case Qt::Key_V:
            if (!ctrl) return false;
            try {
                Paste();
            } catch (const EDesignError&) {
                // A clipboard that holds no form text pastes nothing.
            }
            return true;
        default: return false;
    }
    // Ctrl gives single pixels and otherwise a grid step is taken, even with snapping off. With a
    // grid of 8, Shift+Left makes the selection 8 narrower and Ctrl+Shift+Left makes it 1
    // narrower.
    const int sx = ctrl ? 1 : gridX_, sy = ctrl ? 1 : gridY_;
    if (shift)
        ResizeSelection(dx * sx, dy * sy);
    else
        MoveSelection(dx * sx, dy * sy);
    return true;
}

}  // namespace kx
