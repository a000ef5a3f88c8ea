// Evaluation of plan codes: the next date-time at which a plan fires.
#include "common/templates/schedules/plan_code.h"

#include <cctype>
#include <cstdlib>
#include <functional>

#include "common/templates/schedules/plan_code_time.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

using Day = int64_t;      // whole days of the date-time value
using Minutes = int64_t;  // Day * 1440 + minute of the day

constexpr int kMinutesPerDay = 24 * 60;
constexpr Day kFirstDay = -693'593;   // 0001-01-01
constexpr Day kLastDay = 2'958'465;   // 9999-12-31
// Rules that step by whole periods can cycle without reaching an allowed
// day or month; such an item ends after this many steps and yields nothing.
constexpr int kMaxSteps = 200'000;

struct Ymd {
    int year, month, day;
};

bool InRange(Day d) { return d >= kFirstDay && d <= kLastDay; }

Ymd Split(Day d) {
    const DateTimeParts p = DecodeDateTime(static_cast<double>(d));
    return {p.year, p.month, p.day};
}

Day Make(int year, int month, int day) { return static_cast<Day>(EncodeDate(year, month, day)); }

// Out-of-range results become kLastDay + 1, which the step guard refuses.
Day AddMonths(Day d, int count, bool clampDay = true) {
    if (!InRange(d)) return kLastDay + 1;
    const Ymd p = Split(d);
    const int total = p.year * 12 + (p.month - 1) + count;
    const int year = total / 12, month = total % 12 + 1;
    if (year < 1 || year > 9999) return kLastDay + 1;
    const int day = clampDay ? std::min(p.day, DaysInMonth(year, month)) : p.day;
    return Make(year, month, day);
}

Day FirstOfMonth(Day d) {
    const Ymd p = Split(d);
    return Make(p.year, p.month, 1);
}

int WeekdayBit(Day d) {  // 0 = Sunday
    const int64_t r = (d + 6) % 7;
    return static_cast<int>(r < 0 ? r + 7 : r);
}

class StepGuard {
public:
    bool ok(Day d) { return ++steps_ <= kMaxSteps && InRange(d); }

private:
    int steps_ = 0;
};

// One item being evaluated against the start.
class ItemEvaluation {
public:
    ItemEvaluation(std::string_view item, Day startDay, int& startTime)
        : item_(item), sd_(startDay), st_(startTime),
          days_(ParsePlanDays(item)), months_(ParsePlanMonths(item)), shift_(ParsePlanShift(item)) {}

    bool hasDays() const { return days_ != 0; }
    std::optional<Minutes> run() {
        ti_ = PlanItemTime(item_);
        switch (item_.front()) {
        case 'a': return modeA();
        case 'b': return modeB();
        case 'c': return modeC();
        case 'd': return modeD();
        case 'e': return modeE();
        case 'f': return modeF();
        case 'g': return modeG();
        case 'h': return modeH();
        case 'i': return modeStepping([](Day d, int n) { return AddMonths(d, n); });
        case 'j': return modeStepping([](Day d, int n) { return AddMonths(d, 12 * n, false); });
        case 'm': return modeM();
        case 't': return modeT();
        case 'w': return modeW();
        case 'y': return modeY();
        default: return std::nullopt;
        }
    }

private:
    bool allowedDay(Day d) const { return days_ & (1u << WeekdayBit(d)); }
    // Days outside the calendar are never allowed: stepping there ends the item.
    bool allowedMonth(Day d) const { return InRange(d) && (months_ & (1u << (Split(d).month - 1))); }
    bool allowed(Day d) const { return allowedDay(d) && allowedMonth(d); }
    bool after(Day d) const { return d > sd_ || (d == sd_ && ti_ > st_); }
    Minutes at(Day d) const { return d * kMinutesPerDay + ti_; }
    int count() const { return ParsePlanCount(item_); }

