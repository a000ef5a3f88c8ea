#include "client/ui/owned_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <xcb/xcb.h>

namespace kx {

namespace {
constexpr const char* kAreaMaximized = "kxAreaMaximized";
constexpr const char* kNormalPlace = "kxNormalPlace";
constexpr const char* kFitting = "kxFittingIntoArea";
}  // namespace

void KeepAboveOwner(QWidget& window) {
    if (!window.isWindow() || window.windowType() != Qt::Window) return;
    QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    if (!owner || owner == &window || QGuiApplication::platformName() != "xcb") return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) return;
    const xcb_window_t ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(connection);
    // The window manager keeps a named owner below, but does not restack a
    // window that was mapped before it learned the owner.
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
