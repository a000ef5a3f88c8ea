/*
 * Sends the key through Qt's event queue, so the widget handles it after the caller returns; null
 * is ignored.
 */
#include "client/ui/enter_as_ctrl_m.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kx {

void SendEnterAsCtrlM(QWidget* widget) {
    if (!widget) return;
    // postEvent takes ownership of the events, hence new without delete.
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyPress, Qt::Key_M, Qt::ControlModifier));
    QCoreApplication::postEvent(widget, new QKeyEvent(QEvent::KeyRelease, Qt::Key_M, Qt::ControlModifier));
}

}  // namespace kx
