// Every date and time control of the client takes what is typed into it as
// the whole value, however the focus and the caret got in, and refuses in
// Czech a value that cannot be one, keeping what it held. Real controls,
// each as its window makes it, offscreen (here, where the program that
// links the scheduling windows and the others is).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTest>
#include <QTimeEdit>

#include <functional>
#include <memory>

#include "client/ui/options/options_dialog.h"
#include "client/ui/scheduling/sched_plan_frame.h"
#include "common/text/date_time.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/controls/typed_date_entry.h"
#include "support/qt/qt_wait.h"
#include "support/qt/date_ways_in.h"

namespace kx {
namespace {

const QDateTime kShown(QDate(2023, 12, 7), QTime(10, 20));

// Which parts of the value a control holds.
enum class THolds { Date, DateTime, Time };

// A control, made by its window or as its window makes it; `keep` holds
// the window while the control is tried out of it.
struct TControl {
    const char* name;
    THolds holds;
    std::function<QDateTimeEdit*(std::shared_ptr<QObject>& keep)> make;
    // What is typed: a whole value, the same by digits alone, one that cannot be.
    const char *whole, *digits, *impossible;
    QDateTime taken;  // the value the first two give
    const char* refusal;
};

TDateTimePickerEx* Picker(const std::string& format, TDateTime value) {
    auto* picker = new TDateTimePickerEx;
    picker->SetFormatString(format);
    picker->SetDateTime(value);
    return picker;
}

TDateTime ShownValue() { return CombineDateTime(EncodeDate(2023, 12, 7), EncodeTime(10, 20, 0, 0)); }

template <class W>
QDateTimeEdit* FromWindow(std::shared_ptr<QObject>& keep, const char* name) {
    auto window = std::make_shared<W>();
    auto* edit = window->template findChild<QDateTimeEdit*>(name);
    keep = window;
    edit->setDateTime(kShown);
    return edit;
}

const TControl kControls[] = {
    {"the user form's date picker", THolds::Date, [](auto&) { return Picker("d.M.yyyy", ShownValue()); },
     "24.12.2023", "24122023", "031590", QDateTime(QDate(2023, 12, 24), QTime(0, 0)), "„031590“ není platné datum."},
    {"the user form's empty date picker with a check box", THolds::Date,
     [](auto&) {
         auto* picker = Picker("d.M.yyyy", 0);
         picker->ShowCheckbox = true;
         picker->Checked = false;
         return picker;
     },
     "24.12.2023", "24122023", "31.02.2021", QDateTime(QDate(2023, 12, 24), QTime(0, 0)), "„31.02.2021“ není platné datum."},
    {"the objects window's date editor", THolds::Date, [](auto&) { return Picker("d.M.yy", ShownValue()); },
     "24.12.23", "241223", "031590", QDateTime(QDate(2023, 12, 24), QTime(0, 0)), "„031590“ není platné datum."},
    {"a reminder's date and time", THolds::DateTime, [](auto&) { return Picker("d.M.yyyy HH:mm:ss", ShownValue()); },
     "24.12.2023 14:30", "241220231430", "24.13.2023 14:30", QDateTime(QDate(2023, 12, 24), QTime(14, 30)),
     "„24.13.2023 14:30“ není platné datum a čas."},
    {"a query's time parameter", THolds::Time,
     [](auto&) {
         auto* picker = Picker("HH:mm", ShownValue());
         picker->TimeKind = true;
         return picker;
     },
     "14:30", "1430", "25:61", QDateTime(QDate(2023, 12, 7), QTime(14, 30)), "„25:61“ není platný čas."},
    {"the scheduling plan's date", THolds::Date,
     [](auto& keep) { return FromWindow<TfrmSchedPlan>(keep, "dtpSingleDate"); }, "24.12.2023", "24122023", "031590",
     QDateTime(QDate(2023, 12, 24), QTime(0, 0)), "„031590“ není platné datum."},
    {"the scheduling plan's time", THolds::Time,
     [](auto& keep) { return FromWindow<TfrmSchedPlan>(keep, "dtpSingleTime"); }, "14:30", "1430", "2561",
     QDateTime(QDate(2023, 12, 7), QTime(14, 30)), "„2561“ není platný čas."},
    {"the options' working hours", THolds::Time,
     [](auto& keep) {
         auto* edit = FromWindow<TfrmOptions>(keep, "dtpTSActStart");
         edit->setDisplayFormat("HH:mm");
         return edit;
     },
     "14:30", "1430", "25:00", QDateTime(QDate(2023, 12, 7), QTime(14, 30)), "„25:00“ není platný čas."},
};


// The value the control holds: a picker's own (invalid when empty), the edit's otherwise.
QDateTime Held(QDateTimeEdit& edit) {
    auto* picker = qobject_cast<TDateTimePickerEx*>(&edit);
    if (!picker) return edit.dateTime();
    if (picker->DateTime() == 0 || !picker->HoldsValue()) return {};
    const DateTimeParts p = DecodeDateTime(picker->DateTime());
    return {QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second)};
}

bool Same(THolds holds, const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid()) return a.isValid() == b.isValid();
    if (holds == THolds::Time) return a.time() == b.time();
    if (holds == THolds::Date) return a.date() == b.date();
    return a == b;
}

