#include "client/ui/framework/owned_window.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>

namespace kx {

namespace {
constexpr const char* kAreaMaximized = "kxAreaMaximized";
constexpr const char* kNormalPlace = "kxNormalPlace";
constexpr const char* kFitting = "kxFittingIntoArea";
}  // namespace

namespace {

QPointer<QWidget> mainWindow;

xcb_window_t RootOf(QWidget& window, xcb_connection_t* connection) {
    xcb_window_t root = XCB_WINDOW_NONE;
    const xcb_query_tree_cookie_t cookie = xcb_query_tree(connection, static_cast<xcb_window_t>(window.winId()));
    if (xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, cookie, nullptr)) {
        root = reply->root;
        free(reply);
    }
    return root;
}

bool IsOwnedWindow(const QWidget& window) {
    const Qt::WindowType type = window.windowType();
    return window.isWindow() && (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool) &&
           &window != mainWindow.data();
}

// Every window of the program but the main window gets its owner hint as it
// shows, and again when Qt makes its native window anew (a window that
// first holds a GL surface, a browser): the hint goes to the new one, and a
// new owner's windows name it again.
class TOwnedWindowsFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* object, QEvent* e) override {
        if (e->type() != QEvent::Show && e->type() != QEvent::WinIdChange) return false;
        auto* window = qobject_cast<QWidget*>(object);
        if (!window || !window->isWindow()) return false;
        if (e->type() == QEvent::Show && IsOwnedWindow(*window)) {
            KeepAboveOwner(*window);
            // The platform may make the native window anew as it maps it.
            QTimer::singleShot(0, window, [window] { KeepAboveOwner(*window); });
        } else if (e->type() == QEvent::WinIdChange) {
            KeepAboveOwner(*window);
            for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child->isWindow() && child->internalWinId()) KeepAboveOwner(*child);
        }
        return false;
    }
};

}  // namespace

void KeepWindowsAboveMain(QWidget& main) {
    mainWindow = &main;
    static TOwnedWindowsFilter* filter = nullptr;
    if (!filter) {
        filter = new TOwnedWindowsFilter(qApp);
        qApp->installEventFilter(filter);
    }
}

void KeepAboveOwner(QWidget& window) {
    if (!IsOwnedWindow(window) || QGuiApplication::platformName() != "xcb") return;
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : mainWindow.data();
    if (!owner || owner == &window) return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    // A window of the main window (or of none) is a transient of the
    // program's window group, named by the root window, as Qt names it for a
    // dialog without a parent: window managers keep it above the main window
    // and its other windows that name no owner, but minimise it alone, where
    // some (openbox) take a window's direct owner down with it. A window
    // owned by another child window stays that window's transient.
    // An owner that is not on the screen (a hidden helper window) keeps nothing
    // above it: its window too belongs to the group.
    const bool ofMain = owner == mainWindow.data() || !owner->parentWidget() || !owner->isVisible();
    // Qt names the owner of a dialog or a tool window (a popup such as the
    // reminders') itself; only the main window's become transients of the
    // group, so that its other windows do not bury them.
    if (!ofMain && window.windowType() != Qt::Window) return;
    const xcb_window_t ownerId = ofMain ? RootOf(*owner, connection) : static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
    // The window manager does not restack a window that was mapped before it
    // learned the owner.
    if (window.isVisible()) window.raise();
}

namespace {

// The frame belongs inside the area: its title bar must not cover the tool
// bars. The window manager frames a window a moment after it maps it; until
// then the place is tried again.
void FitFrameInto(QWidget& window, const QRect& area, int triesLeft) {
    const QSize frame = window.frameGeometry().size() - window.geometry().size();
    window.resize(area.size() - frame);
    window.move(area.topLeft());
    if (!frame.isEmpty() || triesLeft <= 0) return;
    QTimer::singleShot(25, &window, [window = QPointer<QWidget>(&window), area, triesLeft] {
        if (window && window->isVisible() && IsAreaMaximized(*window)) FitFrameInto(*window, area, triesLeft - 1);
    });
}

}  // namespace

bool IsAreaMaximized(const QWidget& window) { return window.property(kAreaMaximized).toBool(); }

bool IsShownMaximized(const QWidget& window) { return window.isMaximized() || IsAreaMaximized(window); }

void MaximizeIntoArea(QWidget& window, const QRect& area) {
    if (area.isEmpty() || window.property(kFitting).toBool()) return;
    window.setProperty(kFitting, true);
    if (!IsAreaMaximized(window)) {
        const QRect normal = window.normalGeometry();
        window.setProperty(kNormalPlace, normal.isValid() ? normal : window.geometry());
    }
    window.setProperty(kAreaMaximized, true);
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    FitFrameInto(window, area, 40);
    window.setProperty(kFitting, false);
}

QRect AreaNormalPlace(const QWidget& window) {
    return IsAreaMaximized(window) ? window.property(kNormalPlace).toRect() : QRect();
}

bool RestoreFromArea(QWidget& window) {
    if (!IsAreaMaximized(window)) return false;
    window.setProperty(kAreaMaximized, false);
    const QRect normal = window.property(kNormalPlace).toRect();
    if (normal.isValid()) window.setGeometry(normal);
    return true;
}

}  // namespace kx
