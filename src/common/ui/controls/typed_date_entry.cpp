#include "common/ui/controls/typed_date_entry.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <vector>

namespace kx {
namespace {

// The digits a section holds at most when typed without separators.
int SectionWidth(const QDateTimeEdit& edit, QDateTimeEdit::Section section) {
    if (section == QDateTimeEdit::YearSection) return edit.displayFormat().contains("yyyy") ? 4 : 2;
    if (section == QDateTimeEdit::MSecSection) return 3;
    return 2;
}

using TSections = std::vector<QDateTimeEdit::Section>;

TSections NumberSections(const QDateTimeEdit& edit) {
    TSections out;
    for (int i = 0; i < edit.sectionCount(); ++i)
        if (edit.sectionAt(i) != QDateTimeEdit::AmPmSection) out.push_back(edit.sectionAt(i));
    return out;
}

int FullWidth(const QDateTimeEdit& edit) {
    int width = 0;
    for (auto s : NumberSections(edit)) width += SectionWidth(edit, s);
    return width;
}

bool Digits(const QString& text) { return !text.isEmpty() && text.contains(QRegularExpression("^\\d+$")); }

// The sections a whole value may name, the fullest first: every section, then
// fewer of the time sections that follow the date; the time alone last.
std::vector<TSections> Readings(const QDateTimeEdit& edit, bool timeAlone) {
    const TSections all = NumberSections(edit);
    int dates = 0;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (all[i] & QDateTimeEdit::DateSections_Mask) dates = i + 1;
    std::vector<TSections> out;
    for (int k = static_cast<int>(all.size()); k >= std::max(dates, 1); --k) out.emplace_back(all.begin(), all.begin() + k);
    if (timeAlone && dates > 0 && dates < static_cast<int>(all.size())) {
        const TSections time(all.begin() + dates, all.end());
        for (int k = static_cast<int>(time.size()); k >= std::min<int>(2, time.size()); --k)
            out.emplace_back(time.begin(), time.begin() + k);
    }
    return out;
}

// The typed numbers of `sections`, empty when `typed` does not fill them.
std::vector<QString> SplitNumbers(const QDateTimeEdit& edit, const QString& typed, const TSections& sections,
                                  int yearWidth) {
    std::vector<QString> numbers;
    if (Digits(typed)) {
        int at = 0;
        for (auto s : sections) {
            const int width = s == QDateTimeEdit::YearSection ? yearWidth : SectionWidth(edit, s);
            numbers.push_back(typed.mid(at, width));
            at += width;
        }
        if (at != typed.size()) numbers.clear();
        return numbers;
    }
    auto parts = typed.split(QRegularExpression("\\D+"), Qt::SkipEmptyParts);
    if (typed.contains(QRegularExpression("[^\\d\\s.:/-]"))) return {};
    // A date followed by midnight is that date in a field of dates alone.
    const bool dates = std::none_of(sections.begin(), sections.end(),
                                    [](auto s) { return s & QDateTimeEdit::TimeSections_Mask; });
    const int extra = parts.size() - static_cast<int>(sections.size());
    if (dates && extra > 0 && extra <= 3 &&
        std::all_of(parts.end() - extra, parts.end(), [](const QString& n) { return n.toInt() == 0; }))
        parts.resize(sections.size());
    if (parts.size() != static_cast<int>(sections.size())) return {};
    return {parts.begin(), parts.end()};
}

// The edit's value with `sections` set to `numbers`: the date stays where
// none is typed, the time of day only with `keepTime`.
std::optional<QDateTime> Compose(const QDateTimeEdit& edit, const TSections& sections,
                                 const std::vector<QString>& numbers, bool keepTime) {
    const QDateTime was = edit.dateTime();
    int year = was.date().year(), month = was.date().month(), day = was.date().day();
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (keepTime) {
        hour = was.time().hour(), minute = was.time().minute(), second = was.time().second(), msec = was.time().msec();
    }
    for (size_t i = 0; i < sections.size(); ++i) {
        const int n = numbers[i].toInt();
        switch (sections[i]) {
        case QDateTimeEdit::DaySection: day = n; break;
        case QDateTimeEdit::MonthSection: month = n; break;
        // One or two digits of a year name one from 1950 to 2049.
        case QDateTimeEdit::YearSection: year = numbers[i].size() <= 2 ? 1950 + (n + 50) % 100 : n; break;
        case QDateTimeEdit::HourSection: hour = n; break;
        case QDateTimeEdit::MinuteSection: minute = n; break;
        case QDateTimeEdit::SecondSection: second = n; break;
        case QDateTimeEdit::MSecSection: msec = n; break;
        default: break;
        }
    }
    const QDate date(year, month, day);
    const QTime time(hour, minute, second, msec);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    const QDateTime value(date, time);
    if (value < edit.minimumDateTime() || value > edit.maximumDateTime()) return std::nullopt;
    return value;
}

QString RefusalText(const QDateTimeEdit& edit, const QString& typed) {
    const auto shown = edit.displayedSections();
    const bool date = shown & QDateTimeEdit::DateSections_Mask;
    const bool time = shown & QDateTimeEdit::TimeSections_Mask;
    const QString what = date && time ? QStringLiteral("platné datum a čas")
                         : time       ? QStringLiteral("platný čas")
                                      : QStringLiteral("platné datum");
    return QStringLiteral("„%1“ není %2.").arg(typed.trimmed(), what);
}

}  // namespace

std::optional<QDateTime> ReadTypedDateTime(const QDateTimeEdit& edit, const QString& typed,
                                           const TTypedReading& how) {
    const QString trimmed = typed.trimmed();
    if (how.into != QDateTimeEdit::NoSection && how.into != QDateTimeEdit::AmPmSection && Digits(trimmed) &&
        trimmed.size() <= SectionWidth(edit, how.into))
        return Compose(edit, {how.into}, {trimmed}, true);
    const bool longYear = edit.displayFormat().contains("yyyy");
    for (const int yearWidth : longYear ? std::vector<int>{4, 2} : std::vector<int>{2}) {
        for (const TSections& sections : Readings(edit, how.timeAlone)) {
            const auto numbers = SplitNumbers(edit, trimmed, sections, yearWidth);
            if (numbers.empty()) continue;
            // The first reading that fills the text decides: a date that cannot be one is no other date.
            return Compose(edit, sections, numbers, false);
        }
    }
    return std::nullopt;
}

TTypedDateEntry* TTypedDateEntry::Attach(QDateTimeEdit* edit, TKeys keys) { return new TTypedDateEntry(edit, keys); }

QDateTime TTypedDateEntry::Taken(QDateTimeEdit* edit) {
    if (auto* entry = edit->findChild<TTypedDateEntry*>(QString(), Qt::FindDirectChildrenOnly)) entry->Take();
    return edit->dateTime();
}

TTypedDateEntry::TTypedDateEntry(QDateTimeEdit* edit, TKeys keys) : QObject(edit), edit_(edit), keys_(keys) {
    edit->installEventFilter(this);
    edit->findChild<QLineEdit*>()->installEventFilter(this);
}

bool TTypedDateEntry::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::FocusIn:
        if (watched == edit_) fresh_ = true;
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (!typing_) fresh_ = true;
        break;
    case QEvent::FocusOut:
        // An edit being destroyed is no date edit any more: nothing to set.
        if (watched == edit_ && qobject_cast<QDateTimeEdit*>(watched)) Take();
        break;
    case QEvent::KeyPress:
        if (watched == edit_ && keys_ == TKeys::Watched) return KeyPressed(static_cast<QKeyEvent*>(e));
        break;
    default: break;
    }
    return false;
}

