#include "plugins/mailvault/ui/mailvault_choice_delegate.h"

#include <QComboBox>
#include <QMetaObject>
#include <QPushButton>

namespace mailvault {

QWidget* TChoiceDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const {
    const QStringList choices = Choices ? Choices(index) : QStringList();
    if (choices.isEmpty()) return nullptr;
    if (choices.size() == 1 && choices.front().isEmpty()) {
        auto* button = new QPushButton("...", parent);
        button->setObjectName("ContactSel");
        const QPersistentModelIndex at(index);
        QObject::connect(button, &QPushButton::clicked, button, [this, at] {
            if (Pick && at.isValid()) Pick(at);
        });
        return button;
    }
    auto* combo = new QComboBox(parent);
    combo->setObjectName("ChoiceEditor");
    combo->addItems(choices);
    return combo;
}

void TChoiceDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentIndex(Current ? Current(index) : -1);
}

void TChoiceDelegate::setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || !Chosen || combo->currentIndex() < 0) return;
    // The choice changes the rows: after the editor has gone.
    const QPersistentModelIndex at(index);
    const int item = combo->currentIndex();
    QMetaObject::invokeMethod(
        const_cast<TChoiceDelegate*>(this), [this, at, item] {
            if (at.isValid()) Chosen(at, item);
        },
        Qt::QueuedConnection);
}

}  // namespace mailvault
