// The time sheet window on a real KxSrv4: a template named by the command
// opens with its week's items exactly as the database holds them, stepping
// asks only for ranges never loaded, the command's view, date and values
// win over the template's, the values used last come back in a new window,
// a refused statement is shown with the server's text, and a new time sheet
// is stored under its name without accents, then the next free number.
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_server_test.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/date_time.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_calendar.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Rooms (class 50) are the groups; bookings (class 51) with the date
// properties -901 (from) and -902 (to) are the items: three in the week of
// 4 March 2024, one the week after, one the week before.
std::string TimeSheetBooking(int id, const std::string& name, const std::string& from, const std::string& to) {
    return test::ObjectWithValues(id, 51, name, 1, {{-901, from}, {-902, to}});
}

constexpr const char* kTimeSheetItemsSql =
    "select 1 as SOL_ID, o.OBJECT_ID, o.NAME as TITLE, cast(f.DATA as timestamp) as TIME_FROM, "
    "cast(t.DATA as timestamp) as TIME_TO from OBJECTS o "
    "join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and f.PROPERTY_ID = -901 "
    "join OBJECT_PROPS t on t.OBJECT_ID = o.OBJECT_ID and t.PROPERTY_ID = -902 "
    "where o.CLASS_ID = 51 and o.STATE_FLAG = :KIND "
    "and cast(f.DATA as timestamp) < cast(:TIME_TO as timestamp) "
    "and cast(t.DATA as timestamp) > cast(:TIME_FROM as timestamp)";

std::string TimeSheetXml(const std::string& location, const std::string& items) {
    return "<TIMESHEET name=\"" + location + "\" location=\"" + location + "\">"
           "<GROUPS><SELECT><![CDATA[select 1 as SOL_ID, OBJECT_ID, NAME from OBJECTS where CLASS_ID = 50 "
           "order by NAME]]></SELECT></GROUPS>"
           "<ITEMS><SELECT><![CDATA[" + items + "]]></SELECT></ITEMS>"
           "<STYLE view=\"week\" initdate=\"2024-03-04\"/>"
           "<PARAMETERS><PARAMETER name=\"KIND\" kind=\"integer\" alias=\"Druh\" value=\"1\"/>"
           "<PARAMETER name=\"NOTE\" kind=\"text\" alias=\"Pozn\" value=\"\"/>"
           "<PARAMETER name=\"P\" kind=\"string\" special=\"OBJECT\" alias=\"Místnost\" value=\"\"/>"
           "</PARAMETERS></TIMESHEET>";
}

std::string TimeSheetSeed() {
    std::string seed =
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 50, 'Room', 2);\n"
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 51, 'Booking', 2);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-901, 'Od', 0);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-902, 'Do', 0);\n"
        "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (11, 1, 50, 'Alfa', 1);\n";
    seed += TimeSheetBooking(21, "Pondělí", "2024-03-04 09:00:00", "2024-03-04 10:30:00");
    seed += TimeSheetBooking(22, "Středa", "2024-03-06 13:00:00", "2024-03-06 14:00:00");
    seed += TimeSheetBooking(23, "Neděle", "2024-03-10 08:00:00", "2024-03-10 09:00:00");
    seed += TimeSheetBooking(24, "Příští", "2024-03-12 08:00:00", "2024-03-12 09:00:00");
    seed += TimeSheetBooking(25, "Minulý", "2024-02-28 08:00:00", "2024-02-28 09:00:00");
    seed += test::TimeSheetTemplateRow(300, "rozvrh", TimeSheetXml("rozvrh", kTimeSheetItemsSql));
    seed += test::TimeSheetTemplateRow(301, "vadny", TimeSheetXml("vadny", "select NOPE from NOWHERE"));
    return seed;
}

class TimeSheetWindowServer : public test::TimeSheetServerTest {
protected:
    void SetUp() override {
        StartSeeded(TimeSheetSeed(), [this](const std::string& command, const std::string&, std::string_view stream) {
            streams.push_back({command, std::string(stream)});
        });
        if (HasFatalFailure()) return;
        Open();
    }

