/*
 * Builds the question shown before the recycle bin is emptied and turns the way it closes into a
 * Yes or No. The constructor lays out the message, the age limit and the two buttons, whose clicks
 * end the dialog through done(). Execute runs it modally; the check box and date picker can still
 * be read afterwards, as they live as long as the dialog.
 */
#include "client/ui/admin/recycle/recycle_bin_query.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "client/ui/lang_text.h"
#include "common/text/date_time.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

TfrmRecycleBin_Query::TfrmRecycleBin_Query(QWidget* parent) : QDialog(parent) {
    setObjectName("frmRecycleBin_Query");
    setWindowTitle(LangText("MT_QUESTION", "Dotaz"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    lbMessage = new QLabel(LangText("STR_EMPTYRECYCLEBIN", "Opravdu vysypat koš?"), this);
    lbMessage->setObjectName("lbMessage");
    lbMessage->setTextFormat(Qt::PlainText);
    top->addWidget(icon);
    top->addWidget(lbMessage, 1);
    layout->addLayout(top);
    auto* older = new QHBoxLayout();
    chOlder = new QCheckBox(LangText("STR_RECYCLEBIN_OLDER", "záznamy starší než:"), this);
    chOlder->setObjectName("chOlder");
    chOlder->setChecked(true);
    dtOlder = new TDateTimePickerEx(this);
    dtOlder->setObjectName("dtOlder");
    dtOlder->SetFormatString("d.M.yyyy");
    // The limit starts 90 days before now, so a plain Yes leaves the newer records outside the
    // proposed range.
    dtOlder->SetDateTime(Now() - 90);
    older->addWidget(chOlder);
    older->addWidget(dtOlder, 1);
    layout->addLayout(older);
    auto* buttons = new QHBoxLayout();
    btnYes = new QPushButton(LangText("STR_YES", "Ano"), this);
    btnYes->setObjectName("btnYes");
    btnYes->setDefault(true);
    btnNo = new QPushButton(LangText("STR_NO", "Ne"), this);
    btnNo->setObjectName("btnNo");
    buttons->addStretch();
    buttons->addWidget(btnYes);
    buttons->addWidget(btnNo);
    layout->addLayout(buttons);
    connect(btnYes, &QPushButton::clicked, this, [this] { done(IDYES); });
    connect(btnNo, &QPushButton::clicked, this, [this] { done(IDNO); });
    // Connected after setChecked(true), so that call does not reach the picker; both start enabled
    // and stay in step from here on.
    connect(chOlder, &QCheckBox::toggled, dtOlder, &QWidget::setEnabled);
}

// Closing by Esc or the title bar ends exec() with QDialog's own reject code, which becomes IDNO
// here.
int TfrmRecycleBin_Query::Execute() { return exec() == IDYES ? IDYES : IDNO; }

}  // namespace kx
