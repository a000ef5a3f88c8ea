/*
 * Types dates into Qt date and time fields as a user would and checks which value the field takes.
 * The fixture puts the field between two line edits, attaches a TTypedDateEntry, enters by one of
 * the shared ways in, types and leaves by Tab. One test reads the value while the focus is still
 * in the field. The last one calls ReadTypedDateTime directly, with texts and formats that need no
 * window.
 */
#include "common/ui/controls/typed_date_entry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <memory>

#include "common/ui/controls/dd_test_forms.h"
#include "support/qt/date_ways_in.h"

namespace kx {
namespace {

// No test types this date, so a field that kept its value can be told from one that took the typed
// text.
const QDateTime kShown(QDate(2023, 12, 7), QTime(10, 20));

// The date and time controls of the client, each as its window makes it.
struct TControl {
    const char* name;
    // The field is made as a child of the given widget, which then owns it.
    std::function<QDateTimeEdit*(QWidget*)> make;
};

const TControl kControls[] = {
    {"a date box with a calendar",
     [](QWidget* parent) {
         auto* edit = new QDateEdit(kShown.date(), parent);
         edit->setCalendarPopup(true);
         edit->setDisplayFormat("d.M.yyyy");
         return edit;
     }},
    {"a date and time box",
     [](QWidget* parent) {
         auto* edit = new QDateTimeEdit(kShown, parent);
         edit->setDisplayFormat("d.M.yyyy HH:mm");
         return edit;
     }},
};


class TypedDateEntry : public ::testing::Test {
public:
    void Open(const TControl& control) {
        // Replacing the form deletes the former one with its fields, so a test may call Open
        // repeatedly; the pointers below are all set anew each time.
        form = std::make_unique<QWidget>();
        before = new QLineEdit(form.get());
        edit = control.make(form.get());
        after = new QLineEdit(form.get());
        before->setGeometry(10, 10, 200, 24);
        edit->setGeometry(10, 40, 200, 24);
        after->setGeometry(10, 70, 200, 24);
        entry = TTypedDateEntry::Attach(edit);
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        // Every way in starts from this known place, outside the field under test.
        before->setFocus();
        ASSERT_TRUE(test::PollUntil([this] { return before->hasFocus(); }));
    }
    // Types `text` after the way in and leaves by Tab.
    void Enter(const test::TWayIn& way, const QString& text) {
        way.go(*before, *edit, *after);
        ASSERT_TRUE(test::PollUntil([this] { return edit->hasFocus(); })) << way.name;
        QTest::keyClicks(edit, text);
        // The focus must move on even when the text is refused: the refusal test leaves through
        // here too.
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_FALSE(edit->hasFocus()) << way.name;
    }
    // Reads the inner line edit, so the checks compare what the user sees and not only the value
    // behind it.
    QString Shown() const { return edit->findChild<QLineEdit*>()->text(); }

