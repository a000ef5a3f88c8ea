#pragma once
// The design surface over a form made by the component factory: while a
// designer is attached, every mouse and key event of the form's controls
// goes to the designer instead (the controls never react), and the
// designer selects, moves, resizes, inserts and deletes controls. It draws
// the grid under the controls and eight grab handles around each selected
// one, and tells its owner what happened through its signals, in the order
// a change runs: inserting (the hook), notification, inserted, modified.
#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "common/logging/errors.h"

class QMouseEvent;

namespace kx {

// An operation of the designer that cannot run (a pasted text that does
// not read, a class that is not registered); the message is for the user.
class EDesignError : public EKxError {
public:
    using EKxError::EKxError;
};

class TDesignGridLayer;
class TDesignHandleLayer;

class TFormDesigner : public QObject {
    Q_OBJECT
public:
    explicit TFormDesigner(QWidget* root, QObject* parent = nullptr);
    ~TFormDesigner() override;

    QWidget* Root() const { return root_; }

    // ---- selection (in selection order) ----
    const std::vector<QObject*>& Selection() const { return selection_; }
    bool IsSelected(const QObject* control) const;
    // exclusive clears the selection first.
    void Select(QObject* control, bool exclusive = true);
    void Deselect(QObject* control);
    void ClearSelection();
    // Every control of the form (not the form itself).
    void SelectAll();

    // ---- grid ----
    int GridX() const { return gridX_; }
    int GridY() const { return gridY_; }
    // A step below 1 counts as 1.
    void SetGridStep(int x, int y);
    bool ShowGrid() const { return showGrid_; }
    void SetShowGrid(bool show);
    bool SnapToGrid() const { return snap_; }
    void SetSnapToGrid(bool snap);

    // ---- locks and handles ----
    // A locked control cannot be moved, resized or deleted.
    void SetLocked(QObject* control, bool locked);
    bool IsLocked(const QObject* control) const;
    void SetHandleColours(const QColor& border, const QColor& handle, const QColor& inactive);
    QColor BorderColour() const { return border_; }
    // The colour the handles of a selected control are filled with: maroon
    // when locked, the inactive colour for the selected controls but the
    // last of several, else the handle colour.
    QColor HandleColourOf(const QObject* control) const;
    // Handle 0..7 clockwise from the top left corner, in root coordinates.
    QRect HandleRect(const QObject* control, int handle) const;

    // ---- hooks ----
    // Asked at each press on the surface: a registered class name put in
    // className makes the press insert a control of that class.
    std::function<void(std::string& className)> OnInserting;
    // The name of a new control of a class; empty hook: UniqueComponentName.
    std::function<std::string(const std::string& className)> NameHook;
    std::string NewComponentName(const std::string& className, const std::vector<std::string>& taken = {}) const;

    // ---- operations (each ends in one Modified when it changed something) ----
    // Moves or resizes the selected controls that are not locked; false
    // when nothing moved.
    bool MoveSelection(int dx, int dy);
    bool ResizeSelection(int dw, int dh);
    // Creates a control of a registered class on container (a page control
    // takes it on its visible page) at rect in the container's coordinates,
    // snapped when snapping is on; it becomes the selection. Raises
    // EDesignError for a class that is not registered.
    QObject* InsertControl(const std::string& className, QObject* container, const QRect& rect);
    // The clipboard as component text: our own type and plain text.
    bool CanCopy() const;
    bool CanPaste() const;
    std::string CopyText() const;
    void Copy();
    void Cut();
    // Pastes onto parent (null: the selected container, or the parent of
    // the selection, or the form); a text that does not read raises
    // EDesignError and changes nothing.
    std::vector<QObject*> PasteText(const std::string& text, QObject* parent = nullptr);
    std::vector<QObject*> Paste(QObject* parent = nullptr);
    // Deletes the selected controls that are not locked.
    void DeleteSelection();
    void BringToFront();
    void SendToBack();
    void AlignToGrid();
    // The selected windowed controls take the tab orders 0, 1, ... of their
    // parent in selection order; the others follow in their old order.
    void SetTabOrderFromSelection();
    // A new tab sheet in the selected page control (or the page control of
    // the selected tab sheet); null when the selection is none of those.
    QObject* NewChild();

    static const char* ClipboardMimeType();

signals:
    // inserted: true for a new control, false for one about to be removed.
    void Notification(QObject* component, bool inserted);
    void ControlInserted(QObject* control);
    void Modified();
    void SelectionChanged();
    // A double click on a control (or the form).
    void DoubleClicked(QObject* component);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TDrag { None, Pending, Move, Resize, Band, Insert };
    struct TMoved {
        QPointer<QObject> Control;
        QRect Start;  // in the parent's coordinates
    };

    bool IsOnSurface(const QObject* object) const;
    QPoint SurfacePoint(const QMouseEvent* event) const;
    bool MousePress(QObject* receiver, const QPoint& at, Qt::MouseButton button, Qt::KeyboardModifiers mods);
    void MouseMove(const QPoint& at);
    void MouseRelease(const QPoint& at);
    bool KeyPress(int key, Qt::KeyboardModifiers mods);
    int HandleAt(const QPoint& at, QObject*& control) const;
    QObject* ContainerAt(QObject* receiver) const;
    void StartMoving();
    void DragTo(const QPoint& at);
    void ResizeTo(const QPoint& at);
    void FinishBand();
    void FinishInsert(const QPoint& at);
    void Changed();
    void Repaint();
    void PruneSelection();
    std::vector<QObject*> TopSelected() const;
    QObject* PasteParent(QObject* parent) const;

    QPointer<QWidget> root_;
    TDesignGridLayer* grid_ = nullptr;
    TDesignHandleLayer* handles_ = nullptr;
    std::vector<QObject*> selection_;
    std::set<const QObject*> locked_;
    int gridX_ = 4, gridY_ = 4;
    bool showGrid_ = true, snap_ = true;
    QColor border_ = Qt::black, handle_ = Qt::black, inactive_ = Qt::gray;

    TDrag drag_ = TDrag::None;
    QPoint pressAt_, dragAt_;
    QObject* bandParent_ = nullptr;
    std::string insertClass_;
    QObject* resized_ = nullptr;
    int handleIndex_ = -1;
    std::vector<TMoved> moved_;

};

}  // namespace kx
