#pragma once
// The base of every picker window that drops down under an edit: shown as a
// blocking drop-down with its own event loop, as a non-blocking drop-down
// that stays open while the user types in the edit, or as a modal dialog;
// placed inside the work area, sized by grips at its free edges, ended by
// keys and clicks outside, and reporting accept, accept-empty or cancel.
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>

#include "common/logging/errors.h"
#include "common/logging/kx_assert.h"  // EAssertionFailed: a broken precondition of a caller
#include "common/ui/kx_form_base.h"

class QEventLoop;

namespace kx {

enum TDropDownKind : uint8_t { ddkBlocking, ddkNonBlocking, ddkDialog };
enum TDropDownPosition : uint8_t { ddpBelow, ddpAbove };
enum TDropDownStateFlag : uint8_t { ddsClosed = 1, ddsShowing = 2, ddsOpen = 4 };
using TDropDownState = uint8_t;

// Hit-test codes of the sizing grips.
inline constexpr int HTNOWHERE = 0;
inline constexpr int HTRIGHT = 11;
inline constexpr int HTTOP = 12;
inline constexpr int HTTOPRIGHT = 14;
inline constexpr int HTBOTTOM = 15;
inline constexpr int HTBOTTOMRIGHT = 17;

class TQVC_DDForm : public TKxFormBase {
    Q_OBJECT
public:
    // owner: the edit (or any widget) the form belongs to; it is deleted with
    // it. ParentForm is the first form up the owner chain.
    explicit TQVC_DDForm(QWidget* owner);
    ~TQVC_DDForm() override;

    bool MouseDown = false;
    bool Sizable = true;
    TDropDownPosition DropDownPosition = ddpBelow;
    TDropDownState State() const { return state_; }
    TDropDownKind DropDownKind() const { return kind_; }
    void SetDropDownKind(TDropDownKind kind);
    bool DropShadow = false;  // the window system draws shadows of its own
    std::function<void(QObject* sender)> OnCloseUp;
    TKxFormBase* ParentForm() const { return parentForm_.data(); }
    void SetParentForm(TKxFormBase* form) { parentForm_ = form; }
    QWidget* DropDownEdit() const { return dropDownEdit_.data(); }

    virtual int DropDown(QWidget* edit, int left, int top, int width, int height);
    virtual int ShowAsDialog(QWidget* edit, int left, int top, int width, int height);
    virtual void DropDownNonBlocking(QWidget* edit, int left, int top, int width, int height, bool focusParent);
    virtual void StartSearch(const std::string& text);
    virtual bool CanAccept();
    virtual void Accept();
    virtual void AcceptEmpty();
    virtual void Cancel();
    void CloseUp();
    void DoCloseUp();

    // The grip under a point in screen coordinates (HT... or HTNOWHERE).
    int HitTestGrip(QPoint global);

protected:
    void DoClose(TCloseAction& action) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    friend class TDropDownLoopFilter;
    void CheckParentForm() const;
    void Place(int left, int top, int width, int height);
    void ApplyWindowFlags();
    void Hook();
    void Unhook();
    void FocusParent();
    void RunDropDownLoop();
    void EndDropDownLoop();
    void EscapeKey(QObject* sender, int& key, Qt::KeyboardModifiers shift);

    TDropDownState state_ = ddsClosed;
    TDropDownKind kind_ = ddkBlocking;
    QPointer<TKxFormBase> parentForm_;
    QPointer<QWidget> dropDownEdit_;
    bool hooked_ = false;
    QEventLoop* loop_ = nullptr;
    int sizing_ = HTNOWHERE;
    QPoint sizingStart_;
    QRect sizingGeometry_;
};

}  // namespace kx
