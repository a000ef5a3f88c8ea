/*
 * Creates a named action that its owner widget both parents, and so deletes, and lists among its
 * actions; an empty key sets no shortcut.
 */
#include "common/ui/named_action.h"

#include <QWidget>

namespace kx {

QAction* AddNamedAction(QWidget* owner, const char* name, const QString& text, const QKeySequence& key,
                        Qt::ShortcutContext context) {
    auto* action = new QAction(text, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!key.isEmpty()) action->setShortcut(key);
    action->setShortcutContext(context);
    owner->addAction(action);
    return action;
}

}  // namespace kx
