/*
 * Drives a date and time picker with real focus changes, keys and clicks, and checks the value,
 * the text and the change reports that result. The fixture puts a line edit and a picker on one
 * active window; moving the focus between them triggers the picker's offer of the current time on
 * entry and its decision on leaving whether to keep a value. Zero stands for the empty value
 * throughout. Later tests feed calendar reports in directly, without opening a real calendar, and
 * the last ones translate format strings with no window at all.
 */
#include "common/ui/controls/date_time_picker_ex.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <cmath>

#include "common/ui/controls/dd_test_forms.h"

namespace kx {
namespace {

TDateTime At(int y, int mo, int d, int h, int mi, int s, int ms = 0) {
    return CombineDateTime(EncodeDate(y, mo, d), EncodeTime(h, mi, s, ms));
}

class DateTimePickerEx : public ::testing::Test {
public:
    void SetUp() override {
        picker.setGeometry(10, 10, 200, 24);
        other.setGeometry(10, 50, 200, 24);
        picker.OnChange = [this](QObject*) { ++changes; };
        form.show();
        // Keyboard focus exists only in an active window, so the tests cannot start before
        // activation has been confirmed.
        QApplication::setActiveWindow(&form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }
    QWidget form;
    QLineEdit other{&form};
    TDateTimePickerEx picker{&form};
    int changes = 0;
};

TEST_F(DateTimePickerEx, EmptyAtStart) {
    EXPECT_EQ(picker.DateTime(), 0);
    EXPECT_TRUE(picker.Blank());
    EXPECT_EQ(picker.text(), "");
    EXPECT_EQ(picker.FormatString(), "d.M.yyyy HH:mm:ss");
    // A pair of quotes is an empty quoted literal: a format that shows nothing, which is how the
    // empty value gets its empty text.
    EXPECT_EQ(picker.FormatBlank(), "''");
    picker.SetDateTime(At(2026, 12, 17, 10, 20, 45));
    EXPECT_EQ(picker.text(), "17.12.2026 10:20:45");
    picker.SetDateTime(0);
    EXPECT_EQ(picker.text(), "");
}

TEST_F(DateTimePickerEx, TabInOffersNowTabOutEmptiesAgain) {
    other.setFocus();
    ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
    const TDateTime before = Now();
    // The picker was created after this line edit on the same form, so it is next in the tab
    // order.
    QTest::keyClick(&other, Qt::Key_Tab);
    ASSERT_TRUE(picker.hasFocus());
    EXPECT_TRUE(picker.AutoFilled());
    // The offered time may be rounded to what the picker shows, so one second (1/86400 of a day)
    // is allowed at both ends.
    EXPECT_GE(picker.DateTime(), before - 1.0 / 86400);
    EXPECT_LE(picker.DateTime(), Now() + 1.0 / 86400);
    EXPECT_NE(picker.text(), "");
    QTest::keyClick(&picker, Qt::Key_Tab);
    EXPECT_FALSE(picker.hasFocus());
    EXPECT_EQ(picker.DateTime(), 0);
    EXPECT_EQ(picker.text(), "");
    // Neither the offer nor its withdrawal counts as a change by the user, so a listener hears
    // nothing.
    EXPECT_EQ(changes, 0);
}

TEST_F(DateTimePickerEx, ADateTypedWithItsSeparatorsLandsInItsFields) {
    // Each case: the picker's format, what is typed into the empty picker, the date it holds then.
    const struct {
        const char* format;
        const char* typed;
        // The year is given in full even for two-digit formats: 90 must become 1990 while 26
        // becomes 2026.
        int y, m, d;
    } cases[] = {
        {"dd.MM.yyyy", "15.03.1990", 1990, 3, 15},
        {"MM/dd/yyyy", "03/15/1990", 1990, 3, 15},
        {"d.M.yyyy", "5.3.1990", 1990, 3, 5},
        // Fields of one or two digits: the second digit stays in its field.
        {"d.M.yyyy", "15.3.1990", 1990, 3, 15},
        {"d.M.yyyy", "1.12.2026", 2026, 12, 1},
        {"d. M. yyyy", "1. 2. 2026", 2026, 2, 1},
        // Month names take the month's number.
        {"d. MMMM yyyy", "15. 3. 1990", 1990, 3, 15},
        {"d. MMMM yyyy", "1. 11. 2026", 2026, 11, 1},
        {"dd MMM yyyy", "01 02 2026", 2026, 2, 1},
        {"d.M.yyyy HH:mm:ss", "15.3.1990 10:20:30", 1990, 3, 15},
        {"d-M-yy", "15-3-90", 1990, 3, 15},
        {"d-M-yy", "15-3-26", 2026, 3, 15},
        {"yy-M-d", "90-3-15", 1990, 3, 15},
        {"yyyy-M-d", "1990-3-15", 1990, 3, 15},
        {"yyyy-MM-dd", "1990-03-15", 1990, 3, 15},
    };
    for (const auto& c : cases) {
        // One picker serves all the cases, so it is emptied and the focus is taken away and given
        // back each time. Otherwise the date typed for the previous case would still be there when
        // typing starts.
        picker.SetFormatString(c.format);
        picker.SetDateTime(0);
        other.setFocus();
        ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
        picker.setFocus();
        ASSERT_TRUE(test::PollUntil([this] { return picker.hasFocus(); }));
        // As the grid's editor opens: its first field selected.
        picker.setSelectedSection(picker.sectionAt(0));
        QTest::keyClicks(&picker, c.typed);
        const DateTimeParts p = DecodeDateTime(picker.DateTime());
        // Comparing the three parts as one vector makes a failure print year, month and day
        // together.
        EXPECT_EQ((std::vector<int>{p.year, p.month, p.day}), (std::vector<int>{c.y, c.m, c.d}))
            << c.format << " " << c.typed << " shows " << picker.text().toStdString();
    }
}

TEST_F(DateTimePickerEx, ADateTypedWithTheCheckBoxShownStaysWhenTheUserLeaves) {
    // The picker as a form shows an empty nullable date (now, unchecked), and one left empty.
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given);
        TDateTimePickerEx nullable(&form);
        nullable.ShowCheckbox = true;
        nullable.SetFormatString("dd.MM.yyyy");
        nullable.setGeometry(10, 90, 200, 24);
        nullable.show();
        if (given) {
            // The order matters: setting a non-empty value also sets Checked, so it has to be
            // cleared afterwards to get a date that is present but unchecked.
            nullable.SetDateTime(Now());
            nullable.Checked = false;
        }
        nullable.setFocus();
        ASSERT_TRUE(test::PollUntil([&] { return nullable.hasFocus(); }));
        nullable.setSelectedSection(nullable.sectionAt(0));
        QTest::keyClicks(&nullable, "15.03.1990");
        other.setFocus();
        ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
        const DateTimeParts p = DecodeDateTime(nullable.DateTime());
        EXPECT_EQ((std::vector<int>{p.year, p.month, p.day}), (std::vector<int>{1990, 3, 15}))
            << nullable.text().toStdString();
        // Typing alone has to turn the unchecked date into a held one; nothing in this test sets
        // Checked back to true.
        EXPECT_TRUE(nullable.Checked);
    }
}

// A click selects the field it lands in, as Tab selects the first: what is
// typed next replaces that field, wherever in it the click went.
TEST_F(DateTimePickerEx, ADateTypedAfterAClickReplacesTheFieldClicked) {
    // Each case: the value shown before (0: empty), the check box, where the click goes, what is typed.
    enum TAt { LeftEnd, RightEnd };
    const struct {
        TDateTime before;
        bool nullable;
        TAt at;
        const char* typed;
        int y, m, d;
    } cases[] = {
        {0, false, LeftEnd, "24.12.2023", 2023, 12, 24},
        {0, true, LeftEnd, "24.12.2023", 2023, 12, 24},
        {At(2026, 12, 30, 0, 0, 0), false, LeftEnd, "24.12.2023", 2023, 12, 24},
        {At(2026, 12, 30, 0, 0, 0), true, LeftEnd, "24.12.2023", 2023, 12, 24},
        {At(2026, 12, 30, 0, 0, 0), false, RightEnd, "2023", 2023, 12, 30},
    };
    for (const auto& c : cases) {
        // The address of the case minus the start of the array is its index, which identifies the
        // case in a failure.
        SCOPED_TRACE(::testing::Message() << "case " << &c - cases);
        TDateTimePickerEx clicked(&form);
        clicked.ShowCheckbox = c.nullable;
        clicked.SetFormatString("d.M.yyyy");
        clicked.SetDateTime(c.before);
        // The click is sent through the window, so the picker has to lie inside it: it ends at 90
        // + 24 = 114, within the height of 130.
        form.resize(240, 130);
        clicked.setGeometry(10, 90, 200, 24);
        clicked.show();
        other.setFocus();
        ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
        const QRect text = clicked.findChild<QLineEdit*>()->geometry();
        // Two pixels inside the text area, the left end falls in the day and the right end in the
        // year. Typing 2023 at the right end of 30.12.2026 must therefore give 30.12.2023, with
        // day and month kept.
        const QPoint at(c.at == LeftEnd ? text.left() + 2 : text.right() - 2, text.center().y());
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, clicked.mapTo(&form, at));
        ASSERT_TRUE(clicked.hasFocus());
        QTest::keyClicks(&clicked, c.typed);
        // Leaving by Tab comes before the value is read, so the date has to survive the leave
        // handling that empties an untouched picker.
        QTest::keyClick(&clicked, Qt::Key_Tab);
        EXPECT_FALSE(clicked.hasFocus());
        const DateTimeParts p = DecodeDateTime(clicked.DateTime());
        EXPECT_EQ((std::vector<int>{p.year, p.month, p.day}), (std::vector<int>{c.y, c.m, c.d}))
            << clicked.text().toStdString();
        EXPECT_TRUE(clicked.HoldsValue());
    }
}

