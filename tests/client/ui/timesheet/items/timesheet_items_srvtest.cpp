// The time sheet's item commands on a real KxSrv4: an item dropped on
// another day and room of the sheet sends one tsItemUpdate with the group
// statement, then the time statement, and only the values they name; the
// database holds the new time and room. A failing statement brings the item
// back and says so, a save made meanwhile waits for that reply; a deletion
// asks first; a new item's form opens on the key the insert answers. An emptied
// title is refused; Delete and F5 work in the week planner as its menu shows.
// A drop of an item another clerk has changed since the sheet read it is
// refused, the user is told and the sheet reads the other clerk's change.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/caches/icon_picture.h"
#include "client/core/caches/picture_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/timesheet/data/timesheet_item_texts.h"
#include "client/ui/timesheet/data/timesheet_navigation.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/items/timesheet_item_request.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_server_test.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/text/date_time.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_resources.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Rooms (class 50) Alfa and Beta are the groups; bookings (class 51) keep
// their start, end and room in the properties -901, -902 and -903.
std::string ItemsBooking(int id, const std::string& name, const std::string& from, const std::string& to, int room) {
    return test::ObjectWithValues(id, 51, name, 1, {{-901, from}, {-902, to}, {-903, std::to_string(room)}});
}

std::string ItemsCData(const std::string& element, const std::string& text) {
    return "<" + element + "><![CDATA[" + text + "]]></" + element + ">";
}

const std::string kItemsSelect =
    "select 1 as SOL_ID, o.OBJECT_ID, o.NAME as TITLE, cast(f.DATA as timestamp) as TIME_FROM, "
    "cast(t.DATA as timestamp) as TIME_TO from OBJECTS o "
    "join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and f.PROPERTY_ID = -901 "
    "join OBJECT_PROPS t on t.OBJECT_ID = o.OBJECT_ID and t.PROPERTY_ID = -902 "
    "join OBJECT_PROPS g on g.OBJECT_ID = o.OBJECT_ID and g.PROPERTY_ID = -903 "
    "where o.CLASS_ID = 51 and g.DATA = cast(:GROUPS$OBJECT_ID as varchar(20)) "
    "and cast(f.DATA as timestamp) < cast(:TIME_TO as timestamp) "
    "and cast(t.DATA as timestamp) > cast(:TIME_FROM as timestamp)";
const std::string kChangeGroup =
    "update OBJECT_PROPS set DATA = cast(:GROUPS$OBJECT_ID as varchar(20)) where OBJECT_ID = :OBJECT_ID and "
    "PROPERTY_ID = -903";
const std::string kUpdateTime =
    "update OBJECT_PROPS set DATA = :TIME_FROM where OBJECT_ID = :OBJECT_ID and PROPERTY_ID = -901\n///\n"
    "update OBJECT_PROPS set DATA = :TIME_TO where OBJECT_ID = :OBJECT_ID and PROPERTY_ID = -902";
const std::string kDelete =
    "delete from OBJECT_PROPS where OBJECT_ID = :OBJECT_ID\r\n///\r\ndelete from OBJECTS where OBJECT_ID = :OBJECT_ID";
const std::string kInsert =
    "CAPTION=Nová rezervace\r\nSHOW_FORM=1\r\nICONS_DB=0\r\nICONS_ID=7\r\n///\r\n"
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) values (40, 1, 51, 'Nová', 1)\r\n///\r\n"
    "select 1 as SOL_ID, 40 as OBJECT_ID, 1 as CSOL_ID, 51 as CLASS_ID from RDB$DATABASE";

