// The time sheet window's output on a real KxSrv4: the items list as a
// report the style sheet renders (and the error when it cannot be saved),
// the planner printed, a reminder of an item stored, the parameter summary's
// shortcuts, the refresh bus, the deferred message and the question when a
// modified template is closed.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPrinter>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "client/core/outlook/outlook_setting.h"
#include "client/core/records/client_records.h"
#include "client/ui/connections/search_text_tree.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/framework/main_form_host.h"
#include "client/ui/help_host.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/sheet/timesheet_sheet.h"
#include "client/ui/timesheet/timesheet_server_test.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/date_time.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/planners/sp_day_planner.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// The main window as far as the time sheet hands it requests.
struct TRequestsHost : test::HelpHost {
    // Takes the request over, as the main window would: name and URL are read before reset()
    // destroys it. The recorded form is the name, a blank and the URL, which the report tests
    // compare as a whole.
    int ExecuteRequest(std::unique_ptr<TOMS_Request>& request) override {
        requests.push_back(request->GetName() + " " + request->GetParam("URL"));
        request.reset();
        return 0;
    }
    std::vector<std::string> requests;
};

// Meetings (class 61) in rooms (class 60), from and to as the date
// properties -911 and -912: three in the week of 4 March 2024.
std::string OutputMeeting(int id, const std::string& name, const std::string& from, const std::string& to) {
    return test::ObjectWithValues(id, 61, name, 0, {{-911, from}, {-912, to}});
}

// The items query keeps meetings that start before :TIME_TO and end after :TIME_FROM, so one that
// only touches the range is left out. KIND's value 5 lets through objects with STATE_FLAG below 5
// and comes back in the parameter summary and in the report's file name.
constexpr const char* kOutputTemplate =
    "<TIMESHEET name=\"Porady\" location=\"porady\" description=\"Zasedačky\">"
    "<GROUPS><SELECT><![CDATA[select 1 as SOL_ID, OBJECT_ID, NAME from OBJECTS where CLASS_ID = 60]]></SELECT></GROUPS>"
    "<ITEMS><SELECT><![CDATA[select 1 as SOL_ID, o.OBJECT_ID, o.CLASS_ID, o.NAME as TITLE, "
    "cast(f.DATA as timestamp) as TIME_FROM, cast(t.DATA as timestamp) as TIME_TO from OBJECTS o "
    "join OBJECT_PROPS f on f.OBJECT_ID = o.OBJECT_ID and f.PROPERTY_ID = -911 "
    "join OBJECT_PROPS t on t.OBJECT_ID = o.OBJECT_ID and t.PROPERTY_ID = -912 "
    "where o.CLASS_ID = 61 and o.STATE_FLAG < :KIND "
    "and cast(f.DATA as timestamp) < cast(:TIME_TO as timestamp) "
    "and cast(t.DATA as timestamp) > cast(:TIME_FROM as timestamp)]]></SELECT></ITEMS>"
    "<STYLE view=\"week\" initdate=\"2024-03-04\"/>"
    "<PARAMETERS><PARAMETER name=\"KIND\" kind=\"integer\" alias=\"Druh\" value=\"5\"/></PARAMETERS></TIMESHEET>";

// Classes and date properties are inserted before the meetings that refer to them. One meeting has
// angle brackets in its name so that the report has something to escape, and the template is
// stored under the location the fixture opens.
std::string OutputSeed() {
    std::string seed =
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 60, 'Sal', 2);\n"
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 61, 'Porada', 2);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-911, 'Od', 0);\n"
        "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-912, 'Do', 0);\n";
    seed += OutputMeeting(31, "Porada vedení", "2024-03-04 09:00:00", "2024-03-04 10:00:00");
    seed += OutputMeeting(32, "Školení", "2024-03-05 13:00:00", "2024-03-05 15:30:00");
    seed += OutputMeeting(33, "Úklid <skladu>", "2024-03-08 07:00:00", "2024-03-08 08:00:00");
    seed += test::TimeSheetTemplateRow(310, "porady", kOutputTemplate);
    return seed;
}

