/*
 * Turns Shift+F10 into a keyboard context menu event for the focused widget, through one event
 * filter on the application that the application also owns.
 */
#include "common/ui/keyboard_context_menu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QWidget>

namespace kx {

namespace {

bool IsShiftF10(const QEvent* event) {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    // The keypad flag is ignored, but a further modifier such as Ctrl makes it another shortcut.
    return key->key() == Qt::Key_F10 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

class TKeyboardContextMenu : public QObject {
public:
    using QObject::QObject;

protected:
    // Where the Menu key puts it: at the control's cursor (an item view's
    // current row, an edit's caret), sent to the widget with the focus.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // An application filter also sees keys on their way through window objects, which are not
        // widgets.
        if (!IsShiftF10(event) || !watched->isWidgetType()) return false;
        QWidget* target = QApplication::focusWidget();
        if (!target) target = static_cast<QWidget*>(watched);
        if (!target->isEnabled() || target->contextMenuPolicy() == Qt::NoContextMenu) return false;
        const QPoint pos = target->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        QContextMenuEvent menu(QContextMenuEvent::Keyboard, pos, target->mapToGlobal(pos),
                               static_cast<QKeyEvent*>(event)->modifiers());
        QApplication::sendEvent(target, &menu);
        // The key press ends here, whether or not the target showed a menu.
        return true;
    }
};

}  // namespace

void InstallKeyboardContextMenu(QApplication& app) {
    static const char* const kInstalled = "kxKeyboardContextMenu";
    // The mark is kept on the application object, so a second filter cannot send the menu event
    // twice.
    if (app.property(kInstalled).toBool()) return;
    app.setProperty(kInstalled, true);
    app.installEventFilter(new TKeyboardContextMenu(&app));
}

}  // namespace kx
