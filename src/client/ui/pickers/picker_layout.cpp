#include "client/ui/pickers/picker_layout.h"

#include <QBoxLayout>
#include <QPushButton>

namespace kx {

void LayOutPicker(QWidget* form, QWidget* search, QWidget* body, QPushButton* ok, QPushButton* cancel) {
    auto* layout = new QVBoxLayout(form);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(search);
    layout->addWidget(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    ok->setDefault(true);
    form->setMinimumSize(400, 320);
}

}  // namespace kx
