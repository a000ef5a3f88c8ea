#include "common/ui/controls/date_time_picker_ex.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QSignalBlocker>

#include <cctype>
#include <cmath>

#include "common/ui/controls/typed_date_entry.h"
#include "common/ui/model/language_locale.h"

namespace kx {
namespace {

QDateTime ToQDateTime(const DateTimeParts& p) {
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second, p.msec));
}

std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The Qt form of a run of n letters c of the picker's syntax.
QString QtToken(char c, size_t n) {
    const auto run = [](char ch, size_t count) { return QString(static_cast<int>(count), QChar(ch)); };
    switch (c) {
    case 'd':
    case 'M': return run(c, std::min<size_t>(n, 4));
    case 'y': return n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    case 'h':
    case 'H':
    case 'm':
    case 's': return run(c, std::min<size_t>(n, 2));
    case 't': return n == 1 ? QStringLiteral("A") : QStringLiteral("AP");
    default: return "'" + run(c, n) + "'";
    }
}

// Whether the format shows the year by two digits (a run of one or two y).
bool ShowsTwoDigitYear(const std::string& format) {
    for (size_t i = format.find('y'); i != std::string::npos; i = format.find('y', i)) {
        const size_t end = format.find_first_not_of('y', i);
        if ((end == std::string::npos ? format.size() : end) - i <= 2) return true;
        i = end == std::string::npos ? format.size() : end;
    }
    return false;
}

// Two typed digits of a year name a year from 1950 to 2049, as the system's
// date entry reads them, not the century of the value that was shown.
int TwoDigitYear(int year) { return 1950 + ((year - 1950) % 100 + 100) % 100; }

}  // namespace

QString PickerFormatToQt(const std::string& format) {
    QString out;
    for (size_t i = 0; i < format.size();) {
        const char c = format[i];
        if (c == '\'') {
            const size_t end = format.find('\'', i + 1);
            const std::string literal = format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            if (!literal.empty()) out += "'" + QString::fromStdString(literal) + "'";
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        if (std::isalpha(static_cast<unsigned char>(c))) {
            size_t n = 1;
            while (i + n < format.size() && format[i + n] == c) ++n;
            out += QtToken(c, n);
            i += n;
            continue;
        }
        out += QChar(c);
        ++i;
    }
    return out;
}

std::string SystemShortDateFormat() { return ShortDatePattern().toStdString(); }

std::string DisplayFormatToPicker(const std::string& format) {
    const std::string lower = Lower(format);
    const bool twelveHours = lower.find("am/pm") != std::string::npos || lower.find("a/p") != std::string::npos;
    std::string out;
    bool afterHour = false;
    for (size_t i = 0; i < format.size();) {
        const char c = lower[i];
        if (c == '\'' || c == '"') {
            const size_t end = format.find(format[i], i + 1);
            const std::string literal = format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            if (!literal.empty()) out += "'" + literal + "'";
            i = end == std::string::npos ? format.size() : end + 1;
            continue;
        }
        if (lower.compare(i, 5, "am/pm") == 0 || lower.compare(i, 3, "a/p") == 0) {
            out += lower.compare(i, 5, "am/pm") == 0 ? "tt" : "t";
            i += lower.compare(i, 5, "am/pm") == 0 ? 5 : 3;
            continue;
        }
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            out += format[i++];
            continue;
        }
        size_t n = 1;
        while (i + n < format.size() && lower[i + n] == c) ++n;
        const std::string run(n, c);
        switch (c) {
        case 'd': out += std::string(std::min<size_t>(n, 4), 'd'); break;
        case 'y': out += n <= 2 ? "yy" : "yyyy"; break;
        case 'h': out += std::string(std::min<size_t>(n, 2), twelveHours ? 'h' : 'H'); break;
        case 'n': out += std::string(std::min<size_t>(n, 2), 'm'); break;
        case 'm': out += std::string(std::min<size_t>(n, 4), afterHour && n <= 2 ? 'm' : 'M'); break;
        case 's': out += std::string(std::min<size_t>(n, 2), 's'); break;
        case 'z': break;  // the picker shows no milliseconds
        default: out += "'" + format.substr(i, n) + "'"; break;
        }
        if (c != 'z') afterHour = c == 'h';
        i += n;
    }
    return out;
}

