/*
 * Watches the whole application's events for clicks, menu requests and keystrokes inside browser
 * views and reports them to the window that hosts the browser. eventFilter climbs from the widget
 * to its view, then to the nearest IBrowserHost, and Deliver queues the call. gHooks holds the one
 * filter that installing and removing share.
 */
#include "client/ui/browser/browser_hooks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineView>

#include <functional>

namespace kx {
namespace {

// Turns null by itself when the filter is deleted, also when the application deletes it as its
// child, so it doubles as the "installed" mark.
QPointer<TBrowserHooks> gHooks;

bool IsButtonEvent(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
           type == QEvent::MouseButtonDblClick;
}

// Hosts hear of the event once it has been handled, as a queued call.
void Deliver(QWidget* host, QWebEngineView* browser, std::function<void(IBrowserHost*, QWebEngineView*)> call) {
    // Host and browser may both be deleted before the queued call runs. Without its host the call
    // is dropped; without its browser it is still made, with a null browser.
    QPointer<QWidget> hostGuard(host);
    QPointer<QWebEngineView> browserGuard(browser);
    QTimer::singleShot(0, host, [hostGuard, browserGuard, call = std::move(call)] {
        if (!hostGuard) return;
        if (auto* target = dynamic_cast<IBrowserHost*>(hostGuard.data())) call(target, browserGuard.data());
    });
}

}  // namespace

QWebEngineView* FindBrowserView(QObject* object) {
    for (QObject* o = object; o; o = o->parent())
        if (auto* view = qobject_cast<QWebEngineView*>(o)) return view;
    return nullptr;
}

// The search starts at the parent, so a browser is not its own host. IBrowserHost is not a
// QObject, hence dynamic_cast.
QWidget* FindBrowserHostWindow(QWebEngineView* browser) {
    if (!browser) return nullptr;
    for (QWidget* w = browser->parentWidget(); w; w = w->parentWidget())
        if (dynamic_cast<IBrowserHost*>(w)) return w;
    return nullptr;
}

bool TBrowserHooks::eventFilter(QObject* watched, QEvent* event) {
    try {
        const QEvent::Type type = event->type();
        const bool mouse = IsButtonEvent(type) || type == QEvent::ContextMenu;
        const bool key = type == QEvent::KeyPress || type == QEvent::KeyRelease;
        // Every event of the application passes here, so the rest is left out early.
        if (!mouse && !key) return false;
        // Events reach the view's inner widget first; handle each once there.
        if (!watched->isWidgetType()) return false;
        QWebEngineView* browser = FindBrowserView(watched);
        if (!browser || watched == browser) return false;
        QWidget* host = FindBrowserHostWindow(browser);
        if (!host) return false;
        if (mouse) {
            // A context menu event is no QMouseEvent and has no button to read, so it counts as
            // the right one.
            const Qt::MouseButton button =
                type == QEvent::ContextMenu ? Qt::RightButton : static_cast<QMouseEvent*>(event)->button();
            Deliver(host, browser,
                    [type, button](IBrowserHost* h, QWebEngineView* b) { h->BrowserMouseEvent(type, button, b); });
            return button == Qt::RightButton;  // the engine never sees it, so shows no menu
        }
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // The values are copied now because the event no longer exists when the queued call runs.
        const int code = keyEvent->key();
        const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
        const bool press = type == QEvent::KeyPress;
        const bool repeat = keyEvent->isAutoRepeat();
        Deliver(host, browser,
                [=](IBrowserHost* h, QWebEngineView* b) { h->BrowserKeyEvent(code, modifiers, press, repeat, b); });
        return false;
    } catch (...) {
        return false;  // the event goes on as if there were no hook
    }
}

void InstallBrowserHooks() {
    if (gHooks || !qApp) return;
    gHooks = new TBrowserHooks(qApp);
    qApp->installEventFilter(gHooks);
}

void RemoveBrowserHooks() {
    if (!gHooks) return;
    qApp->removeEventFilter(gHooks);
    // Deleting clears gHooks, so a later InstallBrowserHooks makes a new filter.
    delete gHooks;
}

}  // namespace kx
