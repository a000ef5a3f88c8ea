#pragma once
// The reminder dialog: subject, the time the reminder is about, the day to
// remind, the text and the recipients of a new or a changed reminder. It
// writes the input back into the record it is given and sends nothing.
// While it is open, the reminders window neither appears nor refreshes.
#include <QDialog>

#include <string>

#include "client/core/session/session_info.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kx {

class TDateTimePickerEx;

class TfrmReminder : public QDialog {
    Q_OBJECT
public:
    TfrmReminder(int dbVersion, bool editing, QWidget* parent = nullptr);
    ~TfrmReminder() override;

    void Fill(const TReminderData& reminder);
    // The input into the record (on OK).
    void Store(TReminderData& reminder) const;

    QLineEdit* edSubject = nullptr;
    TDateTimePickerEx* dtpTime = nullptr;
    TDateTimePickerEx* dtpRemind = nullptr;
    QPlainTextEdit* mBody = nullptr;
    QLineEdit* edUsers = nullptr;
    QPushButton* sbOK = nullptr;
    QPushButton* sbCancel = nullptr;
    bool BodyAutoFill() const { return bodyAuto_; }
    bool RemindAutoFill() const { return remindAuto_; }

private:
    void Build();
    // Fills the remind day and the body from the other fields, and enables OK.
    void ChangeRule();
    void UpdateOk();
    std::string TimeText(TDateTime value) const;

    int dbVersion_;
    bool editing_;
    std::string givenRecipients_;
    bool bodyAuto_ = true, remindAuto_ = true;
    bool filling_ = false;
    QLabel* lbTime_ = nullptr;
};

// The dialog while one is open, else null.
TfrmReminder* OpenReminderDialog();

// True when the user confirmed; the record then holds the input.
bool ExecuteReminderDialog(int dbVersion, TReminderData& reminder, QWidget* parent = nullptr);
bool EditReminderDialog(int dbVersion, TReminderData& reminder, QWidget* parent = nullptr);

}  // namespace kx
