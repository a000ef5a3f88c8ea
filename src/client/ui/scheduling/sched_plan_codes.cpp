// The plan editor between its controls and one item code: the code the
// controls make, a mode's default code, and an item loaded into the controls.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimeEdit>

#include <algorithm>
#include <cctype>

#include "client/ui/scheduling/sched_plan_frame.h"
#include "common/language/language_manager.h"
#include "common/templates/schedules/plan_code.h"
#include "common/templates/schedules/plan_description.h"
#include "common/text/date_format.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// Monday comes first, in the order of chkDays, so a tick box's position is also its token's index.
// DaysToken() joins the tokens without a separator, for example "MonWedFri".
const char* const kDayTokens[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const char* const kMonthTokens[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Hhmm(const QTime& t) { return t.toString("HH:mm").toStdString(); }

// Wraps past midnight instead of giving an invalid time: 1500 minutes is hour 25, which becomes
// 01:00.
QTime TimeOfMinutes(int minutes) { return QTime(minutes / 60 % 24, minutes % 60); }

// "hh:mm" of the text, when it reads as one.
bool ReadHhmm(std::string_view text, QTime& time) {
    // The width is fixed, so "7:30" is refused and must be written "07:30".
    if (text.size() != 5 || text[2] != ':') return false;
    for (size_t i : {0u, 1u, 3u, 4u})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    // The result is written before the range check, so "25:00" leaves an invalid QTime behind.
    // Callers may use time only after a true return.
    time = QTime((text[0] - '0') * 10 + (text[1] - '0'), (text[3] - '0') * 10 + (text[4] - '0'));
    return time.isValid();
}

// Characters from..from+count-1 (1-based) as a number; def when none.
int NumberAt(std::string_view code, size_t from, size_t count, int def) {
    // Keeps substr from throwing when the code ends before the wanted position.
    if (code.size() < from) return def;
    const std::string part(code.substr(from - 1, count));
    try {
        size_t used = 0;
        const int value = std::stoi(part, &used);
        // stoi stops quietly at the first non-digit, so "1we" would read as 1; comparing the used
        // length turns that into def. A leading sign is accepted, and "-05" gives -5, which the
        // day of month relies on.
        return used == part.size() ? value : def;
    } catch (const std::exception&) {
        // stoi throws both for text without a number and for one too large for an int.
        return def;
    }
}

QDate ToQDate(TDateTime value) {
    const DateTimeParts p = DecodeDateTime(value);
    return QDate(p.year, p.month, p.day);
}

}  // namespace

// Zero stands for "no reference set"; the clock is then read anew on every call.
TDateTime TfrmSchedPlan::RefDateTime() const { return refDateTime_ != 0 ? refDateTime_ : Now(); }

// Decides which controls hold the shift: true means the tick boxes on the days filter page.
// ShiftToken() and OpenFilterPage() both ask here, so the boxes shown are the ones that are read.
bool TfrmSchedPlan::ShiftApplies() const {
    return (mode_ == spmDays && speDay->value() > 1) || mode_ == spmMonths || mode_ == spmSingle;
}

// Shortens two exact sets: all seven days give "Week" and Monday to Friday gives "Work". Five
// other days stay spelled out, and no ticked day gives an empty token.
std::string TfrmSchedPlan::DaysToken() const {
    std::string token;
    int count = 0;
    for (int i = 0; i < 7; ++i)
        if (chkDays[i]->isChecked()) {
            token += kDayTokens[i];
            ++count;
        }
    if (count == 7) return "Week";
    if (count == 5 && token == "MonTueWedThuFri") return "Work";
    return token;
}

std::string TfrmSchedPlan::MonthsToken() const {
    std::string token;
    int count = 0;
    for (int i = 0; i < 12; ++i)
        if (chkMonths[i]->isChecked()) {
            token += kMonthTokens[i];
            ++count;
        }
    return count == 12 ? "Year" : token;
}

// A disabled control counts as not chosen even when ticked. Every day (a count of 1) matches
// neither branch and so gets no shift, as does the "next by period" choice.
std::string TfrmSchedPlan::ShiftToken() const {
    if (ShiftApplies()) {
        if (chkOffsetAft->isEnabled() && chkOffsetAft->isChecked()) return "Aft";
        if (chkOffsetBef->isEnabled() && chkOffsetBef->isChecked()) return "Bef";
        return {};
    }
    if (mode_ == spmByWeeks || mode_ == spmByMonths || mode_ == spmByYears) {
        if (chkRelOffsetAft->isEnabled() && chkRelOffsetAft->isChecked()) return "Aft";
        if (chkRelOffsetBef->isEnabled() && chkRelOffsetBef->isChecked()) return "Bef";
    }
    return {};
}

// "D" takes the place of a time when the mode's box is off, and LoadTime() recognises it as the
// last character. The repeat interval has no such box and is always written as hh:mm.
std::string TfrmSchedPlan::TimeToken() const {
    const auto use = [](const QCheckBox* box, const QTimeEdit* picker) {
        return box->isChecked() ? Hhmm(picker->time()) : std::string("D");
    };
    switch (mode_) {
    case spmTimes: return Hhmm(dtpTimeInterval->time());
    case spmWeeks: return use(chbWeekUseTime, dtpWeekTime);
    case spmMonths: return use(chbMonthUseTime, dtpDateTime);
    case spmSingle: return use(chbSingleUseTime, dtpSingleTime);
    default: return use(chbDateUseTime, dtpDayTime);
    }
}

// Joins letter, mode part, days, months, shift and time, in that order. LoadItemCode() reads the
// mode part and the time by position, so a change here needs the same change there. The 5th of the
// month at 08:30 with no filter or shift gives "E005WeekYear08:30".
std::string TfrmSchedPlan::BuildItemCode() const {
    std::string code;
    switch (mode_) {
    case spmTimes:
        code = "A";
        // The end time is written only behind a start time, as in "A08:00-16:00WeekYear00:30"; the
        // loader looks for it right after the dash.
        if (chkTimeFrom->isChecked()) {
            code += Hhmm(dtpTimeFrom->time());
            if (chkTimeInto->isChecked()) code += "-" + Hhmm(dtpTimeInto->time());
        }
        break;
    case spmDays: case spmByWeeks: case spmByMonths: case spmByYears: {
        static const char kLetters[] = {'B', 'G', 'I', 'J'};
        // Needs the three "by" modes to have consecutive values: spmByWeeks gives 1 and 'G', the
        // next 'I', the last 'J'.
        const int index = mode_ == spmDays ? 0 : mode_ - spmByWeeks + 1;
        code = std::string(1, kLetters[index]) + PlanCountToCode(speDay->value() > 0 ? speDay->value() : 1);
        break;
    }
    case spmWeeks: code = "C" + PlanCountToCode(cmbWeekInMonth->currentIndex() + 1); break;
    case spmMonths: {
        // Only the day of the picker's date counts. The sign or zero plus two digits keeps the
        // part three characters wide: "005" from the start of the month, "-05" from its end.
        const int day = dtpDateDay->date().day();
        code = std::string("E") + (chkMonthReverse->isChecked() ? "-" : "0") + (day < 10 ? "0" : "") +
               std::to_string(day);
        break;
    }
    case spmSingle: code = "F" + dtpSingleDate->date().toString("yyyy-MM-dd").toStdString(); break;
    default: return DefaultItemCode(spmTimes);
    }
    return code + DaysToken() + MonthsToken() + ShiftToken() + TimeToken();
}

// Gives the code a new item of this mode starts from. The time of day comes from the reference:
// 08:30 is 30,600,000 ms, or 510 minutes. Without the days page's use-time box it is "D", whatever
// the mode, while the repeat mode has a fixed code.
std::string TfrmSchedPlan::DefaultItemCode(uint8_t mode) const {
    const TDateTime ref = RefDateTime();
    const std::string time = chbDateUseTime->isChecked() || mode == spmTimes
                                 ? PlanTimeToText(static_cast<int>(TimeOfDayMs(ref) / 60000))
                                 : std::string("D");
    switch (mode) {
    case spmDays: return "B001WeekYearAft" + time;
    // Starts with Monday alone, where the other modes start with the whole week.
    case spmWeeks: return "C001MonYear" + time;
    case spmMonths: return "E001WeekYear" + time;
    case spmSingle: return "F" + ToQDate(ref).toString("yyyy-MM-dd").toStdString() + "WeekYear" + time;
    case spmByWeeks: return "G001WeekYear" + time;
    case spmByMonths: return "I001WeekYear" + time;
    case spmByYears: return "J001WeekYear" + time;
    default: return "AWeekYear02:00";
    }
}

// The handlers of the use-time boxes return at once while updating_ is set, so setChecked does not
// lead back here. The old flag is put back rather than cleared, because a caller may already hold
// it. The 12:00 shown when off is only a display value; the code gets "D".
void TfrmSchedPlan::SetUseTime(QCheckBox* box, QTimeEdit* picker, bool on) {
    const bool was = updating_;
    updating_ = true;
    box->setChecked(on);
    picker->setEnabled(on);
    if (on) picker->setTime(TimeOfMinutes(static_cast<int>(TimeOfDayMs(RefDateTime()) / 60000)));
    else picker->setTime(QTime(12, 0));
    updating_ = was;
}

// Reads the time from the end of the code, so the length of what precedes it does not matter. An
// empty code is allowed and gives the reference time with the box ticked. useTime is null for the
// interval, which has no box.
void TfrmSchedPlan::LoadTime(const std::string& code, QTimeEdit* picker, QCheckBox* useTime) {
    const std::string lower = AsciiLowerCase(code);
    if (!lower.empty() && lower.back() == 'd') {
        picker->setTime(QTime(12, 0));
        if (useTime) {
            useTime->setChecked(false);
            picker->setEnabled(false);
        }
        return;
    }
    QTime time;
    // Anything but hh:mm in the last five characters falls back to the reference's time of day.
    if (code.size() < 5 || !ReadHhmm(std::string_view(code).substr(code.size() - 5), time))
        time = TimeOfMinutes(static_cast<int>(TimeOfDayMs(RefDateTime()) / 60000));
    picker->setTime(time);
    if (useTime) {
        useTime->setChecked(true);
        picker->setEnabled(true);
    }
}

void TfrmSchedPlan::LoadFilters(const std::string& code) {
    const std::string lower = AsciiLowerCase(code);
    // "Aft" wins when both words occur, so the two boxes are never ticked together.
    const bool aft = lower.find("aft") != std::string::npos, bef = !aft && lower.find("bef") != std::string::npos;
    chkOffsetAft->setChecked(aft);
    chkRelOffsetAft->setChecked(aft);
    chkOffsetBef->setChecked(bef);
    chkRelOffsetBef->setChecked(bef);
    if (!aft && !bef) {
        // Qt does not let the checked button of an exclusive group be unchecked, so the
        // setChecked(false) calls above cannot clear a radio button; checking this one does.
        chkRelOffsetNext->setChecked(true);
        chkOffsetAft->setChecked(lower.size() > 0 && lower[0] == 'b');
    }
    const uint8_t days = ParsePlanDays(lower);  // bit 0 = Sunday
    // The boxes start at Monday and the bits at Sunday: i = 0 tests bit 1, and i = 6 tests bit 7 %
    // 7 = 0. Monday to Friday is the mask 62.
    for (int i = 0; i < 7; ++i) chkDays[i]->setChecked((days >> ((i + 1) % 7)) & 1);
    const uint16_t months = ParsePlanMonths(lower);
    for (int i = 0; i < 12; ++i) chkMonths[i]->setChecked((months >> i) & 1);
}

// The reverse of BuildItemCode(): the first letter picks the page, and the rest is read from a
// lower-case copy. updating_ is held throughout, so handlers that test it do not take the loading
// for an edit. A code too short for its mode still opens the page, but gets the reference time and
// leaves the filters alone.
void TfrmSchedPlan::LoadItemCode(const std::string& code) {
    const bool was = updating_;
    updating_ = true;
    const std::string lower = AsciiLowerCase(code);
    const char letter = lower.empty() ? ' ' : lower[0];
    const bool endsInD = !lower.empty() && lower.back() == 'd';
    QTime t;
    switch (letter) {
    case 'a': {
        ShowPage(spmTimes);
        // The digit test tells a start time from a days word: "a08:00week..." has one,
        // "aweekyear02:00" does not.
        const bool from = lower.size() > 5 && std::isdigit(static_cast<unsigned char>(lower[1])) &&
                          ReadHhmm(std::string_view(lower).substr(1, 5), t);
        chkTimeFrom->setChecked(from);
        if (from) dtpTimeFrom->setTime(t);
        const bool to = from && lower.size() > 11 && lower[6] == '-' && ReadHhmm(std::string_view(lower).substr(7, 5), t);
        chkTimeInto->setChecked(to);
        if (to) dtpTimeInto->setTime(t);
        // Set by hand because toggled fires only on a change; a box that already had the right
        // state would leave its picker as it was.
        dtpTimeFrom->setEnabled(from);
        chkTimeInto->setEnabled(from);
        dtpTimeInto->setEnabled(to);
        LoadTime(code, dtpTimeInterval, nullptr);
        LoadFilters(code);
        break;
    }
    case 'b': case 'g': case 'i': case 'j': {
        const int index = letter == 'b' ? 0 : letter == 'g' ? 1 : letter == 'i' ? 2 : 3;
        ShowPage(index == 0 ? spmDays : static_cast<uint8_t>(spmByWeeks + index - 1));
        cmbDay->setCurrentIndex(index);
        // "b001d" has only five characters but is complete, hence the second test.
        if (lower.size() > 5 || endsInD) {
            speDay->setValue(NumberAt(lower, 2, 3, 1));
            LoadTime(code, dtpDayTime, chbDateUseTime);
            LoadFilters(code);
        } else {
            LoadTime({}, dtpDayTime, chbDateUseTime);
        }
        break;
    }
    case 'c':
        ShowPage(spmWeeks);
        if (lower.size() >= 12 || endsInD) {
            // Weeks 1 to 5 become list indexes 0 to 4; a larger number picks the last entry.
            cmbWeekInMonth->setCurrentIndex(std::clamp(NumberAt(lower, 2, 3, 1) - 1, 0, 4));
            LoadTime(code, dtpWeekTime, chbWeekUseTime);
            LoadFilters(code);
        } else {
            LoadTime({}, dtpWeekTime, chbWeekUseTime);
        }
        break;
    case 'e':
        ShowPage(spmMonths);
        if (lower.size() >= 14 || endsInD) {
            const int day = NumberAt(lower, 2, 3, 0);
            chkMonthReverse->setChecked(day < 0);
            // December has 31 days, so every clamped day makes a valid date. "-05" reads as -5 and
            // gives the ticked box and day 5; an unreadable day gives 1.
            dtpDateDay->setDate(QDate(1980, 12, std::clamp(std::abs(day), 1, 31)));
            LoadTime(code, dtpDateTime, chbMonthUseTime);
            LoadFilters(code);
        } else {
            LoadTime({}, dtpDateTime, chbMonthUseTime);
        }
        break;
    case 'f':
        ShowPage(spmSingle);
        if (lower.size() >= 13 || endsInD) {
            dtpSingleDate->setDate(ToQDate(ParsePlanItemDate(lower)));
            LoadTime(code, dtpSingleTime, chbSingleUseTime);
            LoadFilters(code);
        } else {
            dtpSingleDate->setDate(QDate::currentDate());
            LoadTime({}, dtpSingleTime, chbSingleUseTime);
        }
        break;
    default:
        // The nested call saves and restores the flag itself. It ends there, since the default
        // code starts with 'A'.
        updating_ = was;
        LoadItemCode(DefaultItemCode(spmTimes));
        return;
    }
    UpdateRelOffset();
    UpdateFilterButtons();
    updating_ = was;
}

// One text holds the five choices, separated by "|", each naming the days.
void TfrmSchedPlan::FillWeekInMonthItems() {
    // The same day words fill all five places of the translated text, so the entries follow the
    // ticked days.
    const std::string days = PlanDaysToWords(AsciiLowerCase(DaysToken()), true, false, 0);
    const std::string text = LangFormat("STR_WEEK_IN_MONTH", {days, days, days, days, days});
    const int index = cmbWeekInMonth->currentIndex();
    const QStringList items = QString::fromStdString(text).split('|');
    for (int i = 0; i < cmbWeekInMonth->count(); ++i)
        cmbWeekInMonth->setItemText(i, i < items.size() ? items[i].trimmed() : QString::number(i + 1));
    cmbWeekInMonth->setCurrentIndex(index);
}

}  // namespace kx
