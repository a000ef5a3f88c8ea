#pragma once
// Windows that embed a browser and want its mouse clicks and keystrokes:
// such a window implements IBrowserHost. One application-wide event filter
// passes every button click and keystroke made inside a browser to the
// nearest ancestor that is a host, after the event has been handled; for a
// hosted browser the right button never reaches the engine, so the engine's
// own context menu never appears. Browsers without a host behave as usual.
#include <QEvent>
#include <QObject>
#include <Qt>

class QWebEngineView;
class QWidget;

namespace kx {

class IBrowserHost {
public:
    virtual ~IBrowserHost() = default;
    // A button pressed, released or double-clicked in browser (type is
    // QEvent::MouseButtonPress and its kin, or QEvent::ContextMenu for the
    // menu key).
    virtual void BrowserMouseEvent(QEvent::Type type, Qt::MouseButton button, QWebEngineView* browser) = 0;
    // A key pressed (press true) or released in browser.
    virtual void BrowserKeyEvent(int key, Qt::KeyboardModifiers modifiers, bool press, bool autoRepeat,
                                 QWebEngineView* browser) = 0;
};

// The browser view that object lies in (the view itself or one of its
// inner widgets); nullptr when none.
QWebEngineView* FindBrowserView(QObject* object);
// The nearest ancestor of the browser that is a host; nullptr when none.
QWidget* FindBrowserHostWindow(QWebEngineView* browser);

// Installs the filter on the application once; RemoveBrowserHooks takes it
// away. Safe to call more than once.
void InstallBrowserHooks();
void RemoveBrowserHooks();

class TBrowserHooks : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace kx