class TimeSheetOutputServer : public test::TimeSheetServerTest {
protected:
    // Starts the seeded server, opens the window and loads the template. A failed ASSERT in a
    // called helper only leaves that helper, so HasFatalFailure is asked after both of them.
    void SetUp() override {
        StartSeeded(OutputSeed(), [this](const std::string& command, const std::string&, std::string_view) {
            streams.push_back(command);
        });
        if (HasFatalFailure()) return;
        OpenWindow(0);
        if (HasFatalFailure()) return;
        Command("tmplLocation=porady");
        // The command only sets the loading off. Waiting for Idle together with the three items
        // keeps a test from starting between two requests.
        ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->plSource.Count() == 3; }))
            << ::testing::PrintToString(boxes);
    }
    // Counts a command since the fixture started, loading included, so tests take the number
    // beforehand and compare the difference.
    int Sent(const std::string& command) const { return int(std::count(streams.begin(), streams.end(), command)); }
    // Keeps the requests that show a report, in their order, and leaves out others the window may
    // have sent.
    std::vector<std::string> Reports() const {
        std::vector<std::string> shown;
        std::copy_if(host.requests.begin(), host.requests.end(), std::back_inserter(shown),
                     [](const std::string& r) { return r.find("showReport") != std::string::npos; });
        return shown;
    }
    // The style sheet where the report names it: the installation's templates.
    static fs::path InstallStyleSheet() {
        // Copies the style sheet from the source tree, replacing one already there, and returns
        // the copy's path so that the tests render with the installed file.
        const fs::path templates = ClientFolders().InstallTemplatesFolder;
        fs::create_directories(templates);
        fs::copy_file(fs::path(KX_SOURCE_DIR) / "data/Templates/TreeGrid.xsl", templates / "TreeGrid.xsl",
                      fs::copy_options::overwrite_existing);
        return templates / "TreeGrid.xsl";
    }

    TRequestsHost host;
    std::vector<std::string> streams;
};

using TimeSheetExport = TimeSheetOutputServer;
using TimeSheetWindowOutput = TimeSheetOutputServer;

TEST_F(TimeSheetExport, TheItemsListIsAReportOfEveryRowThatTheStyleSheetRendersAndIsShown) {
    const fs::path styleSheet = InstallStyleSheet();
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstItems->TotalCount() == 3; }));
    // Sets the action's state by hand. Triggering a disabled QAction does nothing, so the state is
    // checked first.
    window->acPrintItemsUpdate();
    ASSERT_TRUE(window->acPrintItems->isEnabled());
    window->acPrintItems->trigger();
    // The file name is put together from the template's name, its description and the parameter
    // summary "(5)".
    const fs::path file = fs::path(ClientFolders().ReportsFolder) / "Porady - Zasedačky (5).xml";
    ASSERT_TRUE(fs::exists(file)) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Exactly one report is asked for, and by the full path of the file just written.
    EXPECT_EQ(Reports(), std::vector<std::string>{"system.showReport " + file.string()});
    const std::string instruction = test::XmllintXPath(file, "string(/processing-instruction('xml-stylesheet'))");
    EXPECT_NE(instruction.find("TreeGrid.xsl"), std::string::npos) << instruction;
    EXPECT_EQ(test::XmllintXPath(file, "string(/TREE_GRID/@title)"), "Porady");
    const std::string image = test::XmllintXPath(file, "string(/TREE_GRID/@title-image)");
    EXPECT_NE(image.find("Images/TimeSheet32.ico"), std::string::npos) << image;
    // Renders the report the way a browser would apply the style sheet; --nonet keeps xsltproc
    // from fetching anything. The exit code alone doesn't prove that rows came out, so the names
    // are looked for as well.
    const test::ProcessResult html = test::RunProcess({"xsltproc", "--nonet", styleSheet.string(), file.string()});
    ASSERT_EQ(html.exitCode, 0) << html.output;
    // The third name is expected with its brackets escaped, otherwise the page would read them as
    // a tag.
    for (const char* row : {"Porada vedení", "Školení", "Úklid &lt;skladu&gt;"})
        EXPECT_NE(html.output.find(row), std::string::npos) << row << "\n" << html.output.substr(0, 3000);
    // The bar marks' column is back after the export.
    EXPECT_FALSE(window->vstItems->isColumnHidden(1));
}