bool TTypedDateEntry::KeyPressed(QKeyEvent* e) {
    const auto mods = e->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const int key = e->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        Take();
        return false;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
        // Tab leaves the field, as with the other controls, not only its
        // part (the edit's own Tab moves between day, month and year).
        Take();
        edit_->setCurrentSectionIndex(key == Qt::Key_Tab ? edit_->sectionCount() - 1 : 0);
        return false;
    }
    if (key == Qt::Key_Home || key == Qt::Key_End || (key == Qt::Key_A && mods == Qt::ControlModifier)) {
        Take();
        fresh_ = true;
        return false;
    }
    if (typing_ && key == Qt::Key_Backspace) {
        typed_.chop(1);
        ShowTyped();
        return true;
    }
    if (typing_ && key == Qt::Key_Escape) {
        typing_ = false;
        edit_->setDateTime(before_);
        return true;
    }
    const QString text = e->text();
    // A separator belongs to a value being typed; before one it moves between the fields as ever.
    const bool entry = text.size() == 1 && mods == Qt::NoModifier &&
                       (text[0].isDigit() || (typing_ && QString(".:/- ").contains(text[0])));
    if (!entry) return false;
    if (!typing_) {
        typing_ = true;
        typed_.clear();
        before_ = edit_->dateTime();
        into_ = edit_->currentSection();
    }
    fresh_ = false;
    typed_ += text;
    ShowTyped();
    // Digits filling every part name the whole value: nothing more can follow.
    if (typed_.contains(QRegularExpression("^\\d+$")) && typed_.size() == FullWidth(*edit_)) Take();
    return true;
}

void TTypedDateEntry::ShowTyped() {
    // The edit's own reading of a half-typed value would change it under the caret.
    auto* line = edit_->findChild<QLineEdit*>();
    const QSignalBlocker quiet(line);
    line->setText(typed_);
    line->setCursorPosition(typed_.size());
}

void TTypedDateEntry::Take() {
    if (!typing_) return;
    typing_ = false;
    const auto value = ReadTypedDateTime(*edit_, typed_, {into_, TimeAlone && TimeAlone()});
    if (value) {
        refusal_.clear();
        edit_->setDateTime(*value);
    } else {
        refusal_ = RefusalText(*edit_, typed_);
        edit_->setDateTime(before_);
        ShowRefusal();
        emit Refused(refusal_);
    }
    // The same value set again leaves the typed text shown; the edit is
    // made to write its own.
    auto* line = edit_->findChild<QLineEdit*>();
    if (line->text() != edit_->locale().toString(edit_->dateTime(), edit_->displayFormat())) {
        const QDateTime keep = edit_->dateTime();
        const QSignalBlocker quiet(edit_);
        edit_->setDateTime(keep.addDays(keep.date() < edit_->maximumDate() ? 1 : -1));
        edit_->setDateTime(keep);
    }
    if (value) emit Accepted(*value);
}

void TTypedDateEntry::ShowRefusal() {
    // Shown once the focus has moved on: a tip is hidden by any focus change,
    // and a grid's editor that ends with the typing hands the focus back to
    // its grid only when it is gone. The place is taken now.
    constexpr int kSettleMs = 250;
    const QPoint at = edit_->mapToGlobal(QPoint(0, edit_->height()));
    QTimer::singleShot(kSettleMs, qApp, [edit = QPointer<QDateTimeEdit>(edit_), at, text = refusal_] {
        QToolTip::showText(at, text, edit.data(), {}, 10000);
    });
}

}  // namespace kx
