/*
 * Shows the name and up to two progress texts of a running transfer, and passes a click on the
 * button on as Interrupted. ShowFor starts with empty texts, SetProgress sets the first one, and
 * SetSecondLine adds to it from first_.
 */
#include "terminal/handcom32/ui/form_komunikace.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::handcom {

TFormKomunikace::TFormKomunikace(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowMinimizeButtonHint) {
    setObjectName("FormKomunikace");
    setWindowTitle("Komunikace Handcom32");
    auto* layout = new QVBoxLayout(this);
    name_ = new QLabel(this);
    name_->setObjectName("LabelAkce");
    // Keeps a name with characters such as "<" from being read as rich text.
    name_->setTextFormat(Qt::PlainText);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName("MemoKomunikace");
    text_->setReadOnly(true);
    interrupt_ = new QPushButton("&Přerušit", this);
    interrupt_->setObjectName("ButtonPrerusit");
    layout->addWidget(name_);
    layout->addWidget(text_);
    layout->addWidget(interrupt_);
    resize(360, 160);
    connect(interrupt_, &QPushButton::clicked, this, &TFormKomunikace::Interrupted);
}

void TFormKomunikace::ShowFor(const QString& actionName) {
    name_->setText(actionName);
    // Without this, SetSecondLine could bring back the first line of the previous transfer.
    first_.clear();
    text_->clear();
    show();
    interrupt_->setFocus();
}

void TFormKomunikace::HideProgress() {
    text_->clear();
    hide();
}

void TFormKomunikace::SetProgress(const QString& text) {
    first_ = text;
    text_->setPlainText(text);
}

// Replaces any earlier second line: after SetProgress("A"), the calls "B" and "C" leave "A" and
// "C".
void TFormKomunikace::SetSecondLine(const QString& text) { text_->setPlainText(first_ + "\n" + text); }

QString TFormKomunikace::ProgressText() const { return text_->toPlainText(); }

}  // namespace kx::handcom
