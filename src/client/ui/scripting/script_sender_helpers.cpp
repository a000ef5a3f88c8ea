/*
 * Sorts a sender by its Qt type with qobject_cast, which gives null for a null or foreign object,
 * so such senders fall through to the last return.
 */
#include "client/ui/scripting/script_sender_helpers.h"

#include <QAbstractButton>
#include <QAction>
#include <QCursor>
#include <QDialog>
#include <QWidget>

namespace kx {

bool ScriptCommonExecute(QObject* sender) {
    if (auto* action = qobject_cast<QAction*>(sender)) {
        if (!action->isEnabled() || !action->isVisible()) return false;
        action->trigger();
        return true;
    }
    if (auto* dialog = qobject_cast<QDialog*>(sender)) return dialog->exec() == QDialog::Accepted;
    if (auto* button = qobject_cast<QAbstractButton*>(sender)) {
        if (!button->isEnabled() || !button->isVisible()) return false;
        button->click();
        return true;
    }
    return false;
}

QPoint ScriptPickerPoint(QObject* sender) {
    // The control's own size is used as a local point: an 80 by 25 control gives (80, 25), then
    // mapped to the screen.
    if (auto* w = qobject_cast<QWidget*>(sender)) return w->mapToGlobal(QPoint(w->width(), w->height()));
    return QCursor::pos();
}

}  // namespace kx
