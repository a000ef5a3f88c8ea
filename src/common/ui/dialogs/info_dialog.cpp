/*
 * Shows a short text above a long read-only one and closes on OK, Enter or Escape. ShowInfoDlg
 * creates the window, fills it through Prepare and runs it; the constructor alone leaves both
 * texts empty. The report actions get BuildReport as a function, which reads the texts from the
 * widgets. Scrolling to the end is asked for in Prepare and repeated after the window is shown.
 */
#include "common/ui/dialogs/info_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

#include "common/language/language_manager.h"
#include "common/logging/message_report.h"
#include "common/ui/model/component_model.h"
#include "common/ui/gui_hooks.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/report_actions.h"

namespace kx {

TfrmInfoDlg::TfrmInfoDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmInfoDlg");
    resize(586, 385);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    TopPanel = new QWidget(this);
    TopPanel->setObjectName("TopPanel");
    TopPanel->setFixedHeight(50);
    TopPanel->setBackgroundRole(QPalette::Base);
    TopPanel->setAutoFillBackground(true);
    imIcon = new QLabel(TopPanel);
    imIcon->setObjectName("imIcon");
    imIcon->setFixedSize(32, 32);
    // Has no parent here; setWidget below makes the scroll area its owner.
    lbText = new QLabel;
    lbText->setObjectName("lbText");
    lbText->setTextFormat(Qt::PlainText);
    ScrollBoxText = new QScrollArea(TopPanel);
    ScrollBoxText->setObjectName("ScrollBoxText");
    ScrollBoxText->setFrameShape(QFrame::NoFrame);
    ScrollBoxText->setWidget(lbText);
    ScrollBoxText->setWidgetResizable(true);
    auto* top = new QHBoxLayout(TopPanel);
    top->setContentsMargins(8, 7, 30, 6);
    top->setSpacing(8);
    top->addWidget(imIcon, 0, Qt::AlignTop);
    top->addWidget(ScrollBoxText, 1);
    root->addWidget(TopPanel);

    mDetail = new QPlainTextEdit(this);
    mDetail->setObjectName("mDetail");
    mDetail->setReadOnly(true);
    mDetail->setFrameShape(QFrame::NoFrame);
    // Long lines keep their shape and are reached with the horizontal bar.
    mDetail->setLineWrapMode(QPlainTextEdit::NoWrap);
    mDetail->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mDetail->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("Tahoma");
    font.setPixelSize(13);
    mDetail->setFont(font);
    root->addWidget(mDetail, 1);

    BtnPanel = new QWidget(this);
    BtnPanel->setObjectName("BtnPanel");
    BtnPanel->setFixedHeight(37);
    auto* panel1 = new QWidget(BtnPanel);
    panel1->setObjectName("Panel1");
    panel1->setFixedWidth(104);
    btnOk = new QPushButton(ToQString(LangComponentProperty("TfrmInfoDlg", "btnOk", "Caption", "&Ok")), panel1);
    btnOk->setObjectName("btnOk");
    // The panel has no layout, so the button needs a fixed place: 8 + 89 leaves 7 of the panel's
    // 104 pixels on the right.
    btnOk->setGeometry(8, 4, 89, 31);
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, [this] { done(IDOK); });
    auto* buttons = new QHBoxLayout(BtnPanel);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addStretch(1);
    buttons->addWidget(panel1);
    root->addWidget(BtnPanel);

    // Handed over as a function because there is no text yet when the constructor runs.
    actions_ = new TReportActions(this, [this] { return BuildReport(); });
    actions_->AttachMenu({BtnPanel, TopPanel, mDetail}, false);
    // Must stay last: findChildren sees only widgets that exist by now, nested ones included, and
    // a child added later would keep Enter and Escape to itself.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

bool TfrmInfoDlg::eventFilter(QObject* watched, QEvent* event) {
    // Enter or Escape anywhere closes the window, the memo included.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            // Returning true keeps the key from the focused widget. Enter on the OK button
            // therefore ends with IDCANCEL, while a click ends with IDOK; ShowInfoDlg uses
            // neither.
            done(IDCANCEL);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmInfoDlg::Prepare(std::string_view text, std::string_view detail, bool scrollToEnd) {
    imIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    setWindowTitle(ToQString(LangComponentProperty("TfrmInfoDlg", "self", "Caption", "Info")));
    lbText->setText(ToQString(text));
    mDetail->setPlainText(ToQString(detail));
    // Kept for showEvent, which has to scroll once more.
    scrollToEnd_ = scrollToEnd;
    // The class name is needed because the parameter hides the method of the same name.
    if (scrollToEnd) TfrmInfoDlg::scrollToEnd();
    btnOk->setFocus();
}

void TfrmInfoDlg::scrollToEnd() {
    // Moves the text cursor as well as the bar, so keyboard scrolling also starts from the end.
    mDetail->moveCursor(QTextCursor::End);
    mDetail->verticalScrollBar()->setValue(mDetail->verticalScrollBar()->maximum());
}

void TfrmInfoDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The scroll range is known once the memo is laid out.
    if (scrollToEnd_) QTimer::singleShot(0, this, &TfrmInfoDlg::scrollToEnd);
}

// Reads the widgets and not the arguments of Prepare, so the report holds the text as it is
// displayed.
std::string TfrmInfoDlg::BuildReport() const {
    return BuildMessageReport(MessageReportHeader(), FromQString(lbText->text()),
                              FromQString(mDetail->toPlainText()));
}

void ShowInfoDlg(std::string_view text, std::string_view detail, bool scrollToEnd) {
    auto form = std::make_unique<TfrmInfoDlg>(MainForm());
    form->Prepare(text, detail, scrollToEnd);
    // Blocks until the window closes; the form is then destroyed with the pointer.
    form->exec();
}

}  // namespace kx