TEST_F(TimeSheetExport, TheSheetIsAReportOnlyInTheSheetPageNamedWithoutAccentsOrBlanks) {
    const fs::path styleSheet = InstallStyleSheet();
    const fs::path reports = ClientFolders().ReportsFolder;
    // Lists the reports by extension each time it is called, so the same check serves before and
    // after the export.
    const auto written = [&] {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(reports))
            if (entry.path().extension() == ".xml") files.push_back(entry.path());
        return files;
    };
    window->acPrint->trigger();  // the week page has no sheet
    EXPECT_TRUE(written().empty());
    window->SelectView(tpSheet);
    // The sheet's rows come only after the page is selected; an export before that would have
    // nothing to write.
    ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->Sheet->Rows().Rows.size() > 0; }));
    // Opening the menu decides which actions are visible, so it has to come before the visibility
    // check.
    window->pumPlannerPopup();
    EXPECT_TRUE(window->acPrint->isVisible());
    window->acPrint->trigger();
    // An ASSERT, because the next step takes the first element and there must be one.
    ASSERT_EQ(written().size(), 1u) << ::testing::PrintToString(boxes);
    const fs::path file = written()[0];
    // Nothing outside unaccented letters, digits, underscore and dot may occur. An accented letter
    // is several bytes in UTF-8, none of them in this set, so it would be found too.
    EXPECT_EQ(file.filename().string().find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_."),
              std::string::npos)
        << file;
    EXPECT_EQ(Reports(), std::vector<std::string>{"system.showReport " + file.string()});
    const test::ProcessResult html = test::RunProcess({"xsltproc", "--nonet", styleSheet.string(), file.string()});
    ASSERT_EQ(html.exitCode, 0) << html.output;
    for (const char* cell : {"Porada vedení", "Školení"})
        EXPECT_NE(html.output.find(cell), std::string::npos) << cell << "\n" << html.output.substr(0, 3000);
}

TEST_F(TimeSheetExport, AReadOnlyReportsFolderShowsTheErrorAndOpensNothing) {
    ASSERT_TRUE(test::WaitUntil([&] { return window->vstItems->TotalCount() == 3; }));
    // The folder stands where nothing can be written whoever runs the test
    // (permission bits do not bind root).
    const fs::path reports = fs::path(ClientFolders().ReportsFolder).parent_path();  // without the "/"
    fs::remove_all(reports);
    fs::create_directory_symlink("/proc/1", reports);
    window->acPrintItems->trigger();
    // Removes the link, not what it points to, and puts a real folder back before the checks, so
    // that a failed check can't leave the link behind.
    fs::remove(reports);
    fs::create_directories(reports);
    EXPECT_TRUE(Reports().empty()) << Reports().front();
    const fs::path file = reports / "Porady - Zasedačky (5).xml";
    // A box is recorded as its number, a blank, the first text, a bar and the second text.
    // Comparing the whole list also proves that only one box came up.
    EXPECT_EQ(boxes, std::vector<std::string>{"0 " + LangConst("MT_COMMONERROR") + "|" +
                                              LangFormat("MC_FILEWRITEERROR", {file.string()})});
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TimeSheetWindowOutput, ThePlannerPrintsOnOnePageAndTheSheetPageOffersNoPrinting) {
    const fs::path pdf = roots.root() / "week.pdf";
    int asked = 0;
    // Takes the place of the printer dialog: it sends the output to a PDF file and returns true
    // for a confirmed choice. The counter shows that the choice is offered once for each print.
    window->ChoosePrinter = [&](QPrinter& printer) {
        ++asked;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    };
    window->acPrint2->trigger();
    EXPECT_EQ(asked, 1);
    ASSERT_TRUE(fs::exists(pdf));
    EXPECT_GT(fs::file_size(pdf), 1000u);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    // Cancelled, nothing is printed.
    fs::remove(pdf);
    window->ChoosePrinter = [&](QPrinter&) { return false; };
    window->acPrint2->trigger();
    EXPECT_FALSE(fs::exists(pdf));
    window->SelectView(tpSheet);
    window->acPrint2Update();
    EXPECT_FALSE(window->acPrint2->isEnabled());
}

// The template lets no one go to the object, so the reminder has no link.
TEST_F(TimeSheetWindowOutput, AReminderOfTheSelectedItemIsStoredAndMarkedOnTheItem) {
    TTSPlanItem* item = Item("Školení");
    ASSERT_NE(item, nullptr);
    window->plWeek->SelectItem(item);
    // After this update the reminder action has its state for the selected item as well.
    window->acGoToUpdate();
    ASSERT_TRUE(window->acReminder->isEnabled());
    // Arranged before the trigger, because the modal dialog holds the trigger call until it is
    // closed.
    test::ClickOnModal("sbOK");
    window->acReminder->trigger();
    std::string stored;
    // The reminder reaches the database some time after the dialog closes, so the query is
    // repeated until the row is there. CMD being null is how a reminder without a link is stored.
    EXPECT_TRUE(test::WaitUntil([&] {
        stored = Value("select count(*) as V from MESSAGES where SUBJECT = 'Školení' and CMD is null");
        return stored == "1";
    })) << stored;
    // The item is on 5 March, and the reminder carries that day.
    EXPECT_EQ(Value("select extract(day from SENT) as V from MESSAGES where SUBJECT = 'Školení'"), "5");
    EXPECT_EQ(item->Reminder, 1);
    EXPECT_EQ(item->Icons().StateIndex(0), 1);
    // An item that has its reminder offers no second one.
    EXPECT_FALSE(window->acReminder->isEnabled());
    // Without a current item nothing is asked.
    window->plWeek->SelectItem(nullptr);
    window->acReminder->trigger();
    // Still the one row from before, so the second trigger stored nothing.
    EXPECT_EQ(Value("select count(*) as V from MESSAGES"), "1");
}

