#include "client/ui/admin/schema/schema_editor_widgets.h"

namespace kx {

QLabel* EditorLabel(QWidget* parent, const char* name, const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QAction* EditorAction(QWidget* owner, const char* name, const char* text) {
    auto* action = new QAction(QString::fromUtf8(text), owner);
    action->setObjectName(name);
    owner->addAction(action);
    return action;
}

QCheckBox* EditorCheck(QWidget* parent, const char* name, const char* text) {
    auto* box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(name);
    return box;
}

}  // namespace kx