std::string ItemsTemplate() {
    return "<TIMESHEET name=\"plan\" location=\"plan\">"
           "<GROUPS>" + ItemsCData("SELECT", "select 1 as SOL_ID, OBJECT_ID, NAME from OBJECTS where CLASS_ID = 50 order by NAME") +
           "</GROUPS><ITEMS><SELECT><![CDATA[" + kItemsSelect + "]]>" + ItemsCData("ITEM_CHNG_GROUP", kChangeGroup) +
           ItemsCData("ITEM_UPD_TIME", kUpdateTime) + ItemsCData("ITEM_UPD_TEXT", "update NOWHERE set NAME = :TITLE") +
           ItemsCData("ITEM_DEL", kDelete) + "</SELECT>" + ItemsCData("INSERT", kInsert) + "</ITEMS>"
           "<STYLE view=\"sheet\" initdate=\"2024-03-04\"/>"
           "<PARAMETERS><PARAMETER name=\"KIND\" kind=\"integer\" alias=\"Druh\" value=\"1\"/></PARAMETERS></TIMESHEET>";
}

std::string ItemsSeed() {
    std::string seed =
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 50, 'Room', 2);\n"
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 51, 'Booking', 2);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-901, 'Od', 0);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-902, 'Do', 0);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-903, 'Sal', 0);\n"
        "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (11, 1, 50, 'Alfa', 1);\n"
        "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (12, 1, 50, 'Beta', 1);\n";
    seed += ItemsBooking(21, "Porada", "2024-03-04 09:00:00", "2024-03-04 10:30:00", 11);
    seed += ItemsBooking(22, "Školení", "2024-03-05 13:00:00", "2024-03-05 14:00:00", 11);
    seed += test::TimeSheetTemplateRow(300, "plan", ItemsTemplate());
    return seed;
}

// The names of the elements directly under PARAMETERS, in order.
std::vector<std::string> ParameterNames(const std::string& document) {
    std::vector<std::string> names;
    const size_t from = document.find("<PARAMETERS>"), to = document.find("</PARAMETERS>");
    if (from == std::string::npos || to == std::string::npos) return names;
    const std::string inner = document.substr(from, to - from);
    const std::regex tag("<([A-Z_$]+) type=");
    for (auto it = std::sregex_iterator(inner.begin(), inner.end(), tag); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

std::string UpdateText(const std::string& document) {
    const size_t from = document.find("<UPDATE><![CDATA["), to = document.find("]]></UPDATE>");
    return from == std::string::npos ? std::string() : document.substr(from + 17, to - from - 17);
}

class TimeSheetItemsServer : public test::TimeSheetServerTest {
protected:
    void SetUp() override {
        StartSeeded(ItemsSeed(), [this](const std::string& command, const std::string& params, std::string_view stream) {
            streams.push_back(command);
            if (command == "tsItemUpdate") updates.push_back({params, std::string(stream)});
        });
        if (HasFatalFailure()) return;
        auto sendCommand = rec.OnSendCommand;
        rec.OnSendCommand = [this, sendCommand](TConnectionData* c, const std::string& command,
                                                const std::string& params, const std::string& id) {
            commands.push_back(command + " " + params);
            return sendCommand(c, command, params, id);
        };
        OpenWindow(EncodeDate(2024, 3, 4) + 0.5, [this](TfrmTimeSheet& w) {
            w.AskQuestion = [this](const std::string& text, const std::string&) {
                questions.push_back(text);
                return answer;
            };
        });
        if (HasFatalFailure()) return;
        Command("tmplLocation=plan");
        ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->plSource.Count() == 2; }))
            << ::testing::PrintToString(boxes);
        ASSERT_EQ(window->CurrentPage(), tpSheet);
        ASSERT_EQ(window->Sheet->SheetStart(), EncodeDate(2024, 3, 1));
    }

    // No item request is outstanding either.
    bool Idle() const { return test::TimeSheetServerTest::Idle() && !window->ItemRequestOutstanding(); }
    // The sheet's day row of March 2024 (root rows from the 1st).
    PVirtualNode DayRow(int day) const { return window->Sheet->vstSheet->RootNode()->Children.at(size_t(day - 1)).get(); }
    void FocusCell(int day, int column) {
        TVirtualStringTree* tree = window->Sheet->vstSheet;
        tree->SetFocusedNode(DayRow(day));
        tree->SetFocusedColumn(column);
        tree->SetSelected(DayRow(day), true);
    }
    // The focused cell dropped on another; Qt delivers no drop event outside
    // a drag the window system runs, so the sheet's drop is called as its
    // viewport's drop calls it.
    void DropOn(int day, int column) {
        TVirtualStringTree* tree = window->Sheet->vstSheet;
        ASSERT_TRUE(window->Sheet->DropAt(tree->CellRect(DayRow(day), column).center()));
    }
    std::string Stored(int object, int property) const {
        return Value("select DATA as V from OBJECT_PROPS where OBJECT_ID = " + std::to_string(object) +
                     " and PROPERTY_ID = " + std::to_string(property));
    }

    std::vector<std::pair<std::string, std::string>> updates;  // parameter text, document
    std::vector<std::string> commands, questions, streams;
    int answer = IDNO;
};

