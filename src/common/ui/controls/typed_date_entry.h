#pragma once
// Typing a whole date or time into a date-time edit. However the field got
// the focus and the caret (a click anywhere, a double click, Home, End,
// Ctrl+A, Tab or Shift+Tab in), what is typed next is taken as the whole
// value, not merged into the field the caret stood in; only digits that
// fit the one part the caret stood in (day, month, ...) replace it alone.
// Leaving the field
// (Tab, Enter, a click elsewhere) reads it: a value that cannot be one is
// refused with a Czech line and the field keeps what it had.
#include <QDateTime>
#include <QDateTimeEdit>
#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;

namespace kx {

// How a typed text is read besides as a whole value.
struct TTypedReading {
    // The section the caret stood in: digits of its width or fewer replace it alone.
    QDateTimeEdit::Section into = QDateTimeEdit::NoSection;
    // A time of day alone may be typed into a field that shows a date too.
    bool timeAlone = false;
};

// The value of `typed` in the sections of `edit`'s display format: numbers
// split by any separators, or digits alone filling each section's width (a
// year of four digits also by two). Time sections after the date may be
// left out (they are then 0). A year typed by one or two digits is one from
// 1950 to 2049. Empty when it names no valid value within the edit's range.
std::optional<QDateTime> ReadTypedDateTime(const QDateTimeEdit& edit, const QString& typed,
                                           const TTypedReading& how = {});

class TTypedDateEntry : public QObject {
    Q_OBJECT
public:
    // Who hands over the keys: the entry watches them itself, or the edit's
    // own key handler passes them to KeyPressed first.
    enum class TKeys : uint8_t { Watched, FromOwner };
    // Watches `edit` from now on; owned by it.
    static TTypedDateEntry* Attach(QDateTimeEdit* edit, TKeys keys = TKeys::Watched);
    // The value of `edit` with what is being typed into it taken first: a
    // button beside the field that takes no focus reads what was typed.
    static QDateTime Taken(QDateTimeEdit* edit);
    const QString& LastRefusal() const { return refusal_; }
    // True when the key belonged to the value being typed.
    bool KeyPressed(QKeyEvent* e);
    // Ends the typing: the value typed is set, or refused.
    void Take();
    // Whether a time alone may be typed (asked at each value).
    std::function<bool()> TimeAlone;

signals:
    void Refused(const QString& message);
    // A typed value was set, also one equal to the value before.
    void Accepted(const QDateTime& value);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TTypedDateEntry(QDateTimeEdit* edit, TKeys keys);
    void ShowTyped();
    void ShowRefusal();

    QDateTimeEdit* edit_;
    TKeys keys_;
    QDateTimeEdit::Section into_ = QDateTimeEdit::NoSection;
    bool fresh_ = false;  // the next character typed starts a new value
    bool typing_ = false;
    QString typed_;
    QDateTime before_;
    QString refusal_;
};

}  // namespace kx
