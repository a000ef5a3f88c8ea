/*
 * Runs the modal dialog in which a reminder is written or changed. RunReminderDialog fills the
 * form from the record, and the input goes back into it only after OK, so a cancelled dialog
 * leaves the record as it was. While a new reminder is being entered, ChangeRule derives the
 * remind day and the body from the other fields until the user changes them by hand. The filling_
 * flag marks changes made by the code itself, so that the field handlers do not take them for
 * input.
 */
#include "client/ui/reminders/reminder_dialog.h"

#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "client/core/options/kartex_conf.h"
#include "client/ui/lang_text.h"
#include "common/language/language_manager.h"
#include "common/text/date_time.h"
#include "common/text/str_utils.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

// Not an owner: the constructor sets it and the destructor clears it, so it follows the dialog's
// lifetime, not its visibility.
TfrmReminder* g_openDialog = nullptr;
constexpr int kSubjectLength = 60;

// The options' date and time in the picker's syntax (the options write mm
// for the month, as FormatDateTime reads it; the picker would show minutes).
std::string DateFormatOption() {
    const std::string& f = KartexConf().DateFormat;
    // The system's format is used as it is; only the format from the options is converted.
    return f.empty() ? SystemShortDateFormat() : DisplayFormatToPicker(f);
}

std::string DateTimeFormatOption() { return DateFormatOption() + " " + DisplayFormatToPicker(KartexConf().TimeFormat); }

std::string PickerText(TDateTime value, const std::string& format) {
    const DateTimeParts p = DecodeDateTime(value);
    const QDateTime dt(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
    return dt.toString(PickerFormatToQt(format)).toStdString();
}

}  // namespace

TfrmReminder::TfrmReminder(int dbVersion, bool editing, QWidget* parent)
    : QDialog(parent), dbVersion_(dbVersion), editing_(editing) {
    g_openDialog = this;
    Build();
}

TfrmReminder::~TfrmReminder() {
    // Another dialog may have registered itself since; its entry must stay.
    if (g_openDialog == this) g_openDialog = nullptr;
}

TfrmReminder* OpenReminderDialog() { return g_openDialog; }