TDateTimePickerEx::TDateTimePickerEx(QWidget* parent, TVariant variant)
    : QDateTimeEdit(parent),
      variant_(variant),
      formatString_(variant == TVariant::DataBox ? SystemShortDateFormat() + " HH:mm:ss" : "d.M.yyyy HH:mm:ss") {
    setMinimumDateTime(QDateTime(QDate(100, 1, 1), QTime(0, 0)));
    setCalendarPopup(true);
    calendarWidget()->installEventFilter(this);
    lineEdit()->installEventFilter(this);
    entry_ = TTypedDateEntry::Attach(this, TTypedDateEntry::TKeys::FromOwner);
    entry_->TimeAlone = [this] { return TimeKind; };
    connect(entry_, &TTypedDateEntry::Accepted, this, &TDateTimePickerEx::TypedValueTaken);
    pendingDateTime_ = dateTime_;
    connect(this, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& v) {
        if (!settingWindow_) UserChanged(v);
    });
    CreateWnd();
}

void TDateTimePickerEx::ApplyFormat(const std::string& format) {
    const QString qt = PickerFormatToQt(format.empty() ? SystemShortDateFormat() + " HH:mm:ss" : format);
    if (displayFormat() != qt) setDisplayFormat(qt);
}

void TDateTimePickerEx::CreateWnd() {
    // The format follows the value; only the client's picker notes Blank.
    showBlank_ = dateTime_ == 0;
    if (variant_ == TVariant::Client && dateTime_ == 0) blank_ = true;
    ApplyFormat(formatString_);
    ShowInWindow(dateTime_);
}

void TDateTimePickerEx::ShowInWindow(TDateTime value) {
    const QDateTime shown = CutToPrecision(value);
    // The user's own edit is shown already: a new text would take the cursor
    // out of the field he is typing (the 1 of 15 would end the day).
    if (shown == dateTime() && lineEdit()->text() == textFromDateTime(shown)) return;
    settingWindow_ = true;
    setDateTime(shown);
    settingWindow_ = false;
    // The shown text follows the blank state even when the value is the same.
    lineEdit()->setText(textFromDateTime(dateTime()));
}

void TDateTimePickerEx::SetFormatString(const std::string& format) {
    if (formatString_ == format) return;
    formatString_ = format;
    CreateWnd();
}

void TDateTimePickerEx::SetFormatBlank(const std::string& format) {
    if (formatBlank_ == format) return;
    formatBlank_ = format;
    CreateWnd();
}

QDateTime TDateTimePickerEx::CutToPrecision(TDateTime value) const {
    DateTimeParts p = DecodeDateTime(value);
    if (formatString_.empty() || formatString_.find("tt") != std::string::npos) return ToQDateTime(p);
    const std::string f = Lower(formatString_);
    const auto has = [&f](char c) { return f.find(c) != std::string::npos; };
    if (!has('h') && !has('s')) {
        if (formatString_.find('t') == std::string::npos) p.hour = p.minute = 0;
        p.second = p.msec = 0;
        return ToQDateTime(p);
    }
    // Positions counted from 1, 0 when missing.
    const auto first = [&f](char c) { const size_t i = f.find(c); return i == std::string::npos ? 0 : static_cast<int>(i) + 1; };
    const auto last = [&f](char c) { const size_t i = f.rfind(c); return i == std::string::npos ? 0 : static_cast<int>(i) + 1; };
    const int h = first('h');
    const bool minutesShown = has('n') || (has('m') && h <= last('m') && first('m') - h <= 3);
    if (!minutesShown) {
        p.minute = p.second = p.msec = 0;
    } else if (!has('s')) {
        p.second = p.msec = 0;
    } else if (!has('z')) {
        p.msec = 0;
    }
    return ToQDateTime(p);
}

void TDateTimePickerEx::MsgSetDateTime(TDateTime value) {
    // With the check box too: no box is drawn, so the empty field is what
    // shows it unchecked, and a value given checks it.
    if (value == 0) {
        if (!blank_) blank_ = showBlank_ = true;
        if (ShowCheckbox) Checked = false;
    } else {
        blank_ = showBlank_ = false;
        autoFilled_ = false;
        if (ShowCheckbox) Checked = true;
    }
    ShowInWindow(value);
}

QString TDateTimePickerEx::textFromDateTime(const QDateTime& dateTime) const {
    if (showBlank_) return QLocale().toString(dateTime, PickerFormatToQt(formatBlank_));
    return QDateTimeEdit::textFromDateTime(dateTime);
}

TDateTime TDateTimePickerEx::DateTime() const {
    entry_->Take();
    return dateTime_;
}

bool TDateTimePickerEx::HoldsValue() const {
    entry_->Take();
    return dateTime_ != 0 && !autoFilled_ && (!ShowCheckbox || Checked);
}

void TDateTimePickerEx::TypedValueTaken() {
    // A changed value went through the change report already.
    if (!autoFilled_ && (!ShowCheckbox || Checked)) return;
    autoFilled_ = false;
    blank_ = showBlank_ = false;
    emit dateTimeChanged(dateTime());
}

