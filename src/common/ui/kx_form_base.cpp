/*
 * Runs a window's modal loop, closing and key preview. ShowModal blocks in a nested event loop
 * until SetModalResult, Close or the destructor ends it through modalLoop_. The form filters the
 * events of the widgets below it, which feeds both the key preview and the record of the last
 * focused control.
 */
#include "common/ui/kx_form_base.h"

#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>

namespace kx {

TKxFormBase::TKxFormBase(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Key preview and the active control need every child's events.
    installEventFilter(this);
}

TKxFormBase::~TKxFormBase() {
    destroying_ = true;
    if (modalLoop_) modalLoop_->exit(mrCancel);
}

void TKxFormBase::SetModalResult(int result) {
    modalResult_ = result;
    if (result != mrNone && modalLoop_) modalLoop_->exit(result);
}

int TKxFormBase::ShowModal() {
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    // The form may be deleted while the loop runs; its members must not be touched after that.
    QPointer<TKxFormBase> self(this);
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!self) return mrCancel;
    modalLoop_ = nullptr;
    hide();
    setWindowModality(Qt::NonModal);
    if (modalResult_ == mrNone) modalResult_ = mrCancel;
    return modalResult_;
}

TCloseAction TKxFormBase::Close() {
    // A Close called from within the close handling gets caNone instead of running the handler
    // again.
    if (closing_) return caNone;
    closing_ = true;
    TCloseAction action = DefaultCloseAction();
    DoClose(action);
    closing_ = false;
    if (action == caNone) return action;
    // A modal form only ends its loop here; ShowModal hides it, and caFree does not delete it.
    if (modalLoop_) {
        if (modalResult_ == mrNone) SetModalResult(mrCancel);
        return action;
    }
    if (action == caFree) {
        hide();
        // Deferred, since Close may be running inside one of the form's own events.
        deleteLater();
    } else if (action == caHide) {
        hide();
    }
    return action;
}

void TKxFormBase::DoClose(TCloseAction& action) {
    if (OnClose) OnClose(this, action);
}

void TKxFormBase::SetFormStyle(TFormStyle style) {
    if (formStyle_ == style) return;
    formStyle_ = style;
    const bool visible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, style == fsStayOnTop);
    // Changing a window flag hides the window, so a visible form has to be shown again.
    if (visible) show();
}

void TKxFormBase::closeEvent(QCloseEvent* e) {
    // The window system's close request runs the form's own close handling.
    if (Close() == caNone) {
        e->ignore();
    } else {
        e->accept();
    }
}

void TKxFormBase::keyPressEvent(QKeyEvent* e) {
    if (KeyPreview && OnKeyDown && !previewed_.Is(e)) {
        int key = e->key();
        OnKeyDown(this, key, e->modifiers());
        if (key == 0) return;
    }
    QWidget::keyPressEvent(e);
}

void TKxFormBase::WatchChildren(QObject* object) {
    // Children present now are reached by the recursion, later ones through the ChildAdded event
    // of the widget watched here.
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) WatchChildren(child);
    }
}

bool TKxFormBase::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType()) WatchChildren(child);
        break;
    }
    case QEvent::FocusIn:
        if (watched != this && watched->isWidgetType()) activeControl_ = static_cast<QWidget*>(watched);
        break;
    case QEvent::KeyPress:
        // Keys sent to the form itself are left to keyPressEvent, so they are not previewed twice.
        if (watched != this && KeyPreview && OnKeyDown) {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = key->key();
            previewed_ = TPreviewedKey(key);  // not again when it bubbles up to the form
            OnKeyDown(watched, code, key->modifiers());
            // A handler that set the code to 0 has consumed the key, and the control does not get
            // it.
            if (code == 0) return true;
        }
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

TKxFormBase* FindParentForm(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* form = qobject_cast<TKxFormBase*>(o)) return form;
    }
    return nullptr;
}

}  // namespace kx
