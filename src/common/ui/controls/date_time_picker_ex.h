#pragma once
// The date and time entry of the client: a date-time edit with an empty
// value (0, shown by FormatBlank), display formats in the picker's own
// syntax, and a shown value cut to the precision its format shows while
// DateTime keeps the exact value. Entering an empty picker offers now;
// leaving it unchanged makes it empty again. A click into the field selects
// the field clicked (day, month, ...), so that what is typed replaces it.
// No check box is drawn: with ShowCheckbox the empty field stands for the
// unchecked one, and a value given checks it.
#include <QDateTimeEdit>

#include <functional>
#include <string>

#include "common/text/date_time.h"

namespace kx {

// The picker's format syntax (d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH
// m mm s ss t tt 'literal') in Qt's; "''" is an empty literal.
QString PickerFormatToQt(const std::string& format);
// The system short date format in the picker's syntax.
std::string SystemShortDateFormat();
// A date or time format of the options (FormatDateTime's syntax: mm is the
// month unless it follows an hour, nn the minutes, am/pm) in the picker's.
std::string DisplayFormatToPicker(const std::string& format);

class TDateTimePickerEx : public QDateTimeEdit {
    Q_OBJECT
public:
    // The data box plug-in's variant: its format starts as the system short
    // date with the time, and creating the window never sets Blank.
    enum class TVariant : uint8_t { Client, DataBox };
    explicit TDateTimePickerEx(QWidget* parent = nullptr, TVariant variant = TVariant::Client);

    TDateTime DateTime() const { return dateTime_; }
    void SetDateTime(TDateTime value);
    const std::string& FormatString() const { return formatString_; }
    void SetFormatString(const std::string& format);
    const std::string& FormatBlank() const { return formatBlank_; }
    void SetFormatBlank(const std::string& format);
    bool Blank() const { return blank_; }
    bool AutoFilled() const { return autoFilled_; }
    // A value the user or the program gave: not empty, not merely the date
    // offered on entering the picker, not unchecked.
    bool HoldsValue() const { return dateTime_ != 0 && !autoFilled_ && (!ShowCheckbox || Checked); }
    bool ShowCheckbox = false;
    bool Checked = true;
    // Time kind: the value is a time of day (date kind otherwise).
    bool TimeKind = false;
    std::function<void(QObject* sender)> OnChange;
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

    // The picker's change report (from the user's edit or the calendar):
    // the day is cut to the month's length, the value taken and OnChange
    // raised. A report that is not valid only raises OnChange.
    void DateTimeChangeReport(bool valid, int year, int month, int day, int hour, int minute, int second, int msec);
    // The calendar dropped down or closed (a value the program gives during
    // the drop-down wins over the calendar's report).
    void CalendarDropDown();
    void CalendarCloseUp();
    bool CalendarDropped() const { return dropped_; }

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    // Gives the window the value cut to the shown precision.
    void MsgSetDateTime(TDateTime value);
    // Re-creates the window's format and value.
    void CreateWnd();
    void ShowInWindow(TDateTime value);
    void ApplyFormat(const std::string& format);
    void UserChanged(const QDateTime& value);
    QDateTime CutToPrecision(TDateTime value) const;
    // A digit typed into a month shown by its name sets the month by its
    // number, as in a number field; false when the field is no month name.
    bool TypeMonthNumber(int digit);
    // The edit's release of a click, then the clicked field selected.
    bool ClickReleased(QEvent* e);

    TVariant variant_;
    bool dateTimeNoted_ = false;
    TDateTime notedDateTime_ = 0;
    bool blank_ = false;
    bool showBlank_ = false;  // the window shows FormatBlank
    bool autoFilled_ = false;
    bool movedOn_ = false;  // the last digit filled a field and moved on to the next
    bool typingMonth_ = false;  // the last key was a digit of a month name field
    int monthTyped_ = 0;
    std::string formatString_;
    std::string formatBlank_ = "''";
    TDateTime pendingDateTime_ = 0;
    TDateTime dateTime_ = 0;
    bool dropped_ = false;
    bool settingWindow_ = false;
};

}  // namespace kx