    // A window of the connection with its template list loaded.
    void Open() { OpenWindow(EncodeDate(2024, 1, 17) + 0.5); }
    int ItemRequests() const {
        return int(std::count_if(streams.begin(), streams.end(),
                                 [](const auto& s) { return s.first == "tsItemsRequest"; }));
    }
    void WaitLoaded() {
        ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->plSource.Count() > 0; }))
            << ::testing::PrintToString(boxes);
        ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    }
    std::set<std::string> Titles() const {
        std::set<std::string> titles;
        for (int i = 0; i < window->plSource.Count(); ++i) titles.insert(window->plSource.Items(i)->Text());
        return titles;
    }
    std::string ParamValue(const std::string& name) const {
        for (const TQueryParam& p : window->Editors->Params)
            if (p.Name == name) return p.Value;
        return "<none>";
    }
    // The bookings isql-fb reads in [from, to).
    std::set<std::string> StoredTitles(const std::string& from, const std::string& to) const {
        std::set<std::string> titles;
        for (const auto& row : isql->Query(
                 "select o.NAME as V from OBJECTS o join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and f.PROPERTY_ID "
                 "= -901 where o.CLASS_ID = 51 and cast(f.DATA as timestamp) >= timestamp '" + from +
                 "' and cast(f.DATA as timestamp) < timestamp '" + to + "';"))
            titles.insert(row.at("V"));
        return titles;
    }

    std::vector<std::pair<std::string, std::string>> streams;
};

TEST_F(TimeSheetWindowServer, TheCommandsTemplateShowsItsWeekAndSteppingAsksOnlyForNewRanges) {
    Command("tmplLocation=rozvrh");
    WaitLoaded();
    EXPECT_EQ(window->Editors->Storage.Location, "rozvrh");
    EXPECT_EQ(window->CurrentPage(), tpWeek);
    EXPECT_EQ(window->plWeek->Date(), EncodeDate(2024, 3, 4));
    EXPECT_EQ(Titles(), StoredTitles("2024-03-04", "2024-03-11"));
    EXPECT_EQ(Titles().size(), 3u);
    EXPECT_EQ(window->plTimeLine->Resources().Count(), 1);
    EXPECT_EQ(ItemRequests(), 1);
    window->tbRangeNext->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && ItemRequests() == 2 && Titles().count("Příští"); }));
    EXPECT_EQ(window->plWeek->Date(), EncodeDate(2024, 3, 11));
    window->tbRangePrior->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    EXPECT_EQ(window->plWeek->Date(), EncodeDate(2024, 3, 4));
    EXPECT_EQ(ItemRequests(), 2);
    // A refresh forgets what was loaded: the same week is asked for again, once.
    window->acRefresh->trigger();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && ItemRequests() == 3 && Titles().size() == 3; }))
        << ItemRequests() << " " << Titles().size();
    EXPECT_EQ(Titles(), StoredTitles("2024-03-04", "2024-03-11"));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // A second command reuses the window.
    Command("tmplLocation=rozvrh,dview=month");
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->CurrentPage() == tpMonth; }));
}