TEST_F(TimeSheetItemsServer, ADropOnAnotherDayAndRoomSendsTheGroupThenTheTimeStatementWithTheNamedValuesOnly) {
    TTSPlanItem* porada = Item("Porada");
    ASSERT_NE(porada, nullptr);
    ASSERT_EQ(window->Sheet->CellItem(DayRow(4), 0), porada);
    FocusCell(4, 0);
    DropOn(6, 1);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); })) << ::testing::PrintToString(boxes);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, "");
    EXPECT_EQ(UpdateText(updates[0].second), kChangeGroup + "\r\n///\r\n" + kUpdateTime);
    EXPECT_EQ(ParameterNames(updates[0].second), (std::vector<std::string>{"OBJECT_ID", "TIME_FROM", "TIME_TO"}));
    EXPECT_NE(updates[0].second.find("<GROUP><OBJECT_ID type=\"integer\">12</OBJECT_ID></GROUP>"), std::string::npos)
        << updates[0].second;
    EXPECT_EQ(Stored(21, -901), "2024-03-06 09:00:00");
    EXPECT_EQ(Stored(21, -902), "2024-03-06 10:30:00");
    EXPECT_EQ(Stored(21, -903), "12");
    EXPECT_EQ(porada->Resource(), "Beta");
    EXPECT_EQ(window->Sheet->CellItem(DayRow(6), 1), porada);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The rename fails on the server while a move of another item waits behind
// it: the renamed item gets its text back, the move is stored.
TEST_F(TimeSheetItemsServer, AFailingStatementBringsTheItemBackAndASaveMadeMeanwhileWaitsForItsReply) {
    TTSPlanItem* porada = Item("Porada");
    TTSPlanItem* skoleni = Item("Školení");
    porada->SetText("Porada vedení");
    porada->Save();
    EXPECT_TRUE(window->ItemRequestOutstanding());
    skoleni->Shift(1);
    skoleni->Save();
    EXPECT_EQ(window->QueuedItemRequests(), 1);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && !boxes.empty(); }));
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(UpdateText(updates[0].second), "update NOWHERE set NAME = :TITLE");
    EXPECT_EQ(porada->Text(), "Porada");
    EXPECT_EQ(porada->GetChanges(), 0);
    EXPECT_EQ(boxes.front().rfind("0 " + LangConst("MT_ITEMUPDERROR") + "|", 0), 0u) << boxes.front();
    EXPECT_NE(boxes.front().find("NOWHERE"), std::string::npos) << boxes.front();
    EXPECT_EQ(Stored(22, -901), "2024-03-06 13:00:00");
    EXPECT_EQ(Value("select NAME as V from OBJECTS where OBJECT_ID = 21"), "Porada");
}