    std::unique_ptr<QWidget> form;
    QLineEdit* before = nullptr;
    QDateTimeEdit* edit = nullptr;
    QLineEdit* after = nullptr;
    TTypedDateEntry* entry = nullptr;
};

TEST_F(TypedDateEntry, AFullDateTypedAfterAnyWayInIsTheDateTaken) {
    // 07.08.2020 and 03.02.2021 stay valid with day and month swapped, so a mix-up would show as a
    // wrong date. The last entry has no separators at all.
    const struct {
        const char* typed;
        QDate date;
    } kTyped[] = {
        {"24.12.2023", {2023, 12, 24}},
        {"07.08.2020", {2020, 8, 7}},
        {"03.02.2021", {2021, 2, 3}},
        {"24122023", {2023, 12, 24}},
    };
    for (const auto& control : kControls) {
        for (const auto& way : test::kDateWaysIn) {
            for (const auto& c : kTyped) {
                // A fresh window for each combination, so no text, caret or selection carries over
                // from the one before.
                Open(control);
                QString typed = c.typed;
                // The time part of a date and time box is typed after the date.
                if (edit->displayFormat().contains("HH")) typed += typed.contains('.') ? " 10:20" : "1020";
                Enter(way, typed);
                const auto where = std::string(control.name) + ", " + way.name + ", " + c.typed;
                EXPECT_EQ(edit->date(), c.date) << where;
                // The text is rewritten in the field's own format: 07.08.2020 typed is shown as
                // 7.8.2020.
                EXPECT_EQ(Shown(), edit->locale().toString(edit->dateTime(), edit->displayFormat())) << where;
                EXPECT_TRUE(entry->LastRefusal().isEmpty()) << where;
            }
        }
    }
}

TEST_F(TypedDateEntry, ADateThatCannotBeOneIsRefusedInCzechAndTheFieldKeepsItsValue) {
    // February has no 31st day, 031590 has 15 in the place of the month, 13 is no month, and 24.12
    // lacks the year.
    const struct {
        const char* typed;
        const char* refusal;
    } kTyped[] = {
        {"31.02.2021", "„31.02.2021“ není platné datum."},
        {"031590", "„031590“ není platné datum."},
        {"24.13.2023", "„24.13.2023“ není platné datum."},
        {"24.12", "„24.12“ není platné datum."},
    };
    for (const auto& way : test::kDateWaysIn) {
        for (const auto& c : kTyped) {
            Open(kControls[0]);
            QString heard;
            // Connected after Open, since Open attaches a new entry each time.
            QObject::connect(entry, &TTypedDateEntry::Refused, [&heard](const QString& m) { heard = m; });
            Enter(way, c.typed);
            const auto where = std::string(way.name) + ", " + c.typed;
            // Both the value and the visible text must be the old ones again; what was typed lives
            // on only in the message.
            EXPECT_EQ(edit->date(), kShown.date()) << where;
            EXPECT_EQ(Shown(), "7.12.2023") << where;
            EXPECT_EQ(heard, QString::fromUtf8(c.refusal)) << where;
        }
    }
}

// A button beside the field takes no focus: it reads what is typed, and
// digits filling every part are the date at once.
TEST_F(TypedDateEntry, WhatIsTypedIsReadWithoutLeavingTheField) {
    const struct {
        const char* typed;
        QDate date;
        QString shown;
    } kTyped[] = {
        {"24.12.2023", {2023, 12, 24}, "24.12.2023"},
        {"31129999", {9999, 12, 31}, "31.12.9999"},
    };
    for (const auto& c : kTyped) {
        Open(kControls[0]);
        // Makes 31.12.9999 the last day allowed, so the second case lands exactly on the limit.
        edit->setMaximumDate(QDate(9999, 12, 31));
        // Puts the caret at the left end, so typing begins at the first part of the date.
        QTest::mouseClick(test::FieldLine(*edit), Qt::LeftButton, {}, test::FieldLeftEnd(*edit));
        QTest::keyClicks(edit, c.typed);
        // Asked while the field still has the focus, so the value cannot come from leaving it.
        EXPECT_EQ(TTypedDateEntry::Taken(edit).date(), c.date) << c.typed;
        EXPECT_TRUE(edit->hasFocus()) << c.typed;
        EXPECT_EQ(Shown(), c.shown) << c.typed;
    }
}

TEST(TypedDateTime, ReadsTheSectionsOfTheFormat) {
    QTimeEdit time(QTime(8, 0));
    time.setDisplayFormat("HH:mm");
    // The result is optional, and an empty one means the text was refused. Digits without
    // separators are split by the format: 1745 is 17 and 45.
    EXPECT_EQ(ReadTypedDateTime(time, "17:45")->time(), QTime(17, 45));
    EXPECT_EQ(ReadTypedDateTime(time, "1745")->time(), QTime(17, 45));
    EXPECT_FALSE(ReadTypedDateTime(time, "25:00"));
    QDateEdit shortYear(QDate(2023, 1, 1));
    shortYear.setDisplayFormat("dd.MM.yy");
    // Two-digit years turn between 49 and 50: 49 is read as 2049, 50 as 1950.
    EXPECT_EQ(ReadTypedDateTime(shortYear, "24.12.49")->date(), QDate(2049, 12, 24));
    EXPECT_EQ(ReadTypedDateTime(shortYear, "24.12.50")->date(), QDate(1950, 12, 24));
    QDateEdit ranged(QDate(2023, 1, 1));
    ranged.setDisplayFormat("d.M.yyyy");
    ranged.setMaximumDate(QDate(9999, 12, 31));
    // The limit itself is taken, and the day after it, 1.1.10000, is not.
    EXPECT_EQ(ReadTypedDateTime(ranged, "31.12.9999")->date(), QDate(9999, 12, 31));
    EXPECT_FALSE(ReadTypedDateTime(ranged, "1.1.10000"));
    EXPECT_FALSE(ReadTypedDateTime(ranged, "1.x.2020"));
    // Six digits into a four-digit year: the year by two; a date with midnight is the date.
    EXPECT_EQ(ReadTypedDateTime(ranged, "241223")->date(), QDate(2023, 12, 24));
    // Read as day 03, month 15, year 90 and refused, not rearranged into 15 March 1990.
    EXPECT_FALSE(ReadTypedDateTime(ranged, "031590"));
    EXPECT_EQ(ReadTypedDateTime(ranged, "15.3.1990 00:00:00")->date(), QDate(1990, 3, 15));
    // A time other than midnight is refused in a format without a time, not silently dropped.
    EXPECT_FALSE(ReadTypedDateTime(ranged, "15.3.1990 14:30"));
    // Digits that fit the part the caret stood in replace that part alone.
    EXPECT_EQ(ReadTypedDateTime(ranged, "2030", {QDateTimeEdit::YearSection})->date(), QDate(2030, 1, 1));
    // The year is 2023 again: the reading of 2030 just before did not change the field.
    EXPECT_EQ(ReadTypedDateTime(ranged, "9", {QDateTimeEdit::MonthSection})->date(), QDate(2023, 9, 1));
    EXPECT_FALSE(ReadTypedDateTime(ranged, "13", {QDateTimeEdit::MonthSection}));
    // The time after a date may be left out, or be typed alone where that is allowed.
    QDateTimeEdit both(QDateTime(QDate(2023, 1, 1), QTime(8, 15, 30)));
    both.setDisplayFormat("d.M.yyyy HH:mm:ss");
    // Parts left out become zero and are not taken from the field's 8:15:30; in the next line the
    // seconds are 0 and not 30.
    EXPECT_EQ(*ReadTypedDateTime(both, "24.12.2023"), QDateTime(QDate(2023, 12, 24), QTime(0, 0)));
    EXPECT_EQ(*ReadTypedDateTime(both, "24.12.2023 14:30"), QDateTime(QDate(2023, 12, 24), QTime(14, 30)));
    // Twelve digits fill everything but the seconds: 24, 12, 2023, 14, 30.
    EXPECT_EQ(*ReadTypedDateTime(both, "241220231430"), QDateTime(QDate(2023, 12, 24), QTime(14, 30)));
    EXPECT_FALSE(ReadTypedDateTime(both, "14:30"));
    // With timeAlone the date comes from the field; without it the same text is refused, as the
    // line above shows.
    EXPECT_EQ(*ReadTypedDateTime(both, "14:30", {.timeAlone = true}), QDateTime(QDate(2023, 1, 1), QTime(14, 30)));
}

}  // namespace
}  // namespace kx
