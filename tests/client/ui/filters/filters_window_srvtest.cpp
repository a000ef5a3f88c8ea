// The filters window against the real KxSrv4: system.showFilter opens a
// template without the templates list and runs it; which commands reuse a
// window; an unknown template; the diagnostic run with its dump and
// console line; a failing run; the condition page; saving under a new name;
// and the history that comes back after deleted entries.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/net/prc_response.h"
#include "client/ui/filters/filter_sheet.h"
#include "filters_server.h"

namespace kx {
namespace {

using test::NameFilter;
using test::WaitUntil;

std::string ReadFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class FiltersWindow : public test::FiltersServer {};

TEST_F(FiltersWindow, ACommandOpensItsTemplateWithoutTheListAndShowsItsRows) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X,show=simple"));
    EXPECT_FALSE(window->ShowFilterTemplates());
    EXPECT_TRUE(window->pNavigate->isHidden());
    EXPECT_EQ(window->lbCurrentName->text().toStdString(), "Novákovi");
    EXPECT_EQ(window->windowTitle().toStdString(), "Filtry - Novákovi");
    std::vector<std::string> names = Names(*window);
    std::sort(names.begin(), names.end());
    std::vector<std::string> expected;
    for (const auto& row : isql->Query("SELECT NAME FROM OBJECTS WHERE NAME STARTING WITH 'Novák' ORDER BY NAME;"))
        expected.push_back(row.at("NAME"));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(window->RecordCount(), 3);
    EXPECT_TRUE(SentWith("getObjectsSheet", " SOL_ID=1")) << ui.AllConsole();

    // A simple window takes the same template again, never another one.
    EXPECT_TRUE(window->CanReuseForCommand(*Command("tmplLocation=X,show=simple")));
    EXPECT_FALSE(window->CanReuseForCommand(*Command("tmplLocation=Y,show=simple")));
    TfrmFilters4 listing;
    EXPECT_TRUE(listing.CanReuseForCommand(*Command("tmplLocation=Y,show=simple")));
    EXPECT_TRUE(listing.AcceptsCommand("system.showFilter"));
    EXPECT_FALSE(listing.AcceptsCommand("system.showReport"));
}

TEST_F(FiltersWindow, AnUnknownTemplateIsLoggedAndNothingRuns) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    window->CommandRequest = Command("tmplLocation=Z,show=simple");
    window->ApplyCommand();
    ASSERT_TRUE(WaitUntil([&] { return Console("Template not found - Z"); })) << ui.AllConsole();
    EXPECT_EQ(window->RecordCount(), 0);
    EXPECT_FALSE(window->SheetLoading);
}

TEST_F(FiltersWindow, ADiagnosticRunDumpsTheAnswerAndReportsItsFigures) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    console.clear();
    window->SheetLoaded = false;
    window->Designer->acExecuteSimple->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->SheetLoaded; })) << server.ReadLog();
    EXPECT_TRUE(SentWith("getObjectsSheet", " SQL=1,SOL_ID=1")) << ui.AllConsole();
    const std::string dump = ClientFolders().LogsFolder + "FLT/X.xml";
    ASSERT_TRUE(std::filesystem::exists(dump)) << dump;
    EXPECT_NE(ReadFile(dump).find("<DATASET"), std::string::npos);
    ASSERT_TRUE(Console("FLT X: 3 řádků, velikost 0")) << (console.empty() ? "" : console.back());
    EXPECT_TRUE(Console(" sec, klient "));
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages.front().substr(0, 2), "3|");
    EXPECT_NE(messages.front().find("Bylo zpracováno 3 řádků"), std::string::npos) << messages.front();
    EXPECT_TRUE(window->Designer->tbDebugSQL->isVisibleTo(window->Designer));
}

TEST(FiltersDump, ALocationFromTheServerNamesAFileOfTheLogsFolderOnly) {
    EXPECT_EQ(SheetDumpFile("/logs/", "X"), "/logs/FLT/X.xml");
    EXPECT_EQ(SheetDumpFile("/logs/", "../../escape"), "/logs/FLT/....escape.xml");
    EXPECT_EQ(SheetDumpFile("/logs/", ".."), "/logs/FLT/_...xml");
    EXPECT_EQ(SheetDumpFile("/logs/", "a/b\\c:d"), "/logs/FLT/abcd.xml");
}

TEST_F(FiltersWindow, AFailingRunQueuesOneWarning) {
    ASSERT_NO_FATAL_FAILURE(Store("Bad", "<?xml version=\"1.0\" encoding=\"UTF-8\"?><FILTER name=\"Bad\" for=\"GENERAL\">"
                                         "<SQL><![CDATA[selec nothing]]></SQL></FILTER>"));
    window->CommandRequest = Command("tmplLocation=Bad");
    window->ApplyCommand();
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); })) << ui.AllConsole() << server.ReadLog();
    test::DrainEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].substr(0, messages[0].find('|', 2) + 1), "1|" + LangConst("STR_FLT_RESPONSEFAIL") + "|");
    EXPECT_FALSE(window->SheetLoading);
    EXPECT_TRUE(window->Designer->isEnabled());
}

TEST_F(FiltersWindow, TheConditionPageIsWindows1250AndGoesWithTheWindow) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    const std::string file = window->ConditionPageFile();
    std::string page = ReadFile(file);
    EXPECT_NE(page.find("charset=windows-1250"), std::string::npos);
    EXPECT_NE(page.find("Nov\xE1k"), std::string::npos) << "the value written in windows-1250";
    EXPECT_EQ(page.find("Novák"), std::string::npos);

    window->Designer->Template.ClearConditions();
    window->Designer->SetSQLText("select 1 from rdb$database");
    window->Designer->RenderConditions();
    page = ReadFile(file);
    EXPECT_NE(page.find("<i>Filtr je definov\xE1n pomoc\xED SQL.</i>"), std::string::npos) << page;
    window.reset();
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(FiltersWindow, AFilterSavedUnderANewNameIsATemplate) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    TfrmFilterDesigner& d = *window->Designer;
    d.edName->setText("Novákovi znovu");
    d.acPostAsNew->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME = 'Novákovi znovu'") == "1"; }))
        << server.ReadLog();
    ASSERT_TRUE(WaitUntil([&] { return !d.CurrentStorage.AsNew; }));
    EXPECT_FALSE(d.Modified());
    EXPECT_EQ(d.CurrentStorage.Location, "Novákovi znovu");
    EXPECT_EQ(Value("SELECT COUNT(*) AS V FROM TEMPLATES WHERE NAME = 'X'"), "1");
}

TEST_F(FiltersWindow, DeletedHistoryEntriesLeaveThePane) {
    ASSERT_NO_FATAL_FAILURE(Store("X", NameFilter("Novákovi", "STARTING", "Novák")));
    ASSERT_NO_FATAL_FAILURE(Apply(*window, "tmplLocation=X"));
    window->show();
    window->pDetail->setCurrentWidget(window->tsHistory);
    ASSERT_TRUE(WaitUntil([&] { return window->HistoryRequests == 1; }));
    TPrcResponse deleted;
    deleted.Event = "objectHistoryDeleted";
    window->ProcessCommand(deleted);
    ASSERT_TRUE(WaitUntil([&] { return window->HistoryRequests == 2; }));
}

}  // namespace
}  // namespace kx