TEST_F(TimeSheetWindowOutput, TheOutlookActionOffersSynchronisedClassesAndReloadsAfterTheWizard) {
    // OutlookAvailable is global, so its value is kept and put back at the end for the tests that
    // follow.
    const bool available = OutlookAvailable;
    OutlookAvailable = true;
    session->OutlookSetting = std::make_unique<TOutlSyncSetting>();
    TClassAppointmentDB* appointments = session->OutlookSetting->AddAppointmentClass();
    appointments->SolID = 1;
    appointments->ClassID = 61;
    std::vector<TRPL_KEY> objects, classes;
    // The replacement wizard keeps the keys it was given and returns true, after which the window
    // loads its items again.
    OutlookSyncWizard() = [&](TConnectionRec*, const std::vector<TRPL_KEY>& o, const std::vector<TRPL_KEY>& c,
                              const QRect&) {
        objects = o;
        classes = c;
        return true;
    };
    window->plWeek->SelectItem(Item("Školení"));
    window->pumPlannerPopup();
    EXPECT_TRUE(window->acOutlookSync->isVisible());
    EXPECT_FALSE(window->acPrint->isVisible());  // the sheet's export, on the sheet page only
    const int before = Sent("tsItemsRequest");
    window->acOutlookSync->trigger();
    // The wizard gets the selected item's object, 32, and the one synchronised class, 61, each
    // with solution number 1.
    EXPECT_EQ(objects, (std::vector<TRPL_KEY>{{1, 32}}));
    EXPECT_EQ(classes, (std::vector<TRPL_KEY>{{1, 61}}));
    EXPECT_TRUE(test::WaitUntil([&] { return Idle() && Sent("tsItemsRequest") == before + 1; }));
    // A class the setting does not synchronise offers nothing.
    appointments->ClassID = 60;
    // The item is looked up anew, since the reload after the wizard has brought the items in
    // again.
    window->plWeek->SelectItem(Item("Školení"));
    window->pumPlannerPopup();
    EXPECT_FALSE(window->acOutlookSync->isVisible());
    // The wizard refers to this test's local vectors and would outlive them if it were left in
    // place.
    OutlookSyncWizard() = nullptr;
    OutlookAvailable = available;
}

TEST_F(TimeSheetWindowOutput, TheParameterSummaryOpensTheValueAndAClearedValueModifiesTheTemplate) {
    EXPECT_EQ(window->lbParamsInfo->text().toStdString(), "(5)");
    // Starts from another page, so that the jump to the parameters can be seen.
    window->pcNavigators->setCurrentWidget(window->tsViews);
    window->lbParamsInfoClick();
    EXPECT_EQ(window->pcNavigators->currentWidget(), window->tsParameters);
    TVirtualStringTree* params = window->Editors->vstParams;
    ASSERT_NE(params->FocusedNode(), nullptr);
    EXPECT_TRUE(params->IsEditing());
    // Clearing happens while the value is being edited: it has to end the editing as well, empty
    // the value and mark the template as modified.
    window->acClearParam->trigger();
    EXPECT_FALSE(params->IsEditing());
    EXPECT_EQ(window->Editors->Params[0].Value, "");
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(window->lbParamsInfo->text().toStdString(), "(" + LangConst("STR_NOPARAMSFILLED") + ")");
}

