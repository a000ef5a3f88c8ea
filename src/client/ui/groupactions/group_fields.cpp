/*
 * Builds small widgets that the wizard's pages share and hands them back as plain pointers. A
 * chooser field is a framed panel parented to the page, and its layout takes the label, text and
 * button as children, so the returned struct owns nothing. The button and the shortcut both run
 * the callback given at creation. The callback's owner then shows the result through
 * SetGroupFieldText, or clears it with ResetGroupField.
 */
#include "client/ui/groupactions/group_fields.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "client/ui/connections/client_data_module.h"

namespace kx {

TGroupChooserField NewGroupChooserField(QWidget* page, const char* name, const std::function<void()>& open) {
    TGroupChooserField f;
    f.Panel = new QFrame(page);
    f.Panel->setObjectName(QString("pnl") + name);
    f.Panel->setFrameShape(QFrame::StyledPanel);
    auto* l = new QHBoxLayout(f.Panel);
    l->setContentsMargins(2, 2, 2, 2);
    f.Picture = new QLabel;
    f.Picture->setFixedSize(16, 16);
    f.Text = new QLineEdit;
    f.Text->setObjectName(QString("txt") + name);
    f.Text->setAccessibleName(QString("txt") + name);
    // Read-only stops typing but still lets the text take focus, which the shortcut below needs.
    f.Text->setReadOnly(true);
    f.Button = new QToolButton;
    f.Button->setObjectName(QString("btn") + name);
    f.Button->setAccessibleName(QString("btn") + name);
    f.Button->setText("...");
    l->addWidget(f.Picture);
    l->addWidget(f.Text, 1);
    l->addWidget(f.Button);
    QObject::connect(f.Button, &QToolButton::clicked, page, open);
    // WidgetShortcut limits the key to this text while it has focus, so several chooser fields can
    // use the same key without becoming ambiguous.
    auto* down = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Down), f.Text, nullptr, nullptr, Qt::WidgetShortcut);
    QObject::connect(down, &QShortcut::activated, page, open);
    return f;
}

void ResetGroupField(TGroupChooserField& field) {
    SetGroupFieldText(field, {}, frmDM().ilActions.Pixmap(kGroupTargetImage));
}

void SetGroupFieldText(TGroupChooserField& field, const std::string& text, const QPixmap& picture) {
    field.Text->setText(QString::fromStdString(text));
    field.Picture->setPixmap(picture);
}

QLabel* NewGroupWarning(const char* name) {
    auto* w = new QLabel;
    w->setObjectName(name);
    w->setStyleSheet("color: red");
    return w;
}

QCheckBox* NewGroupCheck(const char* name) {
    auto* c = new QCheckBox;
    c->setObjectName(name);
    c->setAccessibleName(name);
    return c;
}

QPoint GroupBottomRight(const QWidget* w) { return w->mapToGlobal(QPoint(w->width(), w->height())); }

}  // namespace kx
