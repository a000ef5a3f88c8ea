/*
 * Builds a question with four buttons, each of which ends the dialog with its own result code, and
 * Execute returns that code from exec.
 */
#include "common/ui/dialogs/confirm_replace_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/language/language_manager.h"

namespace kx {

TConfirmReplaceDialog::TConfirmReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("ConfirmReplaceDialog");
    auto* layout = new QVBoxLayout(this);
    lblConfirmation = new QLabel(this);
    lblConfirmation->setObjectName("lblConfirmation");
    // Plain text keeps characters such as < or & in a file name from being read as markup.
    lblConfirmation->setTextFormat(Qt::PlainText);
    lblConfirmation->setWordWrap(true);
    layout->addWidget(lblConfirmation);
    auto* buttons = new QHBoxLayout();
    // Makes a button in the row and ties its click to done with the given code, so the order of
    // the calls below is the order on screen.
    const auto button = [this, buttons](const char* name, const std::string& text, int result) {
        auto* b = new QPushButton(QString::fromStdString(text), this);
        b->setObjectName(name);
        buttons->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    buttons->addStretch();
    btnYes = button("btnYes", LangConst("STR_REPLACE_YES", "&Ano"), crYes);
    btnNo = button("btnNo", LangConst("STR_REPLACE_NO", "&Ne"), crNo);
    btnYesToAll = button("btnYesToAll", LangConst("STR_REPLACE_YESTOALL", "Ano &všem"), crYesToAll);
    btnCancel = button("btnCancel", LangConst("STR_REPLACE_CANCEL", "Storno"), crCancel);
    // Enter answers yes unless another button has the focus.
    btnYes->setDefault(true);
    layout->addLayout(buttons);
}

void TConfirmReplaceDialog::SetText(const QString& caption, const QString& text) {
    setWindowTitle(caption);
    lblConfirmation->setText(text);
}

// Esc and the window's close button reject the dialog, which gives 0, the value of crCancel.
int TConfirmReplaceDialog::Execute() { return exec(); }

}  // namespace kx
