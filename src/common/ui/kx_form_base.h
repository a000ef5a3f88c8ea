#pragma once
// The least base window the foundation's forms need: a top-level widget with
// a modal result, a modal loop, a key preview and a close handling that
// subclasses extend through DoClose. The client's own base window class
// takes its place under these forms later, keeping DoClose.
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "common/logging/errors.h"

class QEventLoop;

namespace kx {

// The silent exception: a handler that raises it ends the action without a
// message.
class EAbort : public EKxError {
public:
    EAbort() : EKxError("Operation aborted") {}
};

enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TFormStyle : uint8_t { fsNormal, fsStayOnTop };

// Modal results of the class library.
inline constexpr int mrNone = 0;
inline constexpr int mrOk = 1;
inline constexpr int mrCancel = 2;

class TKxFormBase : public QWidget {
    Q_OBJECT
public:
    explicit TKxFormBase(QWidget* parent = nullptr);
    ~TKxFormBase() override;

    int ModalResult() const { return modalResult_; }
    // A non-zero result ends a running ShowModal.
    void SetModalResult(int result);
    // Shows the form application-modal until ModalResult is set or the form
    // closes; gives ModalResult (Cancel when closed without one).
    int ShowModal();
    bool IsModal() const { return modalLoop_ != nullptr; }
    // Asks the close handling; the form hides, frees itself or stays
    // (caNone). Gives the action taken.
    TCloseAction Close();
    bool Destroying() const { return destroying_; }
    void SetFormStyle(TFormStyle style);
    TFormStyle FormStyle() const { return formStyle_; }

    // Key preview: keys of the controls on the form reach OnKeyDown first;
    // a handler that sets key to 0 consumes it.
    bool KeyPreview = false;
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;
    std::function<void(QObject* sender, TCloseAction& action)> OnClose;

    // The control that had the focus on the form last.
    QWidget* ActiveControl() const { return activeControl_.data(); }
    void SetActiveControl(QWidget* control) { activeControl_ = control; }

protected:
    // The action a close starts from, before the close handling decides.
    virtual TCloseAction DefaultCloseAction() const { return caHide; }
    // The close handling: runs OnClose; subclasses extend it.
    virtual void DoClose(TCloseAction& action);
    // Called first in the destructor of a subclass, so that DoClose sees a
    // form being destroyed.
    void BeginDestroy() { destroying_ = true; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void WatchChildren(QObject* object);
    int modalResult_ = mrNone;
    QEventLoop* modalLoop_ = nullptr;
    bool destroying_ = false;
    bool closing_ = false;
    TFormStyle formStyle_ = fsNormal;
    QPointer<QWidget> activeControl_;
    // The key last previewed for a control. A key the control took never
    // comes up to the form, and the next key may be built at its address:
    // what the event says tells the two apart.
    struct TPreviewedKey {
        TPreviewedKey() = default;
        explicit TPreviewedKey(const QKeyEvent* e)
            : Event(e), Key(e->key()), Modifiers(e->modifiers()), Stamp(e->timestamp()), Text(e->text()) {}
        bool Is(const QKeyEvent* e) const {
            return e == Event && e->key() == Key && e->modifiers() == Modifiers && e->timestamp() == Stamp &&
                   e->text() == Text;
        }
        const QKeyEvent* Event = nullptr;
        int Key = 0;
        Qt::KeyboardModifiers Modifiers;
        quint64 Stamp = 0;
        QString Text;
    };
    TPreviewedKey previewed_;
};

// The first TKxFormBase up the parent (or owner) chain of object, or null.
TKxFormBase* FindParentForm(QObject* object);

}  // namespace kx