void TDateTimePickerEx::SetDateTime(TDateTime value) {
    if (value == dateTime_) return;
    MsgSetDateTime(value);
    dateTime_ = value;
    if (!dateTimeNoted_) {
        dateTimeNoted_ = true;
        notedDateTime_ = value;
    }
}

void TDateTimePickerEx::UserChanged(const QDateTime& v) {
    const QDate d = v.date();
    const QTime t = v.time();
    DateTimeChangeReport(v.isValid(), d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), t.msec());
}

void TDateTimePickerEx::DateTimeChangeReport(bool valid, int year, int month, int day, int hour, int minute,
                                             int second, int msec) {
    if (dropped_ && valid) {
        TDateTime reported = 0;
        TryEncodeDate(year, month, std::min(day, DaysInMonth(year, month)), reported);
        reported = CombineDateTime(reported, EncodeTime(hour, minute, second, msec));
        if (dateTimeNoted_) {
            pendingDateTime_ = notedDateTime_;  // the program's value wins
        } else {
            dateTimeNoted_ = true;
            pendingDateTime_ = reported;
        }
        SetDateTime(pendingDateTime_);
        dateTimeNoted_ = false;
    } else if (ShowCheckbox && year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0) {
        Checked = false;
    } else if (valid) {
        if (ShowsTwoDigitYear(formatString_)) year = TwoDigitYear(year);
        TDateTime date = 0;
        if (month >= 1 && month <= 12) TryEncodeDate(year, month, std::min(day, DaysInMonth(year, month)), date);
        pendingDateTime_ = CombineDateTime(date, EncodeTime(hour, minute, second, msec));
        if (formatString_.empty()) {
            pendingDateTime_ = TimeKind ? static_cast<double>(TimeOfDayMs(pendingDateTime_)) / kMSecsPerDay
                                        : static_cast<double>(DatePart(pendingDateTime_));
        }
        SetDateTime(pendingDateTime_);
        if (ShowCheckbox) Checked = true;
    }
    if (OnChange) OnChange(this);
}

void TDateTimePickerEx::CalendarDropDown() {
    dropped_ = true;
    pendingDateTime_ = dateTime_;
    dateTimeNoted_ = false;
}

void TDateTimePickerEx::CalendarCloseUp() {
    dropped_ = false;
    SetDateTime(pendingDateTime_);
}

bool TDateTimePickerEx::focusNextPrevChild(bool next) {
    // Tab leaves the picker, as with the other controls; the arrows move
    // between its fields.
    return QWidget::focusNextPrevChild(next);
}

bool TDateTimePickerEx::ClickReleased(QEvent* e) {
    // The edit places the cursor where the mouse went down, inside a field
    // but with nothing selected, so the digits typed next would go in
    // beside the field's own and be refused (the day kept, the month and
    // year typed taken). The edit handles its release first, which may
    // drop a selection it was dragging.
    static_cast<QObject*>(lineEdit())->event(e);
    if (!lineEdit()->hasSelectedText()) setSelectedSection(currentSection());
    return true;
}

bool TDateTimePickerEx::eventFilter(QObject* watched, QEvent* e) {
    if (watched == lineEdit() && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        return ClickReleased(e);
    if (watched == calendarWidget()) {
        if (e->type() == QEvent::Show) CalendarDropDown();
        if (e->type() == QEvent::Hide && dropped_) CalendarCloseUp();
    }
    return QDateTimeEdit::eventFilter(watched, e);
}

// Offering today and taking it back change no value: whoever listens for
// changes (a form marking its fields changed) hears neither.
void TDateTimePickerEx::focusInEvent(QFocusEvent* e) {
    if (blank_) {
        const QSignalBlocker offer(this);
        SetDateTime(Now());
        autoFilled_ = true;
    }
    QDateTimeEdit::focusInEvent(e);
}

void TDateTimePickerEx::focusOutEvent(QFocusEvent* e) {
    if (autoFilled_) {
        const QSignalBlocker withdrawal(this);
        autoFilled_ = false;
        SetDateTime(0);
    }
    QDateTimeEdit::focusOutEvent(e);
}

void TDateTimePickerEx::keyPressEvent(QKeyEvent* e) {
    int key = e->key();
    if (OnKeyDown) OnKeyDown(this, key, e->modifiers());
    if (key == 0) return;
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        SetDateTime(0);
        if (OnChange) OnChange(this);
        return;
    }
    if (key == Qt::Key_F4 && autoFilled_) {
        autoFilled_ = false;
        blank_ = showBlank_ = false;  // the offered date stays
        if (ShowCheckbox) Checked = true;
        if (OnChange) OnChange(this);
    }
    if (entry_->KeyPressed(e)) return;
    QDateTimeEdit::keyPressEvent(e);
}

}  // namespace kx