TEST_F(TimeSheetWindowOutput, RefreshEventsReloadChangedObjectsAndWaitWhileDataLoad) {
    struct Case {
        int kind;
        size_t keys;
        int reloads;
    };
    // Kind, number of keys and expected reloads. Kinds 1 and 12 reload without keys, kind 3
    // reloads with two keys but not with one, and kind 2 does not reload.
    const Case cases[] = {{1, 0, 1}, {5, 2, 1}, {12, 0, 1}, {3, 2, 1}, {3, 1, 0}, {2, 0, 0}};
    for (const Case& c : cases) {
        const int before = Sent("tsItemsRequest");
        TRefreshEvent event;
        // Repeats the one key {1, 31} as often as the case asks, so the cases differ in the number
        // of keys and not in the objects meant.
        event.Key = TDataKey::ForKeys(&rec, TRPL_KEYS(c.keys, TRPL_KEY{1, 31}), c.kind);
        int status = 0;
        window->DoRefreshEvent(event, 1, status);
        // The status is the second argument handed back, whether the event led to a reload or not.
        EXPECT_EQ(status, 1) << c.kind;
        ASSERT_TRUE(test::WaitUntil([&] { return Idle() && window->plSource.Count() == 3; })) << c.kind;
        EXPECT_EQ(Sent("tsItemsRequest") - before, c.reloads) << c.kind << " with " << c.keys;
    }
    // While a request waits to be sent the event is asked for again later.
    window->RunWait(twNextRange);
    TRefreshEvent event;
    event.Key = TDataKey::ForKeys(&rec, {}, 1);
    int status = 0;
    window->DoRefreshEvent(event, 2, status);
    EXPECT_EQ(status, 2);
    // Without a time sheet the event is none of the window's.
    ASSERT_TRUE(test::WaitUntil([&] { return Idle(); }));
    window->CloseTemplate();
    // The status still holds 2 from the call before, so the 0 must have been set by this one.
    window->DoRefreshEvent(event, 3, status);
    EXPECT_EQ(status, 0);
}

TEST_F(TimeSheetWindowOutput, ADeferredMessageShowsOnceTheHandlerHasEnded) {
    // The text holds a backslash and an n, not a line break; the box shows a real line break in
    // their place. No box may exist right after the call, as the message waits for the event loop.
    window->PostMessageText(3, "Uložení se nezdařilo\\n zkuste jiné jméno", "duplicita");
    EXPECT_TRUE(boxes.empty());
    ASSERT_TRUE(test::WaitUntil([&] { return !boxes.empty(); }));
    EXPECT_EQ(boxes, std::vector<std::string>{"3 Uložení se nezdařilo\n zkuste jiné jméno|duplicita"});
}

TEST_F(TimeSheetWindowOutput, ClosingAModifiedTemplateAsksAndYesClosesOnlyOnceTheSaveIsConfirmed) {
    // One answer for each question in turn, so the window may ask no more than twice in this test.
    std::vector<int> answers = {IDCANCEL, IDYES};
    int asked = 0;
    window->AskSave = [&](const std::string& text) {
        EXPECT_EQ(text, LangConst("MT_TSCHANGED"));
        return answers[size_t(asked++)];
    };
    window->Editors->Header.Description = "Zasedacky a saly";
    window->SetModified(true);
    EXPECT_EQ(window->Close(), caNone);  // Cancel
    EXPECT_TRUE(window->isVisible());
    // Yes only starts the save, so Close still refuses and the window stays. It closes by itself
    // once the save is confirmed, which is what the wait below is for.
    EXPECT_EQ(window->Close(), caNone);  // Yes: saving
    EXPECT_TRUE(window->isVisible());
    ASSERT_TRUE(test::WaitUntil([&] { return !window->isVisible(); })) << ::testing::PrintToString(boxes);
    // Two questions for two calls of Close: the closing after the save doesn't ask again.
    EXPECT_EQ(asked, 2);
    // The new description is looked for in the stored template, which proves the save and not only
    // the closing.
    EXPECT_EQ(Value("select count(*) as V from TEMPLATES where NAME = 'porady' and TEMPLATE containing 'Zasedacky a saly'"),
              "1");
}

TEST_F(TimeSheetWindowOutput, ClosingWithNoLeavesTheTemplateAsStored) {
    int asked = 0;
    window->AskSave = [&](const std::string&) {
        ++asked;
        return IDNO;
    };
    window->Editors->Header.Description = "Neulozeno";
    window->SetModified(true);
    // With No there is nothing to wait for: the window is hidden as soon as Close returns.
    EXPECT_NE(window->Close(), caNone);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(asked, 1);
    // The changed description must not have reached the database.
    EXPECT_EQ(Value("select count(*) as V from TEMPLATES where TEMPLATE containing 'Neulozeno'"), "0");
}

}  // namespace
}  // namespace kx
