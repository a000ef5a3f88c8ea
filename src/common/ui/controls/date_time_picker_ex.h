#pragma once
// The date and time entry of the client: a date-time edit with an empty
// value (0, shown by FormatBlank), display formats in the picker's own
// syntax, and a shown value cut to the precision its format shows while
// DateTime keeps the exact value. Entering an empty picker offers now;
// leaving it unchanged makes it empty again. A click into the field selects
// the field clicked (day, month, ...). What is typed is read when the user
// leaves the field (TTypedDateEntry): a whole date, however the caret got
// in; digits of the clicked field alone replace that field; a date that
// cannot be one is refused and the value kept.
// No check box is drawn: with ShowCheckbox the empty field stands for the
// unchecked one, and a value given checks it.
#include <QDateTimeEdit>

#include <functional>
#include <string>

#include "common/text/date_time.h"

namespace kx {

class TTypedDateEntry;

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

    // The value, with what is being typed taken first (a button that takes
    // no focus, a form's Ctrl+S, read it so).
    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);
    const std::string& FormatString() const { return formatString_; }
    void SetFormatString(const std::string& format);
    const std::string& FormatBlank() const { return formatBlank_; }
    void SetFormatBlank(const std::string& format);
    bool Blank() const { return blank_; }
    bool AutoFilled() const { return autoFilled_; }
    // A value the user or the program gave: not empty, not merely the date
    // offered on entering the picker, not unchecked.
    bool HoldsValue() const;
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
    // A typed value was set: one equal to the offered or unchecked value
    // gives the picker that value all the same.
    void TypedValueTaken();
    // The edit's release of a click, then the clicked field selected.
    bool ClickReleased(QEvent* e);

    TVariant variant_;
    bool dateTimeNoted_ = false;
    TDateTime notedDateTime_ = 0;
    bool blank_ = false;
    bool showBlank_ = false;  // the window shows FormatBlank
    bool autoFilled_ = false;
    TTypedDateEntry* entry_ = nullptr;
    std::string formatString_;
    std::string formatBlank_ = "''";
    TDateTime pendingDateTime_ = 0;
    TDateTime dateTime_ = 0;
    bool dropped_ = false;
    bool settingWindow_ = false;
};

}  // namespace kx