// No check box is drawn: the empty value of a picker with one shows empty,
// stays empty when the user only passes through, and holds no value.
TEST_F(DateTimePickerEx, AnEmptyValueWithTheCheckBoxShowsEmpty) {
    TDateTimePickerEx nullable(&form);
    nullable.ShowCheckbox = true;
    nullable.SetFormatString("d.M.yyyy");
    nullable.setGeometry(10, 90, 200, 24);
    nullable.show();
    nullable.SetDateTime(At(2026, 12, 30, 0, 0, 0));
    EXPECT_EQ(nullable.text(), "30.12.2026");
    EXPECT_TRUE(nullable.Checked);
    EXPECT_TRUE(nullable.HoldsValue());
    nullable.SetDateTime(0);
    EXPECT_EQ(nullable.text(), "");
    EXPECT_FALSE(nullable.Checked);
    EXPECT_FALSE(nullable.HoldsValue());
    other.setFocus();
    ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
    // Passing through changes nothing, for a form that listens either.
    int signalled = 0;
    // Connected only after the two SetDateTime calls above, so the counter sees the signals of the
    // focus pass and nothing earlier.
    QObject::connect(&nullable, &QDateTimeEdit::dateTimeChanged, [&] { ++signalled; });
    nullable.setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(test::PollUntil([&] { return nullable.hasFocus(); }));
    EXPECT_NE(nullable.text(), "");  // today offered
    // A shown text is no proof of a value: during the offer the picker displays a date and still
    // reports that it holds none.
    EXPECT_FALSE(nullable.HoldsValue());
    other.setFocus();
    ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
    EXPECT_EQ(nullable.text(), "");
    EXPECT_EQ(nullable.DateTime(), 0);
    EXPECT_FALSE(nullable.HoldsValue());
    EXPECT_EQ(signalled, 0);
}

