#include "client/ui/admin/schema/schema_editor_widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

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

void BuildExpressionControls(QWidget* container, const std::string& stem, const TExpressionControls& controls,
                             int memoStretch) {
    auto* box = new QVBoxLayout(container);
    auto* top = new QHBoxLayout;
    controls.Message = new QLineEdit(container);
    controls.Message->setObjectName(QString::fromStdString("ed" + stem + "Msg"));
    controls.Button = new QToolButton(container);
    controls.Button->setObjectName(QString::fromStdString("sb" + stem));
    controls.Button->setText("...");
    controls.Button->setToolTip(QString::fromUtf8("Kliknutím otevřete výraz v editoru"));
    top->addWidget(controls.Message, 1);
    top->addWidget(controls.Button);
    controls.Memo = new QPlainTextEdit(container);
    controls.Memo->setObjectName(QString::fromStdString("m" + stem));
    box->addLayout(top);
    box->addWidget(controls.Memo, memoStretch);
}

}  // namespace kx
