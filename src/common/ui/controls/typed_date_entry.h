#pragma once
// Typing a whole date or time into a date-time edit. However the field got
// the focus and the caret (a click anywhere, a double click, Home, End,
// Ctrl+A, Tab or Shift+Tab in), what is typed next is taken as the whole
// value, not merged into the field the caret stood in. Leaving the field
// (Tab, Enter, a click elsewhere) reads it: a value that cannot be one is
// refused with a Czech line and the field keeps what it had.
#include <QDateTime>
#include <QObject>
#include <QString>

#include <optional>

class QDateTimeEdit;

namespace kx {

// The value of `typed` in the sections of `edit`'s display format: numbers
// split by any separators, or digits alone filling each section's width.
// Empty when it names no valid value within the edit's range.
std::optional<QDateTime> ReadTypedDateTime(const QDateTimeEdit& edit, const QString& typed);

class TTypedDateEntry : public QObject {
    Q_OBJECT
public:
    // Watches `edit` from now on; owned by it.
    static TTypedDateEntry* Attach(QDateTimeEdit* edit);
    // The value of `edit` with what is being typed into it taken first: a
    // button beside the field that takes no focus reads what was typed.
    static QDateTime Taken(QDateTimeEdit* edit);
    const QString& LastRefusal() const { return refusal_; }

signals:
    void Refused(const QString& message);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit TTypedDateEntry(QDateTimeEdit* edit);
    bool KeyPressed(QKeyEvent* e);
    void ShowTyped();
    void Take();

    QDateTimeEdit* edit_;
    bool fresh_ = false;  // the next character typed starts a new value
    bool typing_ = false;
    QString typed_;
    QDateTime before_;
    QString refusal_;
};

}  // namespace kx
