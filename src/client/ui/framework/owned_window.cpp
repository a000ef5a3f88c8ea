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
#include <cstring>

namespace kx {

namespace {
constexpr const char* kAreaMaximized = "kxAreaMaximized";
constexpr const char* kNormalPlace = "kxNormalPlace";
constexpr const char* kFitting = "kxFittingIntoArea";
}  // namespace

namespace {

QPointer<QWidget> mainWindow;

// The root window of the window's screen. The window itself is asked: an
// owner's native window may have been made anew meanwhile, and asking the
// old one fails (BadWindow), which must not leave the hint naming no window.
xcb_window_t RootOf(QWidget& window, xcb_connection_t* connection) {
    xcb_window_t root = XCB_WINDOW_NONE;
    const xcb_query_tree_cookie_t cookie = xcb_query_tree(connection, static_cast<xcb_window_t>(window.winId()));
    if (xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection, cookie, nullptr)) {
        root = reply->root;
        free(reply);
    }
    if (root == XCB_WINDOW_NONE) {
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
        if (screens.rem > 0) root = screens.data->root;
    }
    return root;
}

xcb_connection_t* X11Connection() {
    if (QGuiApplication::platformName() != "xcb") return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    free(reply);
    return atom;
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
    if (!IsOwnedWindow(window)) return;
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : mainWindow.data();
    if (!owner || owner == &window) return;
    xcb_connection_t* connection = X11Connection();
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
    const xcb_window_t ownerId = ofMain ? RootOf(window, connection) : static_cast<xcb_window_t>(owner->winId());
    if (ownerId == XCB_WINDOW_NONE) return;
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
    // The window manager does not restack a window that was mapped before it
    // learned the owner.
    if (window.isVisible()) window.raise();
}

void RaiseAndActivate(QWidget& window) {
    window.raise();
    window.activateWindow();
    xcb_connection_t* connection = X11Connection();
    if (!connection || !window.isVisible()) return;
    // Qt asks as an application (source 1) with the time of the last input,
    // which the window manager (openbox) refuses when that input went to
    // another window of ours, a click on a window tab; the user asked for
    // this window, so the request says so (source 2).
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = Atom(connection, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    QWidget* active = QApplication::activeWindow();
    message.data.data32[2] = active && active != &window ? static_cast<uint32_t>(active->winId()) : 0;
    const xcb_window_t root = RootOf(window, connection);
    if (message.type == XCB_ATOM_NONE || root == XCB_WINDOW_NONE) return;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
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