// Another clerk moves Porada (his own client's write, straight to the
// database) after this sheet read it: the drop of the stale Porada is not
// stored over his move, the user reads why, and the sheet, read again,
// shows Porada where the other clerk put it.
TEST_F(TimeSheetItemsServer, ADropOfAnItemAnotherClerkChangedSinceIsRefusedAndTheSheetReadsHisChange) {
    isql->Run("update OBJECT_PROPS set DATA = '2024-03-04 11:00:00' where OBJECT_ID = 21 and PROPERTY_ID = -901;\n"
              "update OBJECT_PROPS set DATA = '2024-03-04 12:00:00' where OBJECT_ID = 21 and PROPERTY_ID = -902;\n"
              "commit;\n");
    ASSERT_EQ(window->Sheet->CellItem(DayRow(4), 0), Item("Porada"));
    FocusCell(4, 0);
    DropOn(6, 1);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && !boxes.empty(); }));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_NE(updates[0].second.find("<REC_VERSION oid=\"21\" lump=\""), std::string::npos) << updates[0].second;
    EXPECT_EQ(boxes, (std::vector<std::string>{"1 " + LangConst("MT_ITEMCHANGEDMEANWHILE")}));
    EXPECT_EQ(Stored(21, -901), "2024-03-04 11:00:00");
    EXPECT_EQ(Stored(21, -902), "2024-03-04 12:00:00");
    EXPECT_EQ(Stored(21, -903), "11");
    const TDateTime moved = EncodeDate(2024, 3, 4) + EncodeTime(11, 0, 0, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && Item("Porada") && Item("Porada")->StartTime() == moved; }))
        << (Item("Porada") ? Item("Porada")->StartTime() : 0);
    EXPECT_EQ(Item("Porada")->Resource(), "Alfa");
    EXPECT_EQ(window->Sheet->CellItem(DayRow(6), 1), nullptr);
}

// Another clerk moved Porada since the week view read it: the status bar
// showed the time its refused drag would give; the view read again, the
// bar gives what is chosen now, not the refused time.
TEST_F(TimeSheetItemsServer, AfterARefusedDragTheStatusBarShowsTheChosenItemAsItNowIs) {
    window->SelectView(tpWeek);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    isql->Run("update OBJECT_PROPS set DATA = '2024-03-04 11:00:00' where OBJECT_ID = 21 and PROPERTY_ID = -901;\n"
              "update OBJECT_PROPS set DATA = '2024-03-04 12:00:00' where OBJECT_ID = 21 and PROPERTY_ID = -902;\n"
              "commit;\n");
    window->plWeek->SelectItem(Item("Porada"));
    TTSPlanItem* porada = Item("Porada");
    // The drop a day later, as the planner makes it; its time was in the bar.
    porada->Shift(1);
    const std::string dropTime = FormatItemTime(*porada, false, 0, true);
    window->StatusPanels[3]->setText(QString::fromStdString(dropTime));
    porada->Save();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && !boxes.empty(); }));
    EXPECT_EQ(boxes, (std::vector<std::string>{"1 " + LangConst("MT_ITEMCHANGEDMEANWHILE")}));
    const TDateTime moved = EncodeDate(2024, 3, 4) + EncodeTime(11, 0, 0, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && Item("Porada") && Item("Porada")->StartTime() == moved; }));
    EXPECT_NE(window->StatusPanels[3]->text().toStdString(), dropTime);
    if (const TTSPlanItem* chosen = window->CurrentItem())
        EXPECT_EQ(window->StatusPanels[3]->text().toStdString(), FormatItemTime(*chosen, false, 0, true));
}

// A second move of an item made while its first waits for the reply goes
// with the stamp that reply gives: both are stored.
TEST_F(TimeSheetItemsServer, TwoMovesOfOneItemInARowAreBothStored) {
    TTSPlanItem* porada = Item("Porada");
    for (int move = 0; move < 2; ++move) {
        porada->Shift(1);
        porada->Save();
    }
    EXPECT_EQ(window->QueuedItemRequests(), 1);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && updates.size() == 2; }));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Stored(21, -901), "2024-03-06 09:00:00");
    const auto stamp = [](const std::string& document) {
        const size_t at = document.find(" lump=\"");
        return at == std::string::npos ? std::string() : document.substr(at, document.find('"', at + 7) - at);
    };
    EXPECT_FALSE(stamp(updates[1].second).empty()) << updates[1].second;
    EXPECT_NE(stamp(updates[0].second), stamp(updates[1].second));
}