TEST_F(DateTimePickerEx, TheFirstClickOnAnotherFieldAfterTypingADateTakesTheFocus) {
    // Each case: whether the user clicks into the picker (or tabs in), whether it shows the check box.
    const struct {
        bool clickedIn;
        bool nullable;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "clicked in " << c.clickedIn << ", nullable " << c.nullable);
        TDateTimePickerEx entered(&form);
        entered.ShowCheckbox = c.nullable;
        entered.SetFormatString("dd.MM.yyyy");
        form.resize(240, 130);
        entered.setGeometry(10, 90, 200, 24);
        entered.show();
        // The line edit is shared by the cases, and the check below expects exactly one "x", so
        // the previous letter must go first.
        other.clear();
        other.setFocus();
        ASSERT_TRUE(test::PollUntil([this] { return other.hasFocus(); }));
        // Clicks go through the window, as the window system gives them, not to the widget directly.
        const auto click = [this](QWidget& w, QPoint at) {
            QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, w.mapTo(&form, at));
        };
        if (c.clickedIn) {
            // Eight pixels from the left edge lies in the day, the first field.
            click(entered, QPoint(8, entered.height() / 2));
        } else {
            entered.setFocus(Qt::TabFocusReason);
        }
        // At once: keys typed right after the click belong to the picker.
        ASSERT_TRUE(entered.hasFocus());
        entered.setSelectedSection(entered.sectionAt(0));
        QTest::keyClicks(&entered, "15.03.1990");
        click(other, other.rect().center());
        EXPECT_TRUE(other.hasFocus());
        // The key goes to whichever widget really has the focus. If the first click had only ended
        // the editing in the picker, the "x" would be missing from the line edit.
        QTest::keyClicks(QApplication::focusWidget(), "x");
        EXPECT_EQ(other.text(), "x");
        const DateTimeParts p = DecodeDateTime(entered.DateTime());
        EXPECT_EQ((std::vector<int>{p.year, p.month, p.day}), (std::vector<int>{1990, 3, 15}))
            << entered.text().toStdString();
    }
}

