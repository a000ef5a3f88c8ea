#include "common/ui/controls/typed_date_entry.h"

#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolTip>

#include <vector>

namespace kx {
namespace {

// The digits a section holds at most when typed without separators.
int SectionWidth(const QDateTimeEdit& edit, QDateTimeEdit::Section section) {
    if (section == QDateTimeEdit::YearSection) return edit.displayFormat().contains("yyyy") ? 4 : 2;
    if (section == QDateTimeEdit::MSecSection) return 3;
    return 2;
}

std::vector<QDateTimeEdit::Section> NumberSections(const QDateTimeEdit& edit) {
    std::vector<QDateTimeEdit::Section> out;
    for (int i = 0; i < edit.sectionCount(); ++i)
        if (edit.sectionAt(i) != QDateTimeEdit::AmPmSection) out.push_back(edit.sectionAt(i));
    return out;
}

int FullWidth(const QDateTimeEdit& edit) {
    int width = 0;
    for (auto s : NumberSections(edit)) width += SectionWidth(edit, s);
    return width;
}

std::vector<int> SplitNumbers(const QDateTimeEdit& edit, const QString& typed) {
    const auto sections = NumberSections(edit);
    std::vector<int> numbers;
    const QString trimmed = typed.trimmed();
    if (!trimmed.isEmpty() && trimmed.contains(QRegularExpression("^\\d+$"))) {
        if (trimmed.size() != FullWidth(edit)) return {};
        int at = 0;
        for (auto s : sections) {
            numbers.push_back(trimmed.mid(at, SectionWidth(edit, s)).toInt());
            at += SectionWidth(edit, s);
        }
        return numbers;
    }
    const auto parts = trimmed.split(QRegularExpression("\\D+"), Qt::SkipEmptyParts);
    if (trimmed.contains(QRegularExpression("[^\\d\\s.:/-]")) || parts.size() != static_cast<int>(sections.size()))
        return {};
    for (const QString& part : parts) numbers.push_back(part.toInt());
    return numbers;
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

std::optional<QDateTime> ReadTypedDateTime(const QDateTimeEdit& edit, const QString& typed) {
    const auto sections = NumberSections(edit);
    const std::vector<int> numbers = SplitNumbers(edit, typed);
    if (numbers.empty()) return std::nullopt;
    const QDateTime was = edit.dateTime();
    int year = was.date().year(), month = was.date().month(), day = was.date().day();
    int hour = 0, minute = 0, second = 0, msec = 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        const int n = numbers[i];
        switch (sections[i]) {
        case QDateTimeEdit::DaySection: day = n; break;
        case QDateTimeEdit::MonthSection: month = n; break;
        // Two digits of a year name one from 1950 to 2049.
        case QDateTimeEdit::YearSection: year = SectionWidth(edit, sections[i]) == 2 ? 1950 + (n + 50) % 100 : n; break;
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

TTypedDateEntry* TTypedDateEntry::Attach(QDateTimeEdit* edit) { return new TTypedDateEntry(edit); }

QDateTime TTypedDateEntry::Taken(QDateTimeEdit* edit) {
    if (auto* entry = edit->findChild<TTypedDateEntry*>(QString(), Qt::FindDirectChildrenOnly)) entry->Take();
    return edit->dateTime();
}

TTypedDateEntry::TTypedDateEntry(QDateTimeEdit* edit) : QObject(edit), edit_(edit) {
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
        if (watched == edit_) Take();
        break;
    case QEvent::KeyPress:
        if (watched == edit_) return KeyPressed(static_cast<QKeyEvent*>(e));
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
    const auto value = ReadTypedDateTime(*edit_, typed_);
    if (value) {
        refusal_.clear();
        edit_->setDateTime(*value);
    } else {
        refusal_ = RefusalText(*edit_, typed_);
        edit_->setDateTime(before_);
        // Shown once the focus has moved on: a tip shown while it moves is hidden at once.
        QTimer::singleShot(0, edit_, [edit = edit_, text = refusal_] {
            QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), text, edit, {}, 10000);
        });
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
}

}  // namespace kx
