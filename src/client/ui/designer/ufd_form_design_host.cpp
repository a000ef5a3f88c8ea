/*
 * Takes the keyboard focus on window activation or a mouse press, provided it is visible, enabled
 * and has a focus policy.
 */
#include "client/ui/designer/ufd_form_design_host.h"

#include <QEvent>

namespace kx {

TfrmUFDFormD::TfrmUFDFormD(QWidget* parent) : TDesignHost(parent) {
    setObjectName("frmUFDFormD");
    setFocusPolicy(Qt::StrongFocus);
}

bool TfrmUFDFormD::CanTakeFocus() const {
    return isVisible() && isEnabled() && focusPolicy() != Qt::NoFocus;
}

bool TfrmUFDFormD::event(QEvent* event) {
    // The base class handles the event first, and its result is returned whether or not the focus
    // moves.
    const bool handled = TDesignHost::event(event);
    const QEvent::Type type = event->type();
    if ((type == QEvent::WindowActivate || type == QEvent::MouseButtonPress) && CanTakeFocus())
        setFocus(type == QEvent::MouseButtonPress ? Qt::MouseFocusReason : Qt::ActiveWindowFocusReason);
    return handled;
}

}  // namespace kx