TEST_F(DateTimePickerEx, CtrlDeleteEmpties) {
    const TDateTime value = At(2026, 3, 5, 8, 0, 0);
    struct Case {
        const char* name;
        Qt::KeyboardModifiers mods;
        bool empties;
    };
    for (const Case& c : {Case{"shiftCtrl", Qt::ShiftModifier | Qt::ControlModifier, false},
                          Case{"plain", Qt::NoModifier, false}, Case{"ctrl", Qt::ControlModifier, true}}) {
        SCOPED_TRACE(c.name);
        picker.SetDateTime(value);
        picker.setFocus();
        // Reset after the focus has moved in, so that only reports caused by the key press are
        // counted.
        changes = 0;
        QTest::keyClick(&picker, Qt::Key_Delete, c.mods);
        EXPECT_EQ(picker.DateTime() == 0, c.empties);
        // Emptying must be reported exactly once. For Delete without modifiers the count is left
        // open, and only the value not becoming zero is checked.
        if (c.empties) {
            EXPECT_EQ(changes, 1);
        }
        if (c.mods == (Qt::ShiftModifier | Qt::ControlModifier)) {
            EXPECT_EQ(changes, 0);
        }
    }
}

TEST_F(DateTimePickerEx, ShownPrecision) {
    const TDateTime value = At(2026, 12, 17, 10, 20, 45, 500);
    struct Case {
        const char* format;
        QTime shown;
        const char* text;
    };
    for (const Case& c : {Case{"d.M.yyyy HH:mm:ss", QTime(10, 20, 45), "17.12.2026 10:20:45"},
                          Case{"d.M.yyyy HH:mm", QTime(10, 20, 0), "17.12.2026 10:20"},
                          Case{"d.M.yyyy HH", QTime(10, 0, 0), "17.12.2026 10"},
                          Case{"d.M.yyyy", QTime(0, 0, 0), "17.12.2026"},
                          Case{"mm:ss", QTime(10, 20, 45), "20:45"}}) {
        SCOPED_TRACE(c.format);
        picker.SetFormatString(c.format);
        picker.SetDateTime(value);
        // Parts finer than the last field shown become zero, while coarser hidden parts stay. With
        // 10:20:45.500, "HH:mm" leaves 10:20:00, but "mm:ss" keeps the hidden hour and gives
        // 10:20:45.
        EXPECT_EQ(picker.dateTime().time(), c.shown);
        EXPECT_EQ(picker.text(), c.text);
        EXPECT_EQ(picker.DateTime(), value);  // the value itself is not cut
        picker.SetDateTime(0);
    }
}