void TfrmReminder::Build() {
    setObjectName("frmReminder");
    setWindowTitle(LangText("STR_REMINDER_CAPTION", "Nové připomenutí"));
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(395, 281);
    auto* grid = new QGridLayout(this);
    edSubject = new QLineEdit(this);
    edSubject->setObjectName("edSubject");
    edSubject->setMaxLength(kSubjectLength);
    const std::string format = DateTimeFormatOption();
    // Capturing format by reference is enough, as the lambda is used only within Build.
    const auto picker = [this, &format](const char* name) {
        auto* p = new TDateTimePickerEx(this);
        p->setObjectName(name);
        p->SetFormatString(format);
        // 0 means that no date is set; ChangeRule and UpdateOk test for it.
        p->SetDateTime(0);
        return p;
    };
    dtpTime = picker("dtpTime");
    dtpRemind = picker("dtpRemind");
    mBody = new QPlainTextEdit(this);
    mBody->setObjectName("mBody");
    edUsers = new QLineEdit(this);
    edUsers->setObjectName("edUsers");
    lbTime_ = new QLabel(LangText("STR_REMINDER_TIME", "Čas"), this);
    lbTime_->setObjectName("lbTime");
    lbTime_->setToolTip(LangText("STR_REMINDER_TIME_HINT", "Připomenutí na"));
    grid->addWidget(new QLabel(LangText("STR_REMINDER_SUBJECT", "Předmět"), this), 0, 0, 1, 2);
    grid->addWidget(edSubject, 1, 0, 1, 2);
    grid->addWidget(lbTime_, 2, 0);
    grid->addWidget(new QLabel(LangText("STR_REMINDER_REMIND", "Připomenout"), this), 2, 1);
    grid->addWidget(dtpTime, 3, 0);
    grid->addWidget(dtpRemind, 3, 1);
    grid->addWidget(new QLabel(LangText("STR_REMINDER_BODY", "Text"), this), 4, 0, 1, 2);
    grid->addWidget(mBody, 5, 0, 1, 2);
    grid->addWidget(new QLabel(LangText("STR_REMINDER_USERS", "Příjemci"), this), 6, 0, 1, 2);
    grid->addWidget(edUsers, 7, 0, 1, 2);
    auto* buttons = new QHBoxLayout();
    sbOK = new QPushButton(LangText("STR_REMINDER_OK", "OK"), this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(LangText("STR_REMINDER_CANCEL", "Storno"), this);
    sbCancel->setObjectName("sbCancel");
    buttons->addStretch();
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    grid->addLayout(buttons, 8, 0, 1, 2);
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The subject affects only the OK button, while the recipients and the time also go into the
    // derived body.
    connect(edSubject, &QLineEdit::textChanged, this, [this] { ChangeRule(); });
    connect(edUsers, &QLineEdit::textChanged, this, [this] { ChangeRule(); });
    dtpTime->OnChange = [this](QObject*) { ChangeRule(); };
    // The user takes the remind day and the body over by changing them.
    dtpRemind->OnChange = [this](QObject*) {
        // Fill and ChangeRule also set this field, and both bring the OK button up to date at
        // their end.
        if (filling_) return;
        // Only a change made in the focused field or through its dropped calendar counts as the
        // user's. From then on a new time no longer moves the remind day.
        if (dtpRemind->hasFocus() || dtpRemind->CalendarDropped()) remindAuto_ = false;
        UpdateOk();
    };
    connect(mBody, &QPlainTextEdit::textChanged, this, [this] {
        // As with the remind day, once the user types here the text is no longer replaced.
        if (!filling_ && mBody->hasFocus()) bodyAuto_ = false;
    });
}

// The handlers stay off until all fields are set, then ChangeRule runs once on the complete form.
// For a new reminder it replaces the body set here, and also the remind day when the record has a
// time.
void TfrmReminder::Fill(const TReminderData& r) {
    filling_ = true;
    givenRecipients_ = r.RecipientName;
    edUsers->setText(QString::fromStdString(r.RecipientName));
    const QString subject = QString::fromStdString(r.Subject);
    // A longer subject is shortened visibly to the field's limit: one of 75 characters keeps its
    // first 57 and gets "...", 60 in all.
    edSubject->setText(subject.size() <= kSubjectLength ? subject : subject.left(kSubjectLength - 3) + "...");
    mBody->setPlainText(QString::fromStdString(r.Body));
    dtpTime->SetDateTime(r.Sent);
    // On 4.x the remind day carries the delivery time, in both operations.
    dtpRemind->SetDateTime(dbVersion_ >= 4 ? r.DeliverAt : r.Received);
    if (editing_) {
        // Must come before ChangeRule below, which would otherwise overwrite the stored body and
        // remind day.
        bodyAuto_ = remindAuto_ = false;
        setWindowTitle(LangText("STR_REMINDER_EDIT_CAPTION", "Změna připomenutí"));
    }
    filling_ = false;
    ChangeRule();
}

void TfrmReminder::Store(TReminderData& r) const {
    // Recipients may be separated by semicolons in the form; the record gets commas: "a;b" is
    // stored as "a,b".
    r.RecipientName = ReplaceAll(edUsers->text().toStdString(), ";", ",");
    r.Subject = edSubject->text().toStdString();
    if (dbVersion_ >= 4) r.DeliverAt = dtpRemind->DateTime();
    else r.Received = dtpRemind->DateTime();
    r.Sent = dtpTime->DateTime();
    r.Body = mBody->toPlainText().toStdString();
    // A changed reminder keeps its read state and image; these values are for new ones.
    if (!editing_) {
        r.ReadOver = 2;  // a pending reminder
        r.ImageIndex = -1;
    }
}

std::string TfrmReminder::TimeText(TDateTime value) const {
    // Midnight counts as a day without a time, so the body of a reminder about a whole day does
    // not show 00:00.
    if (TimeOfDayMs(value) == 0) return PickerText(value, DateFormatOption());
    return PickerText(value, DateTimeFormatOption());
}

void TfrmReminder::ChangeRule() {
    if (filling_) return;
    // The setters below fire the change handlers, which would call this method again or take the
    // values for input.
    filling_ = true;
    const TDateTime time = dtpTime->DateTime();
    // The day is taken without its time: 14:30 on some day gives 0:00 of that day. Without a time
    // the remind day is left alone.
    if (remindAuto_ && time != 0) dtpRemind->SetDateTime(static_cast<TDateTime>(DatePart(time)));
    if (bodyAuto_) {
        std::string body;
        // The label's hint serves as the opening words, so the body follows the language of the
        // form.
        if (time != 0) body = lbTime_->toolTip().toStdString() + ": " + TimeText(time);
        // When the reminder goes to others than the record named at first, that first name is
        // added in brackets. For reminders from the object lists it is the logged-in user, so the
        // recipients see whom it comes from.
        if (edUsers->text().toStdString() != givenRecipients_) body += " (" + givenRecipients_ + ")";
        mBody->setPlainText(QString::fromStdString(body));
    }
    filling_ = false;
    // Needed here because the remind field's own handler returned early while filling_ was set.
    UpdateOk();
}

void TfrmReminder::UpdateOk() {
    // The time may stay empty, but a reminder without a subject, a recipient or a remind day
    // cannot be confirmed.
    sbOK->setEnabled(!edSubject->text().trimmed().isEmpty() && !edUsers->text().trimmed().isEmpty() &&
                     dtpRemind->DateTime() != 0);
}

namespace {

bool RunReminderDialog(int dbVersion, TReminderData& reminder, bool editing, QWidget* parent) {
    TfrmReminder dialog(dbVersion, editing, parent);
    dialog.Fill(reminder);
    if (dialog.exec() != QDialog::Accepted) return false;
    dialog.Store(reminder);
    return true;
}

}  // namespace

bool ExecuteReminderDialog(int dbVersion, TReminderData& reminder, QWidget* parent) {
    return RunReminderDialog(dbVersion, reminder, false, parent);
}

bool EditReminderDialog(int dbVersion, TReminderData& reminder, QWidget* parent) {
    return RunReminderDialog(dbVersion, reminder, true, parent);
}

}  // namespace kx