// The last day a date holds, typed into the navigator's date box and
// stepped beyond in every view: each view shows the period that holds the
// typed date (up to that day), the navigator keeps it, and the window goes
// on to another date typed in the same view, with its items.
TEST_F(TimeSheetWindowServer, TheLastDayOfTheDateTypeShowsInEveryViewAndSteppingStopsThere) {
    Command("tmplLocation=rozvrh");
    WaitLoaded();
    const TDateTime lastDay = EncodeDate(9999, 12, 31);
    // The first day the view shows and the day after its last.
    const auto shown = [&](int page) -> std::pair<TDateTime, TDateTime> {
        switch (page) {
        case tpDay: return {window->plDay->Date(), window->plDay->Date() + window->plDay->DayCount()};
        case tpWeek: return {window->plWeek->Date(), window->plWeek->Date() + window->plWeek->DayCount()};
        case tpMonth: return {window->plMonth->FirstOfMonth(), window->plMonth->RangeEnd()};
        case tpYear: return {EncodeDate(window->plYear->Year(), 1, 1), SPFirstOfMonth(window->plYear->Year() + 1, 1)};
        case tpTimeLine:
            return {window->plTimeLine->StartTime(), window->plTimeLine->StartTime() + window->plTimeLine->Screen()};
        default: return {window->Sheet->SheetStart(), window->Sheet->SheetEnd()};
        }
    };
    const auto jump = [&](const QDate& date) {
        window->dtpGoto->setDate(date);
        window->sbGoto->click();
        window->grab();
    };
    for (int page : {tpDay, tpWeek, tpMonth, tpYear, tpTimeLine, tpSheet}) {
        window->SelectView(-page);
        for (const QDate& date : {QDate(9999, 12, 31), QDate(2024, 3, 6), QDate(9999, 12, 31)}) {
            jump(date);
            const TDateTime day = TimeSheetDate(date);
            const auto [first, end] = shown(page);
            EXPECT_LE(first, day) << page << " " << date.toString().toStdString();
            EXPECT_GT(end, day) << page << " " << date.toString().toStdString();
            EXPECT_LE(end, lastDay + 1) << page;
            EXPECT_EQ(TimeSheetDate(window->mcNavigator->selectedDate()), day) << page;
            ASSERT_TRUE(test::WaitUntil([&] { return Idle(); })) << page;
        }
        window->tbRangeNext->trigger();
        window->grab();
        EXPECT_LE(TimeSheetDate(window->mcNavigator->selectedDate()), lastDay) << page;
        ASSERT_TRUE(test::WaitUntil([&] { return Idle(); })) << page;
    }
    // The month view's page of the last month starts with its own month.
    window->SelectView(-tpMonth);
    jump(QDate(9999, 12, 31));
    EXPECT_EQ(window->plMonth->FirstOfMonth(), EncodeDate(9999, 12, 1));
    window->SelectView(-tpWeek);
    jump(QDate(2024, 3, 4));
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && Titles().count("Pondělí"); }));
    EXPECT_EQ(window->plWeek->Date(), EncodeDate(2024, 3, 4));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_F(TimeSheetWindowServer, TheCommandsViewDateAndValuesWinOverTheTemplates) {
    Command("tmplLocation=rozvrh,dview=month,dtime=$NEXTMONTH,KIND=1,P=5;17,P_Alias=Sál%20A");
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->CurrentPage() == tpMonth; }))
        << ::testing::PrintToString(boxes);
    EXPECT_EQ(window->plMonth->FirstOfMonth(), EncodeDate(2024, 2, 1));
    EXPECT_EQ(TimeSheetDate(window->mcNavigator->selectedDate()), EncodeDate(2024, 2, 1));
    EXPECT_EQ(ParamValue("P"), "5,17");
    EXPECT_EQ(window->Editors->Params[2].ValueAlias, "Sál A");
    // The summary names the values given; the empty text parameter is left out.
    EXPECT_EQ(window->lbParamsInfo->text().toStdString(), "(1, Sál A)");
    ASSERT_TRUE(test::WaitUntil([&] { return ItemRequests() > 0; }));
    const auto request = std::find_if(streams.begin(), streams.end(),
                                      [](const auto& s) { return s.first == "tsItemsRequest"; });
    EXPECT_NE(request->second.find("<P_DB type=\"integer\">5</P_DB>"), std::string::npos) << request->second;
    EXPECT_NE(request->second.find("<P_ID type=\"integer\">17</P_ID>"), std::string::npos) << request->second;
}