TEST_F(DateTimePickerEx, ChangeReportCutsTheDay) {
    struct Case {
        int year;
        int month;
        int day;
        int expectedDay;
    };
    // A day past the end of the month is cut to its last day instead of running into the next
    // month: 31 February becomes 28 in 2023 and 29 in the leap year 2024, while 31 January stays.
    for (const Case& c : {Case{2023, 2, 31, 28}, Case{2024, 2, 31, 29}, Case{2026, 4, 31, 30}, Case{2026, 1, 31, 31}}) {
        changes = 0;
        picker.DateTimeChangeReport(true, c.year, c.month, c.day, 9, 15, 0, 0);
        const DateTimeParts p = DecodeDateTime(picker.DateTime());
        EXPECT_EQ(p.day, c.expectedDay) << c.year << "-" << c.month;
        EXPECT_EQ(p.month, c.month);
        EXPECT_EQ(p.hour, 9);
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(DateTimePickerEx, ProgramValueWinsDuringCalendar) {
    picker.SetDateTime(At(2026, 1, 10, 0, 0, 0));
    picker.CalendarDropDown();
    // This takes the place of the fixture's counting handler. It acts like a program that corrects
    // the user's choice: a report of 20 January ends as 1 January.
    picker.OnChange = [this](QObject*) { picker.SetDateTime(At(2026, 1, 1, 0, 0, 0)); };
    picker.DateTimeChangeReport(true, 2026, 1, 20, 0, 0, 0, 0);  // the first report is taken
    EXPECT_EQ(picker.DateTime(), At(2026, 1, 1, 0, 0, 0));
    picker.DateTimeChangeReport(true, 2026, 1, 25, 0, 0, 0, 0);  // replaced by the program's value
    // Closing the calendar must not bring back the last day reported, 25 January, over the value
    // the handler has set.
    picker.CalendarCloseUp();
    EXPECT_EQ(picker.DateTime(), At(2026, 1, 1, 0, 0, 0));
}

TEST_F(DateTimePickerEx, UserEditReportsChange) {
    picker.SetFormatString("d.M.yyyy");
    picker.SetDateTime(At(2026, 5, 10, 0, 0, 0));
    picker.setFocus();
    // The arrow keys step the selected section, so selecting the day makes Up turn 10 into 11 and
    // leaves month and year alone.
    picker.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClick(&picker, Qt::Key_Up);
    EXPECT_EQ(DecodeDateTime(picker.DateTime()).day, 11);
    // At least one report is required; how many a single step causes is left open.
    EXPECT_GE(changes, 1);
}

TEST(DateTimePickerExFormat, PickerFormatToQt) {
    // Qt has no single-letter year and no day name longer than four letters, so "y" widens to "yy"
    // and "ddddd" shrinks to "dddd". The marker "tt" turns into "AP", quoted text passes through
    // with its quotes, and an empty literal disappears.
    const std::pair<const char*, const char*> cases[] = {
        {"d.M.yyyy HH:mm:ss", "d.M.yyyy HH:mm:ss"},
        {"''", ""},
        {"dd MMMM yy 'at' hh:mm tt", "dd MMMM yy 'at' hh:mm AP"},
        {"y/MM/ddddd", "yy/MM/dddd"},
        {"'--'", "'--'"},
    };
    for (const auto& [picker, qt] : cases) EXPECT_EQ(PickerFormatToQt(picker), qt) << picker;
}

TEST(DateTimePickerExFormat, DisplayFormatsOfTheOptionsBecomeThePickers) {
    // The letter m depends on its surroundings: months in "mm/dd/yy", minutes after the hour in
    // "H:mm", while n is minutes. Hours become 24-hour "H" unless am/pm is present, so "h:mm"
    // gives "H:mm" but "h:mm am/pm" gives "h:mm tt". Milliseconds are dropped and the dot before
    // them stays.
    const std::pair<const char*, const char*> cases[] = {
        {"mm/dd/yy", "MM/dd/yy"},
        {"d.m.yyyy", "d.M.yyyy"},
        {"DD.MM.YYYY", "dd.MM.yyyy"},
        {"H:mm", "H:mm"},
        {"hh:nn:ss", "HH:mm:ss"},
        {"d.m.yyyy h:mm", "d.M.yyyy H:mm"},
        {"h:mm am/pm", "h:mm tt"},
        {"dd mmmm yyyy", "dd MMMM yyyy"},
        {"d'. 'm'. 'yyyy", "d'. 'M'. 'yyyy"},
        {"hh:nn:ss.zzz", "HH:mm:ss."},
    };
    for (const auto& [display, picker] : cases) EXPECT_EQ(DisplayFormatToPicker(display), picker) << display;
}

TEST(DateTimePickerExFormat, DataBoxVariant) {
    TDateTimePickerEx picker(nullptr, TDateTimePickerEx::TVariant::DataBox);
    // The expected text is built from the system's own date format, so the test holds under
    // different regional settings. Unlike the default variant, this one does not start blank.
    EXPECT_EQ(picker.FormatString(), SystemShortDateFormat() + " HH:mm:ss");
    EXPECT_FALSE(picker.Blank());
}

}  // namespace
}  // namespace kx