// One object may show as several items: a stored move of one leaves all of
// them as the move left the object, so a move of another is no stale one.
TEST_F(TimeSheetItemsServer, AStoredMoveRenewsTheStampOfEveryItemOfItsObject) {
    TTSPlanItem* porada = Item("Porada");
    auto* twin = static_cast<TTSPlanItem*>(window->plSource.Add());
    twin->Assign(porada);
    twin->MarkSaved();
    ASSERT_NE(twin->Stamp, 0);
    porada->Shift(1);
    porada->Save();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && updates.size() == 1; }));
    EXPECT_EQ(twin->Stamp, porada->Stamp);
    twin->Shift(2);
    twin->Save();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && updates.size() == 2; }));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(Stored(21, -901), "2024-03-06 09:00:00");
}

TEST_F(TimeSheetItemsServer, ADeletionAsksFirstAndNoSendsNothing) {
    ASSERT_TRUE(KartexConf().ConfirmDelete);
    FocusCell(5, 0);
    ASSERT_EQ(window->CurrentItem(), Item("Školení"));
    answer = IDNO;
    window->acDeleteExecute();
    EXPECT_EQ(questions, (std::vector<std::string>{LangConst("MT_DELETEITEM")}));
    EXPECT_TRUE(updates.empty());
    answer = IDYES;
    window->acDeleteExecute();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && !Item("Školení"); })) << ::testing::PrintToString(boxes);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, "delete");
    EXPECT_EQ(Value("select count(*) as V from OBJECTS where OBJECT_ID = 22"), "0");
    EXPECT_EQ(window->Sheet->CellItem(DayRow(5), 0), nullptr);
}

// A click on an item shows its time in the status bar; once the item is
// deleted the bar no longer shows it (before, the deleted item's time stayed).
TEST_F(TimeSheetItemsServer, ADeletedItemsTimeLeavesTheStatusBar) {
    window->SelectView(tpWeek);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    window->show();
    TSPDayPlanner* week = window->plWeek;
    TTSPlanItem* porada = Item("Porada");
    ASSERT_NE(porada, nullptr);
    week->SetDate(porada->StartTime());
    QPoint on;
    // The rows scrolled down a quarter of the day at a time until the item is in sight.
    for (int top = 0; top < 48 && on.isNull(); top += 12) {
        week->SetTopRow(top);
        test::DrainEvents();
        for (int y = 0; y < week->height() && on.isNull(); y += 3)
            for (int x = 0; x < week->width() && on.isNull(); x += 3)
                if (week->ItemAt(x, y) == porada) on = QPoint(x, y);
    }
    ASSERT_FALSE(on.isNull()) << "the item is in sight";
    QTest::mouseClick(week, Qt::LeftButton, {}, on);
    const QLabel* timePanel = window->StatusPanels[3];
    ASSERT_FALSE(timePanel->text().isEmpty());
    ASSERT_EQ(window->CurrentItem(), porada);
    answer = IDYES;
    window->acDeleteExecute();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && !Item("Porada"); })) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Value("select count(*) as V from OBJECTS where OBJECT_ID = 21"), "0");
    EXPECT_TRUE(timePanel->text().isEmpty()) << timePanel->text().toStdString();
}