TEST_F(TimeSheetWindowServer, TheValuesUsedLastComeBackInANewWindow) {
    Command("tmplLocation=rozvrh,KIND=3");
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(ParamValue("KIND"), "3");
    // A typed "/n" is no line break.
    window->Editors->Params[1].Value = "c:/new\r\ndruhý";
    window->SaveParameterValues();
    window.reset();
    Open();
    Command({});  // no location: the last used time sheet
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(window->Editors->Storage.Location, "rozvrh");
    EXPECT_EQ(ParamValue("KIND"), "3");
    EXPECT_EQ(ParamValue("NOTE"), "c:/new\r\ndruhý");
}

// A language or connection change asks before a modified template goes.
TEST_F(TimeSheetWindowServer, AModifiedTemplateIsAskedForBeforeALanguageOrConnectionChange) {
    Command("tmplLocation=rozvrh");
    WaitLoaded();
    std::vector<std::string> asked;
    int answer = IDCANCEL;
    window->AskSave = [&](const std::string& text) {
        asked.push_back(text);
        return answer;
    };
    window->Editors->SetModified(true);
    window->AfterLanguageChange();
    EXPECT_TRUE(window->TemplateOpen());
    window->SetConnection(nullptr);
    EXPECT_EQ(window->GetConnection(), &rec);
    EXPECT_TRUE(window->TemplateOpen());
    EXPECT_EQ(asked, (std::vector<std::string>{LangConst("MT_TSCHANGED"), LangConst("MT_TSCHANGED")}));
    answer = IDNO;
    window->AfterLanguageChange();
    EXPECT_FALSE(window->TemplateOpen());
    EXPECT_EQ(asked.size(), 3u);
}

// A desktop shortcut of another time sheet pressed while the first one still
// loads its data: the window goes over to the one asked for last.
TEST_F(TimeSheetWindowServer, AnotherTemplateAskedForWhileTheFirstLoadsReplacesIt) {
    Command("tmplLocation=vadny");
    ASSERT_TRUE(test::WaitUntil([&] { return window->TemplateOpen() && window->TimerWait->isActive(); }));
    Command("tmplLocation=rozvrh");
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->Editors->Storage.Location == "rozvrh" &&
                                             Titles().size() == 3; }))
        << window->Editors->Storage.Location << " " << ::testing::PrintToString(boxes);
}

TEST_F(TimeSheetWindowServer, ARefusedStatementShowsTheServersText) {
    Command("tmplLocation=vadny");
    ASSERT_TRUE(test::WaitUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes.front().rfind("0 " + LangConst("MT_COMMONERROR") + "|", 0), 0u) << boxes.front();
    EXPECT_NE(boxes.front().find("NOWHERE"), std::string::npos) << boxes.front();
    // The window stays usable.
    Command("tmplLocation=rozvrh");
    WaitLoaded();
    EXPECT_EQ(Titles().size(), 3u);
}

TEST_F(TimeSheetWindowServer, ANewTimeSheetIsStoredWithoutAccentsThenUnderTheNextNumber) {
    const auto stored = [&](const std::string& name) {
        return Value("select count(*) as V from TEMPLATES where NAME = '" + name + "' and EXTENSION = 'tms'") == "1";
    };
    for (const char* expected : {"Zluty rozvrh", "Zluty rozvrh 2"}) {
        window->TemplateTree->acAddTemplate->trigger();
        ASSERT_TRUE(window->TemplateOpen());
        window->Editors->Header.Name = "Žlutý rozvrh";
        window->Editors->SetModified(true);
        window->Editors->SaveTemplate();
        ASSERT_TRUE(test::WaitUntil([&] { return stored(expected); })) << ::testing::PrintToString(boxes);
        ASSERT_TRUE(test::WaitUntil([&] { return window->TemplateTree->FindTemplateNode(expected, {}) != nullptr; }));
    }
    EXPECT_EQ(window->Editors->Storage.Location, "Zluty rozvrh 2");
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

}  // namespace
}  // namespace kx