    // Steps d by step until pred holds; false when the guard ends it.
    template <class Pred>
    static bool stepUntil(Day& d, Day step, Pred pred) {
        StepGuard guard;
        while (!pred(d)) {
            d += step;
            if (!guard.ok(d)) return false;
        }
        return true;
    }
    bool toAllowedWeekday(Day& d, Day step) const {
        return stepUntil(d, step, [this](Day x) { return allowedDay(x); });
    }
    bool toAllowedAfter(Day& d, Day step) const {
        return stepUntil(d, step, [this](Day x) { return allowed(x) && after(x); });
    }

    // To the first day of the next allowed month when d's month is not
    // allowed, then to an allowed weekday.
    bool moveToAllowedMonth(Day& d) const {
        if (!allowedMonth(d)) {
            StepGuard guard;
            while (!allowedMonth(d)) {
                d = AddMonths(d, 1);
                if (!guard.ok(d)) return false;
            }
            d = FirstOfMonth(d);
        }
        return toAllowedWeekday(d, 1);
    }

    bool backToAllowedDay(Day& d) const {
        Day back = d;
        if (!stepUntil(back, -1, [this](Day x) { return allowed(x); }) || !after(back)) return false;
        d = back;
        return true;
    }

    std::optional<Minutes> modeA() {
        if (months_ == 0) return std::nullopt;
        const int from = ParsePlanTimeFrom(item_).value_or(0);
        const auto to = ParsePlanTimeTo(item_);
        Day w = sd_;
        int nt = st_ + ti_;
        if (nt >= kMinutesPerDay) {
            w = sd_ + 1;
            nt %= kMinutesPerDay;
        }
        if (nt < from) {
            nt = from;
        } else if ((to && nt > *to) || !allowed(w)) {
            nt = from;
            ++w;
        }
        if (!moveToAllowedMonth(w)) return std::nullopt;
        st_ = nt;
        return w * kMinutesPerDay + nt;
    }

    std::optional<Minutes> modeB() {
        const int n = count();
        if (n < 1 || months_ == 0) return std::nullopt;
        Day w = sd_;
        if (n > 1) w = sd_ + n;
        if (n > 1 && shift_ == 1) {
            StepGuard guard;
            while (!(allowedMonth(w) && backToAllowedDay(w))) {
                w += n;
                if (!guard.ok(w)) return std::nullopt;
            }
            return at(w);
        }
        if (!toAllowedAfter(w, 1)) return std::nullopt;
        return at(w);
    }

    std::optional<Minutes> modeC() {
        const int n = count();
        if (n < 1 && months_ == 0) return std::nullopt;
        Day w = ti_ > st_ ? sd_ : sd_ + 1;
        const Ymd start = Split(sd_);
        StepGuard guard;
        for (;;) {
            while (!allowedMonth(w)) {
                w = AddMonths(w, 1);
                if (!guard.ok(w)) return std::nullopt;
            }
            w = FirstOfMonth(w);
            Day end = AddMonths(w, 1);
            if (!InRange(end)) return std::nullopt;
            Day window = w;
            if (n >= 2 && n <= 4) window = w + 7 * (n - 1);
            else if (n == 5) window = end - 7;
            if (window + 7 < end) end = window + 7;
            Day d = window;
            if (!stepUntil(d, 1, [this](Day x) { return allowedDay(x) && after(x); })) return std::nullopt;
            if (d >= end) {
                const Ymd p = Split(d);
                w = (p.day == 1 || p.month != start.month || p.year != start.year) ? d : AddMonths(d, 1);
            } else if (allowedMonth(d)) {
                return at(d);
            } else {
                w = d;
            }
            if (!guard.ok(w)) return std::nullopt;
        }
    }

    std::optional<Minutes> modeD() {
        const int n = count();
        if (n < 1) return std::nullopt;
        Day w = sd_ + n;
        if (!toAllowedWeekday(w, 1)) return std::nullopt;
        return at(w);
    }

