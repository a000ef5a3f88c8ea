// The client's dates, times and names on a machine whose locale is C: the
// date editors, calendars and planner headers, the options' date format and
// the words of Qt's own dialogs follow the client's language, also when the
// language changes while they are open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTableView>
#include <QToolButton>

#include <cstdlib>
#include <memory>

#include "client/core/options/kartex_conf.h"
#include "client/ui/options/options_apply.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"

namespace kx {
namespace {

// Before the program's main: Qt takes the machine's locale from here.
const bool kMachineLocaleIsC = [] {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    unsetenv("LANGUAGE");
    return true;
}();

// Monday 4 March 2024, 9:30.
TDateTime Meeting() { return EncodeDate(2024, 3, 4) + EncodeTime(9, 30, 0, 0); }

std::string Text(const QString& text) { return text.toStdString(); }

std::string MonthButton(const QCalendarWidget& calendar) {
    return Text(calendar.findChild<QToolButton*>("qt_calendar_monthbutton")->text());
}

// The header of the calendar's first day column (after the week numbers).
std::string FirstDayHeader(const QCalendarWidget& calendar) {
    const QAbstractItemModel* model = calendar.findChild<QTableView*>("qt_calendar_calendarview")->model();
    return Text(model->data(model->index(0, 1)).toString());
}

std::string PickerText(TDateTimePickerEx::TVariant variant) {
    TDateTimePickerEx picker(nullptr, variant);
    picker.SetDateTime(Meeting());
    return Text(picker.text());
}

// The time sheet's date field as it takes the options' date format.
std::string GotoText(const TKartexConf& conf) {
    QDateEdit edit(QDate(2024, 3, 4));
    edit.setDisplayFormat(PickerFormatToQt(DisplayFormatToPicker(conf.DateFormat)));
    return Text(edit.text());
}

struct TLanguageCase {
    const char* langID;
    const char* dateFormat;  // the options' date format left as it came
    const char* valueText;   // a date-time value as the program's texts show it (the options' time H:mm)
    const char* boxPicker;   // the data box's picker, with the short date
    const char* formPicker;  // a user form's picker, with its own format
    const char* gotoText;
    const char* month;  // the calendar's month and first day column
    const char* firstDay;
    const char* dayLabel;  // the day planner's header and corner
    const char* corner;
    const char* monthLabel;  // the year planner's month row
    const char* hint;        // an all-day item's hint
    const char* cellText;    // a date cell of a grid
    const char* cancel;      // Qt's own words: a button and the print dialog's title
    const char* print;
};

const TLanguageCase kCases[] = {
    {"CZ", "d.m.yyyy", "4.3.2024 9:30", "4.3.2024 09:30:00", "4.3.2024 09:30:00", "4.3.2024", "březen", "po",
     "po 04 března 2024", "4.\r\nbřezna\r\n2024", "březen", "4.3.2024-5.3.2024\nPorada", "4.3.2024", "Zrušit", "Tisk"},
    {"EN", "m/d/yyyy", "3/4/2024 9:30", "3/4/2024 09:30:00", "4.3.2024 09:30:00", "3/4/2024", "March", "Sun",
     "Mon 04 March 2024", "4.\r\nMarch\r\n2024", "March", "3/4/2024-3/5/2024\nPorada", "3/4/2024", "Cancel", "Print"},
};

class TDayPlanner {
public:
    TDayPlanner() {
        planner.resize(500, 400);
        planner.SetViewMode(vmOneDay);
        planner.SetDate(EncodeDate(2024, 3, 4));
        planner.SetSource(&source);
        planner.show();
    }
    std::string Hint() {
        TSPPlanItem* item = source.AddItem("", "Porada", EncodeDate(2024, 3, 4), EncodeDate(2024, 3, 5), true);
        const std::string hint = Text(planner.ItemHint(item));
        source.DeleteItem(item);
        return hint;
    }
    TSPCustomSource source;
    TSPDayPlanner planner;
};

TEST(LanguageFormats, TheMachineSpeaksC) {
    ASSERT_TRUE(kMachineLocaleIsC);
    EXPECT_EQ(QLocale::system().language(), QLocale::C);
}

TEST(LanguageFormats, EditorsCalendarsAndPlannersSpeakTheLanguage) {
    for (const TLanguageCase& c : kCases) {
        SCOPED_TRACE(c.langID);
        TKartexConf conf;
        ApplyLanguageFormats(conf, c.langID);
        EXPECT_EQ(conf.DateFormat, c.dateFormat);
        const FormatSettings& shown = *RegionalSettings();
        EXPECT_EQ(FormatDateTime(shown.shortDateFormat + " " + shown.longTimeFormat, Meeting(), shown), c.valueText);
        EXPECT_EQ(PickerText(TDateTimePickerEx::TVariant::DataBox), c.boxPicker);
        EXPECT_EQ(PickerText(TDateTimePickerEx::TVariant::Client), c.formPicker);
        EXPECT_EQ(GotoText(conf), c.gotoText);
        QCalendarWidget calendar;
        calendar.setSelectedDate(QDate(2024, 3, 4));
        EXPECT_EQ(MonthButton(calendar), c.month);
        EXPECT_EQ(FirstDayHeader(calendar), c.firstDay);
        TDayPlanner day;
        EXPECT_EQ(Text(TSPDayPlanner::DateLabel(EncodeDate(2024, 3, 4), 25)), c.dayLabel);
        EXPECT_EQ(Text(day.planner.CornerText()), c.corner);
        EXPECT_EQ(day.Hint(), c.hint);
        TSPYearPlanner year;
        year.resize(900, 500);
        year.show();
        year.SetYear(2024);
        EXPECT_EQ(Text(year.MonthLabel(2)), c.monthLabel);
        EXPECT_EQ(TDateTimeLinkEx::StandardText(EncodeDate(2024, 3, 4)), c.cellText);
        EXPECT_EQ(Text(QCoreApplication::translate("QPlatformTheme", "Cancel")), c.cancel);
        EXPECT_EQ(Text(QCoreApplication::translate("QPrintDialog", "Print")), c.print);
    }
}

TEST(LanguageFormats, PlainCodeSettingsFollowTheLanguage) {
    struct TCase {
        const char* langID;
        const char* decimal;
        const char* shortDate;
        const char* shortTime;
        const char* longTime;
        const char* march;
        const char* monday;
    } cases[] = {
        {"CZ", ",", "d.m.yyyy", "h:nn", "h:nn:ss", "března", "po"},
        {"EN", ".", "m/d/yyyy", "h:nn ampm", "h:nn:ss ampm", "March", "Mon"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.langID);
        TKartexConf conf;
        ApplyLanguageFormats(conf, c.langID);
        const FormatSettings s = LocaleSettings();
        EXPECT_EQ(s.decimalSeparator, c.decimal);
        EXPECT_EQ(s.shortDateFormat, c.shortDate);
        EXPECT_EQ(s.shortTimeFormat, c.shortTime);
        EXPECT_EQ(s.longTimeFormat, c.longTime);
        EXPECT_EQ(s.longMonthNames[2], c.march);
        EXPECT_EQ(s.shortDayNames[1], c.monday);
        TDateTime typed = 0;
        EXPECT_TRUE(TryStrToDateTime(FormatDateTime(s.shortDateFormat, Meeting(), s), typed, s));
        EXPECT_EQ(typed, EncodeDate(2024, 3, 4));
    }
}

TEST(LanguageFormats, OpenWindowsFollowASwitchOfLanguage) {
    TKartexConf conf;
    ApplyLanguageFormats(conf, "CZ");
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2024, 3, 4));
    calendar.show();
    TSPYearPlanner year;
    year.resize(900, 500);
    year.show();
    year.SetYear(2024);
    ASSERT_EQ(MonthButton(calendar), "březen");
    for (const TLanguageCase& c : {kCases[1], kCases[0]}) {
        SCOPED_TRACE(c.langID);
        ApplyLanguageFormats(conf, c.langID);
        EXPECT_EQ(conf.DateFormat, c.dateFormat);
        EXPECT_EQ(MonthButton(calendar), c.month);
        EXPECT_EQ(FirstDayHeader(calendar), c.firstDay);
        EXPECT_EQ(Text(year.MonthLabel(2)), c.monthLabel);
        EXPECT_EQ(year.Columns(0).Header, std::string(c.dayLabel).substr(0, 1));
    }
}

TEST(LanguageFormats, AUsersOwnDateFormatStays) {
    TKartexConf conf;
    ApplyLanguageFormats(conf, "CZ");
    conf.DateFormat = "yyyy-mm-dd";
    for (const char* langID : {"EN", "CZ"}) {
        ApplyLanguageFormats(conf, langID);
        EXPECT_EQ(conf.DateFormat, "yyyy-mm-dd") << langID;
        EXPECT_EQ(FormatDateTime(RegionalSettings()->shortDateFormat, Meeting(), *RegionalSettings()), "2024-03-04");
    }
}

}  // namespace
}  // namespace kx
