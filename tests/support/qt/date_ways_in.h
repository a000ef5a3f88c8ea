#pragma once
// The ways a person's focus and caret get into a date or time field: a
// click at its left end, in its middle, at its right end, a double click,
// a click and Home, End or Ctrl+A, Tab in from the control before it and
// Shift+Tab in from the one after it.
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <functional>

namespace kx::test {

struct TWayIn {
    const char* name;
    std::function<void(QWidget& before, QDateTimeEdit& edit, QWidget& after)> go;
};

inline QLineEdit* FieldLine(QDateTimeEdit& edit) { return edit.findChild<QLineEdit*>(); }
inline QPoint FieldLeftEnd(QDateTimeEdit& edit) { return {3, FieldLine(edit)->height() / 2}; }
inline QPoint FieldMiddle(QDateTimeEdit& edit) { return FieldLine(edit)->rect().center(); }
inline QPoint FieldRightEnd(QDateTimeEdit& edit) { return {FieldLine(edit)->width() - 3, FieldLine(edit)->height() / 2}; }
inline void ClickField(QDateTimeEdit& edit, QPoint at) { QTest::mouseClick(FieldLine(edit), Qt::LeftButton, {}, at); }

inline void ClickAndKey(QDateTimeEdit& edit, QPoint at, Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    ClickField(edit, at);
    QTest::keyClick(&edit, key, mods);
}

inline const TWayIn kDateWaysIn[] = {
    {"a click at the left end", [](QWidget&, QDateTimeEdit& e, QWidget&) { ClickField(e, FieldLeftEnd(e)); }},
    {"a click in the middle", [](QWidget&, QDateTimeEdit& e, QWidget&) { ClickField(e, FieldMiddle(e)); }},
    {"a click at the right end", [](QWidget&, QDateTimeEdit& e, QWidget&) { ClickField(e, FieldRightEnd(e)); }},
    {"a double click",
     [](QWidget&, QDateTimeEdit& e, QWidget&) { QTest::mouseDClick(FieldLine(e), Qt::LeftButton, {}, FieldMiddle(e)); }},
    {"a click and Home", [](QWidget&, QDateTimeEdit& e, QWidget&) { ClickAndKey(e, FieldMiddle(e), Qt::Key_Home); }},
    {"a click and End", [](QWidget&, QDateTimeEdit& e, QWidget&) { ClickAndKey(e, FieldLeftEnd(e), Qt::Key_End); }},
    {"a click and Ctrl+A",
     [](QWidget&, QDateTimeEdit& e, QWidget&) { ClickAndKey(e, FieldMiddle(e), Qt::Key_A, Qt::ControlModifier); }},
    {"Tab in", [](QWidget& before, QDateTimeEdit&, QWidget&) { QTest::keyClick(&before, Qt::Key_Tab); }},
    {"Shift+Tab in",
     [](QWidget&, QDateTimeEdit&, QWidget& after) {
         after.setFocus();
         QTest::qWaitFor([&after] { return after.hasFocus(); });
         QTest::keyClick(&after, Qt::Key_Backtab, Qt::ShiftModifier);
     }},
};

}  // namespace kx::test