    std::optional<Minutes> modeE() {
        const int dayNo = PlanItemNumber(item_, 2, 3).value_or(0);
        if (dayNo == 0 || dayNo < -31 || dayNo > 31 || months_ == 0) return std::nullopt;
        Ymd counter = Split(sd_);
        int wraps = 0;
        for (;;) {
            Day w = Make(counter.year, counter.month, 1);
            StepGuard guard;
            while (!allowedMonth(w)) {
                w = AddMonths(w, 1);
                if (!guard.ok(w)) return std::nullopt;
            }
            const Ymd m = Split(w);
            const int length = DaysInMonth(m.year, m.month);
            bool skip = false;
            if (std::abs(dayNo) <= length) w += (dayNo > 0 ? dayNo : length + 1 + dayNo) - 1;
            else if (shift_ == 0) skip = true;
            else if (dayNo > 0) w += length - 1;
            if (!skip) {
                if (shift_ == 1 && !toAllowedWeekday(w, -1)) return std::nullopt;
                if (shift_ == 2 && !toAllowedWeekday(w, 1)) return std::nullopt;
                if (allowedDay(w) && after(w)) return at(w);
            }
            if (++counter.month > 12) {
                counter.month = 1;
                if (++wraps == 2 || ++counter.year > 9999) return std::nullopt;
            }
        }
    }

    std::optional<Minutes> modeF() {
        if (item_.size() < 16) return std::nullopt;
        Day w = static_cast<Day>(ParsePlanItemDate(item_));
        if (w < sd_ || w == 0) return std::nullopt;
        if (shift_ == 1 && !toAllowedWeekday(w, -1)) return std::nullopt;
        if (shift_ == 2 && !toAllowedWeekday(w, 1)) return std::nullopt;
        if (allowedDay(w) && after(w)) return at(w);
        return std::nullopt;
    }

    std::optional<Minutes> modeG() {
        const int n = count();
        if (n < 1 || months_ == 0) return std::nullopt;
        Day w = sd_ + Day{7} * n;
        if (allowed(w)) return at(w);
        Day step = Day{7} * n;
        if (shift_ == 1) {
            if (backToAllowedDay(w)) return at(w);
            step = 1;
        } else if (shift_ == 2) {
            step = 1;
        }
        if (!toAllowedAfter(w, step)) return std::nullopt;
        return at(w);
    }

    std::optional<Minutes> modeH() {
        Day w = ti_ > st_ ? sd_ : sd_ + 1;
        if (!toAllowedWeekday(w, 1)) return std::nullopt;
        return at(w);
    }

    // I and J: every N months or years.
    std::optional<Minutes> modeStepping(const std::function<Day(Day, int)>& add) {
        const int n = count();
        if (n < 1 || months_ == 0) return std::nullopt;
        Day w = add(sd_, n);
        if (!InRange(w)) return std::nullopt;
        if (allowed(w)) return at(w);
        if (shift_ == 1 && backToAllowedDay(w)) return at(w);
        if (shift_ != 0) {
            if (!toAllowedAfter(w, 1)) return std::nullopt;
            return at(w);
        }
        StepGuard guard;
        while (!(allowed(w) && after(w))) {
            w = add(w, n);
            if (!guard.ok(w)) return std::nullopt;
        }
        return at(w);
    }

    std::optional<Minutes> modeM() {
        const int n = count();
        if (n < 1 && months_ == 0) return std::nullopt;
        Day w = ti_ > st_ ? sd_ : sd_ + 1;
        StepGuard guard;
        for (;;) {
            while (!allowedMonth(w)) {
                w = AddMonths(w, 1);
                if (!guard.ok(w)) return std::nullopt;
            }
            const Ymd month = Split(w);
            w = FirstOfMonth(w);
            if (!toAllowedWeekday(w, 1)) return std::nullopt;
            if (n >= 2 && n <= 4) {
                w += 7 * (n - 1);
            } else if (n == 5) {
                while (InRange(w + 7) && Split(w + 7).month == month.month) w += 7;
            }
            if (!after(w)) {
                w = AddMonths(w, 1);
            } else if (allowedMonth(w)) {
                return at(w);
            }
            if (!guard.ok(w)) return std::nullopt;
        }
    }