class TypedDates : public ::testing::Test {
public:
    void Open(const TControl& control) {
        // The control first, then the window it came from.
        form.reset();
        window.reset();
        form = std::make_unique<QWidget>();
        before = new QLineEdit(form.get());
        edit = control.make(window);
        edit->setParent(form.get());
        edit->setEnabled(true);
        after = new QLineEdit(form.get());
        QWidget::setTabOrder(before, edit);
        QWidget::setTabOrder(edit, after);
        before->setGeometry(10, 10, 200, 24);
        edit->setGeometry(10, 40, 200, 24);
        after->setGeometry(10, 70, 200, 24);
        edit->show();
        form->show();
        QApplication::setActiveWindow(form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        before->setFocus();
        ASSERT_TRUE(test::WaitUntil([this] { return before->hasFocus(); }));
        held = Held(*edit);
    }
    // Types `text` after the way in and leaves by Tab.
    void Enter(const test::TWayIn& way, const QString& text) {
        way.go(*before, *edit, *after);
        ASSERT_TRUE(test::WaitUntil([this] { return edit->hasFocus(); })) << way.name;
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_FALSE(edit->hasFocus()) << way.name;
    }
    QString Refusal() const {
        auto* entry = edit->findChild<TTypedDateEntry*>();
        return entry ? entry->LastRefusal() : QString();
    }
    void TearDown() override {
        form.reset();
        window.reset();
    }


    std::shared_ptr<QObject> window;
    std::unique_ptr<QWidget> form;
    QLineEdit* before = nullptr;
    QDateTimeEdit* edit = nullptr;
    QLineEdit* after = nullptr;
    QDateTime held;
};

TEST_F(TypedDates, EveryControlTakesTheWholeValueTypedAndRefusesOneThatCannotBe) {
    for (const auto& control : kControls) {
        for (const auto& way : test::kDateWaysIn) {
            for (const char* typed : {control.whole, control.digits, control.impossible}) {
                Open(control);
                Enter(way, QString::fromUtf8(typed));
                const auto where = std::string(control.name) + ", " + way.name + ", " + typed;
                const bool impossible = typed == control.impossible;
                const QDateTime expected = impossible ? held : control.taken;
                EXPECT_TRUE(Same(control.holds, Held(*edit), expected))
                    << where << ": holds " << Held(*edit).toString().toStdString() << ", shows "
                    << test::FieldLine(*edit)->text().toStdString();
                EXPECT_EQ(Refusal(), impossible ? QString::fromUtf8(control.refusal) : QString()) << where;
            }
        }
    }
}

}  // namespace
}  // namespace kx
