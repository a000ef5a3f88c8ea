/*
 * Builds one dialog around a plain-text editor and uses it in two ways. InputMemo fills it through
 * PrepareInput, runs it and copies the text back only after OK. ShowMemoText goes through
 * PrepareShow, which calls PrepareInput and then makes the editor read-only and leaves a single
 * button. Both functions create the dialog over the active window and block until it closes.
 */
#include "client/ui/shortcuts/input_memo.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {
namespace {

// An unknown name falls through to the information icon, just as "information" does.
QStyle::StandardPixmap SystemIcon(const std::string& name) {
    if (name == "error") return QStyle::SP_MessageBoxCritical;
    if (name == "warning") return QStyle::SP_MessageBoxWarning;
    if (name == "question") return QStyle::SP_MessageBoxQuestion;
    return QStyle::SP_MessageBoxInformation;
}

}  // namespace

// The labels are children of pTop, so PrepareShow can hide the whole heading by hiding that one
// widget.
TfrmInputMemo::TfrmInputMemo(QWidget* parent)
    : QDialog(parent),
      pTop(new QWidget(this)),
      lbPage(new QLabel("Title of your question", pTop)),
      lbPageHint(new QLabel("Description of your question", pTop)),
      imHint(new QLabel(pTop)),
      bTop(new QFrame(this)),
      edInput(new QPlainTextEdit(this)),
      sbOK(new QPushButton(ToQString(LangConst("MB_BOK", "&OK")), this)),
      sbCancel(new QPushButton(ToQString(LangConst("MB_BCANCEL", "&Cancel")), this)) {
    setObjectName("frmInputMemo");
    setWindowTitle(ToQString(LangConst("INDLG_CAPTION", "Input dialog")));
    resize(420, 320);
    // The first entry spells out the pair type, from which the type of the whole list is deduced;
    // the shorter entries after it depend on that.
    for (auto [widget, name] : {std::pair<QWidget*, const char*>{pTop, "pTop"}, {lbPage, "lbPage"},
                                {lbPageHint, "lbPageHint"}, {imHint, "imHint"}, {bTop, "bTop"},
                                {edInput, "edInput"}, {sbOK, "sbOK"}, {sbCancel, "sbCancel"}})
        widget->setObjectName(name);
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint->setWordWrap(true);
    auto* top = new QGridLayout(pTop);
    top->addWidget(lbPage, 0, 0);
    top->addWidget(lbPageHint, 1, 0);
    top->addWidget(imHint, 0, 1, 2, 1);
    bTop->setFrameShape(QFrame::HLine);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pTop);
    layout->addWidget(bTop);
    // The editor alone has a stretch factor, so it takes the extra height when the dialog grows.
    layout->addWidget(edInput, 1);
    layout->addLayout(buttons);
    sbOK->setDefault(true);
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// An empty caption keeps the title set in the constructor, while an empty label or hint clears the
// placeholder text.
void TfrmInputMemo::PrepareInput(const std::string& label, const std::string& hint, const std::string& text,
                                 const std::string& caption) {
    edInput->setPlainText(QString::fromStdString(text));
    lbPage->setText(QString::fromStdString(label));
    lbPageHint->setText(QString::fromStdString(hint));
    if (!caption.empty()) setWindowTitle(QString::fromStdString(caption));
}

void TfrmInputMemo::PrepareShow(const std::string& caption, const std::string& label, const std::string& hint,
                                const std::string& iconName, bool okOnly, Qt::ScrollBarPolicy scrollBars,
                                const std::string& text) {
    PrepareInput(label, hint, text, caption);
    edInput->setReadOnly(true);
    // Tab moves the focus on to the button, as nothing can be typed into the memo.
    edInput->setTabChangesFocus(true);
    sbOK->setDefault(false);
    sbCancel->setDefault(true);
    // The heading goes only when both texts are empty; with just one of them, it stays together
    // with the line below it.
    if (label.empty() && hint.empty()) {
        pTop->hide();
        bTop->hide();
    }
    // One button: OK in Cancel's place, or Cancel alone.
    sbCancel->setVisible(!okOnly);
    // With okOnly, OK is visible and Cancel hidden; without it, the reverse. The default is moved
    // to OK below, so that Enter works on the button that can be seen.
    sbOK->setVisible(okOnly);
    if (okOnly) sbOK->setDefault(true);
    setSizeGripEnabled(true);
    edInput->setVerticalScrollBarPolicy(scrollBars);
    edInput->setHorizontalScrollBarPolicy(scrollBars);
    // Lines wrap at the editor's width when the bars are off or shown as needed. With bars always
    // on, long lines stay whole and are reached with the horizontal bar.
    edInput->setLineWrapMode(scrollBars == Qt::ScrollBarAlwaysOff || scrollBars == Qt::ScrollBarAsNeeded
                                 ? QPlainTextEdit::WidgetWidth
                                 : QPlainTextEdit::NoWrap);
    if (!iconName.empty()) setWindowIcon(style()->standardIcon(SystemIcon(iconName)));
}

// text is both the initial content and the result; it stays untouched when the dialog is
// cancelled.
bool InputMemo(const std::string& label, const std::string& hint, std::string& text, const std::string& caption) {
    TfrmInputMemo dialog(QApplication::activeWindow());
    dialog.PrepareInput(label, hint, text, caption);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Line ends come back as "\n", even where the initial text had "\r\n".
    text = dialog.edInput->toPlainText().toStdString();
    return true;
}

void ShowMemoText(const std::string& caption, const std::string& label, const std::string& hint,
                  const std::string& iconName, bool okOnly, Qt::ScrollBarPolicy scrollBars, const std::string& text) {
    TfrmInputMemo dialog(QApplication::activeWindow());
    dialog.PrepareShow(caption, label, hint, iconName, okOnly, scrollBars, text);
    // The result is dropped, since either button merely closes the text.
    dialog.exec();
}

}  // namespace kx