    std::optional<Minutes> modeT() {
        std::optional<int> from, to;
        if (item_.size() > 5 && std::isdigit(static_cast<unsigned char>(item_[1]))) {
            from = ReadPlanTime(PlanItemHead(item_, 2, 5));
            if (item_.size() > 11 && item_[6] == '-') to = ReadPlanTime(PlanItemHead(item_, 8, 5));
        }
        if (from && to && *from >= *to) return std::nullopt;
        Minutes w;
        if (!from && !allowedDay(sd_)) {
            Day d = sd_ + 1;
            if (!toAllowedWeekday(d, 1)) return std::nullopt;
            w = d * kMinutesPerDay;
        } else {
            w = sd_ * kMinutesPerDay + st_ + ti_;
        }
        Day d = w / kMinutesPerDay;
        const int time = static_cast<int>(w % kMinutesPerDay);
        if ((to && time > *to) || !allowedDay(d)) {
            ++d;
            if (!toAllowedWeekday(d, 1)) return std::nullopt;
            return d * kMinutesPerDay + (from ? *from : time);
        }
        return w;
    }

    std::optional<Minutes> modeW() {
        const int n = count();
        if (n < 1) return std::nullopt;
        Day w = sd_ + 1;
        if (!toAllowedWeekday(w, 1)) return std::nullopt;
        w += Day{7} * (n - 1);
        return at(w);
    }

    std::optional<Minutes> modeY() {
        const int day = PlanItemNumber(item_, 2, 2).value_or(0);
        const int month = PlanItemNumber(item_, 5, 2).value_or(0);
        if (day == 0 || month == 0) return std::nullopt;
        Day w = Make(Split(sd_).year, month, day);
        if (w < sd_ || (w == sd_ && ti_ <= st_)) w = AddMonths(w, 12);
        StepGuard guard;
        for (;;) {
            if (!InRange(w)) return std::nullopt;
            if (shift_ == 1) {
                if (!toAllowedWeekday(w, -1)) return std::nullopt;
                if (after(w)) return at(w);
            } else if (shift_ == 2) {
                if (!toAllowedWeekday(w, 1)) return std::nullopt;
                return at(w);
            } else if (allowedDay(w)) {
                return at(w);
            }
            w = AddMonths(w, 12);
            if (!guard.ok(w)) return std::nullopt;
        }
    }

    std::string item_;
    Day sd_;
    int& st_;
    uint8_t days_;
    uint16_t months_;
    uint8_t shift_;
    int ti_ = 0;
};

}  // namespace

bool GetNearestPlanDate(std::string_view code, TDateTime& date) {
    const std::string lower = AsciiLowerCase(code);
    const std::vector<std::string> items = SplitPlanCode(lower);
    if (items.empty()) return false;
    const Day sd = DatePart(date);
    int st = static_cast<int>(TimeOfDayMs(date) / 60'000);
    const Minutes start = sd * kMinutesPerDay + st;
    std::optional<Minutes> best;
    bool result = false;
    for (const std::string& item : items) {
        ItemEvaluation evaluation(item, sd, st);
        if (!evaluation.hasDays()) continue;
        const std::optional<Minutes> candidate = evaluation.run();
        if (!candidate || !InRange(*candidate / kMinutesPerDay)) continue;
        if (!best || *candidate < *best) best = candidate;
        result = *best != start;
    }
    if (!best) {
        date = CombineDateTime(static_cast<double>(kLastDay), EncodeTime(23, 59, 59, 0));
        return false;
    }
    Day day = *best / kMinutesPerDay;
    Minutes minute = *best % kMinutesPerDay;
    if (minute < 0) {
        --day;
        minute += kMinutesPerDay;
    }
    date = CombineDateTime(static_cast<double>(day), static_cast<double>(minute) / kMinutesPerDay);
    return result;
}

}  // namespace kx