// An emptied or blank title is refused: nothing is sent, the item keeps its
// name on screen and in the database, and the user reads why.
TEST_F(TimeSheetItemsServer, AnEmptiedTitleIsRefusedWithAMessageAndNothingIsStored) {
    TTSPlanItem* porada = Item("Porada");
    ASSERT_NE(porada, nullptr);
    for (const std::string typed : {"", "   "}) {
        SCOPED_TRACE("typed '" + typed + "'");
        boxes.clear();
        porada->SetText(typed);
        porada->Save();
        EXPECT_FALSE(window->ItemRequestOutstanding());
        ASSERT_TRUE(test::WaitUntil([&] { return Idle() && !boxes.empty(); }));
        EXPECT_EQ(boxes, (std::vector<std::string>{"1 Název objektu musí být vyplněn."}));
        EXPECT_EQ(porada->Text(), "Porada");
        EXPECT_EQ(porada->GetChanges(), 0);
    }
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(Value("select NAME as V from OBJECTS where OBJECT_ID = 21"), "Porada");
}

// The keys the week planner's menu shows beside its entries work while the
// planner has the focus: Delete asks to delete the selected item, F5 loads
// the data again.
TEST_F(TimeSheetItemsServer, DeleteAndF5WorkInTheWeekPlannerAsItsMenuShows) {
    window->SelectView(tpWeek);
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    ASSERT_EQ(window->CurrentPlanner(), window->plWeek);
    EXPECT_EQ(window->acDelete->shortcut(), QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(window->acRefresh->shortcut(), QKeySequence(Qt::Key_F5));
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->plWeek->setFocus();
    window->plWeek->SelectItem(Item("Porada"));
    window->acGoToUpdate();  // as after the click that selects it
    ASSERT_EQ(window->CurrentItem(), Item("Porada"));
    ASSERT_TRUE(window->acDelete->isEnabled());
    answer = IDNO;
    QTest::keyClick(window->plWeek, Qt::Key_Delete);
    EXPECT_EQ(questions, (std::vector<std::string>{LangConst("MT_DELETEITEM")}));
    EXPECT_EQ(window->plSource.Count(), 2);
    streams.clear();
    QTest::keyClick(window->plWeek, Qt::Key_F5);
    EXPECT_TRUE(test::WaitUntil([&] {
        return std::find(streams.begin(), streams.end(), "tsGroupsRequest") != streams.end() && Idle();
    })) << ::testing::PrintToString(streams);
    EXPECT_TRUE(updates.empty());
}

TEST_F(TimeSheetItemsServer, ANewItemWhoseInsertAnswersItsKeyOpensThatObjectsForm) {
    ASSERT_EQ(window->pumNewItems->actions().size(), 1);
    EXPECT_EQ(window->pumNewItems->actions()[0]->text().toStdString(), "Nová rezervace");
    FocusCell(7, 1);
    commands.clear();
    window->tbAddClick();
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].first, "insert,showform");
    EXPECT_NE(updates[0].second.find("<TS_ITEM_INSERT"), std::string::npos);
    EXPECT_EQ(Value("select NAME as V from OBJECTS where OBJECT_ID = 40"), "Nová");
    // The object's edit form is asked for by its key from the reply.
    ASSERT_TRUE(test::WaitUntil([&] {
        return std::any_of(commands.begin(), commands.end(), [](const std::string& c) {
            return c.rfind("getObject ", 0) == 0 && c.find("\"key=1,40\"") != std::string::npos;
        });
    })) << ::testing::PrintToString(commands);
}

}  // namespace
// The new-item menu shows the picture of the icon its definition names, once
// the session's icon cache holds it.
TEST_F(TimeSheetItemsServer, TheNewItemMenuShowsTheIconItsDefinitionNames) {
    ASSERT_NE(window->OpenDatabase, nullptr);
    ASSERT_EQ(window->pumNewItems->actions().size(), 1);
    EXPECT_TRUE(window->pumNewItems->actions()[0]->icon().isNull());
    window->OpenDatabase->Icons.AddParsed(test::IconRecord(MakeRplConnKey(0, 7, rec.Socket.get()), false));
    window->BuildNewItemMenus();
    ASSERT_EQ(window->pumNewItems->actions().size(), 1);
    EXPECT_FALSE(window->pumNewItems->actions()[0]->icon().isNull());
}

}  // namespace kx
