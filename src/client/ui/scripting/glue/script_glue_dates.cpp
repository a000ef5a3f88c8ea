// The date controls as scripts see them: the pickers with their date-time,
// bounds, colour, pop-up menu and events, and the month calendar, which
// holds whole days. Date-time values count days from 1899-12-30.
#include <QCalendarWidget>
#include <QMenu>
#include <QPointer>

#include "client/ui/scripting/bindings/script_event_store.h"
#include "client/ui/scripting/bindings/script_values.h"
#include "client/ui/scripting/glue/script_glue_internal.h"
#include "common/text/date_time.h"
#include "common/ui/controls/date_time_picker_ex.h"

namespace kx {

namespace {

using A = TScriptPropertyAccess;
using TFire = TScriptEventStore::TFire;

// Day 0 of the script's date-time values; 1900-01-01 is therefore day 2.
const QDate kDayZero(1899, 12, 30);

// Scripts may give a whole number where a date-time is expected, so each kind other than Float is
// read from the integer field.
double NumberOf(const TScriptValue& v) { return v.kind == TScriptValueKind::Float ? v.f : static_cast<double>(v.i); }

TScriptValue DateValue(const QDate& date) { return TScriptValue::Float(static_cast<double>(kDayZero.daysTo(date))); }

QDate DateOf(const TScriptValue& v) { return kDayZero.addDays(DatePart(NumberOf(v))); }

// Whole days plus the elapsed part of the day: 1900-01-01 06:00 is 2 + 21600000 / 86400000 = 2.25.
TScriptValue DateTimeValue(const QDateTime& t) {
    return TScriptValue::Float(static_cast<double>(kDayZero.daysTo(t.date())) +
                               static_cast<double>(t.time().msecsSinceStartOfDay()) / static_cast<double>(kMSecsPerDay));
}

// The way back from DateTimeValue: the date comes from DateOf, the time from the milliseconds
// within the day, so parts finer than a millisecond are lost.
QDateTime DateTimeOf(const TScriptValue& v) {
    const double value = NumberOf(v);
    return QDateTime(DateOf(v), QTime::fromMSecsSinceStartOfDay(static_cast<int>(TimeOfDayMs(value))));
}

// The calendar that a property or event is called on, taken from argument 0. ScriptNotA must not
// return for a wrong object, because the null pointer would be dereferenced right after it.
QCalendarWidget& Calendar(TScriptCall& c) {
    auto* calendar = qobject_cast<QCalendarWidget*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!calendar) ScriptNotA(c, "TMonthCalendar");
    return *calendar;
}

// Both script classes of pickers are backed by this one C++ class, so the same cast serves them;
// it needs ScriptNotA to leave the function just as Calendar does.
TDateTimePickerEx& Picker(TScriptCall& c) {
    auto* p = qobject_cast<TDateTimePickerEx*>(ScriptHostAs<QObject>(c.Arg(0)));
    if (!p) ScriptNotA(c, "TDateTimePicker");
    return *p;
}

// Picker as a plain QObject pointer, the form in which the event declarations take their object.
QObject* PickerObject(TScriptCall& c) { return &Picker(c); }

// Runs a handler with an empty argument list; the change, drop-down and click events here add no
// values of their own.
void Notify(TFire fire) {
    TScriptValues args;
    fire(args);
}

// The drop-down calendar of a picker shows and hides as its own window.
void WatchDropDown(QObject* o, QObject* context, TFire fire, QEvent::Type type) {
    // The cast is unchecked: the object has to come from PickerObject, which has already tested
    // its class.
    auto* picker = static_cast<TDateTimePickerEx*>(o);
    // Qt gives a null calendarWidget() while the calendar pop-up is off, so it is switched on
    // first. Binding a drop-down event thus also changes how the picker looks and opens.
    if (!picker->calendarPopup()) picker->setCalendarPopup(true);
    // The calendar sits inside a pop-up window, and it is that window whose Show and Hide events
    // mark opening and closing.
    QWidget* popup = picker->calendarWidget()->window();
    WatchEvents(popup, context, type, [fire](QEvent*) { Notify(fire); });
}

void DeclarePickers(TScriptEngine& engine, TScriptBinding& unit) {
    auto events = TScriptEventStore::Make(engine);
    // The base class comes first, since the extended one names it as its parent. ENABLED is
    // declared on the base only; the other properties and the events are declared on both.
    for (const char* cls : {"TDATETIMEPICKER", "TDATETIMEPICKEREX"}) {
        const bool extended = std::string(cls) == "TDATETIMEPICKEREX";
        if (extended) unit.Class("TDATETIMEPICKEREX", "TDATETIMEPICKER");
        // The extended picker's date-time: 0 for an empty date.
        unit.Property(
            cls, "DATETIME", "TDateTime", A::ReadWrite,
            [](TScriptCall& c) { c.Result() = TScriptValue::Float(Picker(c).Blank() ? 0.0 : Picker(c).DateTime()); },
            [](TScriptCall& c) { Picker(c).SetDateTime(NumberOf(c.Arg(1))); });
        if (!extended)
            unit.Property(
                cls, "ENABLED", "Boolean", A::ReadWrite, [](TScriptCall& c) { c.Result() = TScriptValue::Bool(Picker(c).isEnabled()); },
                [](TScriptCall& c) { Picker(c).setEnabled(c.Arg(1).i != 0); });
        unit.Property(
            cls, "COLOR", "TColor", A::ReadWrite,
            [](TScriptCall& c) { c.Result() = TScriptValue::Int(ColorValue(Picker(c).palette().color(QPalette::Base))); },
            [](TScriptCall& c) {
                // Works on a copy of the palette and sets it back, so that only the Base role, the
                // background of the entry field, changes.
                QPalette palette = Picker(c).palette();
                palette.setColor(QPalette::Base, ColorOf(c.Arg(1).i));
                Picker(c).setPalette(palette);
            });
        // The bounds of the pickers carry a time of day as well, unlike those of the month
        // calendar.
        unit.Property(
            cls, "MINDATE", "TDateTime", A::ReadWrite, [](TScriptCall& c) { c.Result() = DateTimeValue(Picker(c).minimumDateTime()); },
            [](TScriptCall& c) { Picker(c).setMinimumDateTime(DateTimeOf(c.Arg(1))); });
        unit.Property(
            cls, "MAXDATE", "TDateTime", A::ReadWrite, [](TScriptCall& c) { c.Result() = DateTimeValue(Picker(c).maximumDateTime()); },
            [](TScriptCall& c) { Picker(c).setMaximumDateTime(DateTimeOf(c.Arg(1))); });
        unit.Property(
            cls, "POPUPMENU", "TPopupMenu", A::ReadWrite,
            [&engine](TScriptCall& c) {
                c.Result() = ClassedValue(engine, *c.Run().objects, PopupMenuOf(Picker(c)), "TPOPUPMENU");
            },
            [](TScriptCall& c) { SetPopupMenu(Picker(c), qobject_cast<QMenu*>(ScriptHostAs<QObject>(c.Arg(1)))); });
        // Qt sends dateTimeChanged for a change of either part, date or time. The connection ends
        // with context, and fire is captured by value because it is used long after this call.
        events->Declare(unit, cls, "ONCHANGE", "TNOTIFYEVENT", PickerObject, [](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
            QObject::connect(static_cast<TDateTimePickerEx*>(o), &QDateTimeEdit::dateTimeChanged, context, [fire] { Notify(fire); });
        });
        events->Declare(unit, cls, "ONDROPDOWN", "TNOTIFYEVENT", PickerObject, [](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
            WatchDropDown(o, context, fire, QEvent::Show);
        });
        events->Declare(unit, cls, "ONCLOSEUP", "TNOTIFYEVENT", PickerObject, [](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
            WatchDropDown(o, context, fire, QEvent::Hide);
        });
    }
}

// The values pass through QDate, which has no time, so what a script reads back is always a whole
// number of days.
void DeclareMonthCalendar(TScriptEngine& engine, TScriptBinding& unit) {
    const char* cls = "TMONTHCALENDAR";
    unit.Class(cls, "TCOMMONCALENDAR");
    unit.Property(cls, "DATE", "TDateTime", A::ReadWrite, [](TScriptCall& c) { c.Result() = DateValue(Calendar(c).selectedDate()); },
                  [](TScriptCall& c) { Calendar(c).setSelectedDate(DateOf(c.Arg(1))); });
    unit.Property(cls, "MINDATE", "TDateTime", A::ReadWrite, [](TScriptCall& c) { c.Result() = DateValue(Calendar(c).minimumDate()); },
                  [](TScriptCall& c) { Calendar(c).setMinimumDate(DateOf(c.Arg(1))); });
    unit.Property(cls, "MAXDATE", "TDateTime", A::ReadWrite, [](TScriptCall& c) { c.Result() = DateValue(Calendar(c).maximumDate()); },
                  [](TScriptCall& c) { Calendar(c).setMaximumDate(DateOf(c.Arg(1))); });
    // A click on a day: the calendar's own click, after the day is chosen.
    auto events = TScriptEventStore::Make(engine);
    events->Declare(unit, cls, "ONCLICK", "TNOTIFYEVENT", [](TScriptCall& c) -> QObject* { return &Calendar(c); },
                    [](QObject* o, QObject* context, TFire fire, TScriptObjectTable&) {
                        // Qt sends clicked for the mouse only, so moving the selection by keyboard
                        // or assigning DATE does not run this handler.
                        QObject::connect(static_cast<QCalendarWidget*>(o), &QCalendarWidget::clicked, context, [fire] { Notify(fire); });
                    });
}

}  // namespace

// Parents are declared before the classes that name them: the common calendar, then the picker and
// its extended form, then the month calendar.
void DeclareDateControls(TScriptEngine& engine, TScriptBinding& unit) {
    unit.Class("TCOMMONCALENDAR", "TWINCONTROL");
    unit.Class("TDATETIMEPICKER", "TCOMMONCALENDAR");
    DeclarePickers(engine, unit);
    DeclareMonthCalendar(engine, unit);
}

}  // namespace kx
