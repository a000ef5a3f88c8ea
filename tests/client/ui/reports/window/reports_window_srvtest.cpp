// The reports window against the real KxSrv4 on a schemer database: a
// stored report runs into the reports folder and is shown, a missing one
// fails on the error panel and in the errors list, and refusing the query
// parameters breaks the query on the server.
#include <gtest/gtest.h>

#include <QPlainTextEdit>

#include <filesystem>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/reports/window/reports_window.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/files/file_utils.h"
#include "common/templates/reports/query_param.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// WHO has the default value Anna, so accepting the parameter form unchanged must turn $WHO in the
// page into Anna.
const char* const kCardReport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Karta\" for=\"GENERAL\"><MAIN kind=\"html\"><![CDATA["
    "<html><head><title>Karta</title></head><body><p>$WHO</p></body></html>]]></MAIN>"
    "<PARAMETER name=\"WHO\" kind=\"string\" value=\"Anna\"/></REPORT>";

// CITY has no default value, so running the query has to ask for it.
const char* const kCityQuery =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERY name=\"Mesta\"><PARAMETER name=\"CITY\" kind=\"string\"/>"
    "<SQL name=\"ITEMS\"><![CDATA[select NAME from SOLUTIONS where NAME = :CITY]]></SQL></QUERY>";

// Refers to its query by location, so the query must be stored under exactly the name CityQ.
const char* const kCityReport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Mesta\" for=\"GENERAL\"><MAIN kind=\"html\"><![CDATA["
    "<html><body>x</body></html>]]></MAIN><QUERY location=\"CityQ\" user=\"\"/></REPORT>";

// Starts a server of its own over a fresh database, logs in and connects a reports window to it.
// Texts the window would show are collected in messages and errorLines, and a failed wait prints
// the server's log.
class ReportsWindowOnServer : public ::testing::Test {
protected:
    // The manager takes the address of ui, which is declared before it and is therefore built
    // first and destroyed last.
    ReportsWindowOnServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // Committed so that the server's own connection sees the row; solution 1 is made active
        // further down.
        checks->Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\ncommit;\n");
        // Listed before the server starts, since the login below asks for the database by the name
        // DEMO.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        // Sets a pointer that is shared beyond this fixture, so TearDown has to clear it before
        // the list is destroyed.
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        session->Solutions->ForceActiveSolution(1);
        window = std::make_unique<TfrmReportsUI>();
        window->ReportsFolder = reports.path().string();
        window->ShowInformation = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        window->ShowWarning = [this](const std::string& text, const std::string&) { messages.push_back(text); };
        window->AddErrorLine = [this](const std::string& text) { errorLines.push_back(text); };
        window->resize(800, 600);
        window->show();
        // Connected last, when the handlers are in place, so that a message raised while
        // connecting is collected too.
        window->SetConnection(&rec);
        // The tree loads its headers from the server after the connection is set; a test may store
        // or run templates only once they are there.
        ASSERT_TRUE(WaitUntil([&] { return window->TemplateTree->HeadersLoaded; })) << server.ReadLog();
    }
    void TearDown() override {
        // The window goes first, while the list of open databases it may still use is set.
        window.reset();
        SetOpenDatabases(nullptr);
    }
    // Uploads a template and returns when the server has confirmed it. Waits for an idle tree
    // before and after, so that calls can follow each other directly. A failed ASSERT leaves only
    // this helper, and the test itself runs on.
    void Store(const std::string& location, const std::string& doc) {
        ASSERT_TRUE(WaitUntil([&] { return !window->TemplateTree->Busy(); }));
        TTemplateStorage storage;
        storage.Location = location;
        storage.Key.DbID = 1;
        // Written by the upload's handler through references, so both must live until it has been
        // called.
        bool done = false, ok = false;
        ASSERT_TRUE(window->TemplateTree->UploadTemplate(
            storage, doc, [&](TfrmTemplTree&, const TTemplateStorage&, const std::string&, bool success) {
                done = true;
                ok = success;
            }));
        ASSERT_TRUE(WaitUntil([&] { return done; })) << server.ReadLog();
        ASSERT_TRUE(ok) << server.ReadLog();
        // The handler refers to locals of this call, so it is taken off before they go out of
        // scope.
        window->TemplateTree->OnTemplateUploaded = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return !window->TemplateTree->Busy(); }));
    }
    // Only starts the report; the outcome arrives later, so each test waits for its own sign of
    // it.
    void Run(const std::string& location) {
        TTemplateStorage storage;
        storage.Location = location;
        window->ShowTemplate(storage, {}, {});
    }
    bool EngineIdle() { return !window->EngineRunning(); }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    test::TempDir reports;
    std::unique_ptr<TfrmReportsUI> window;
    std::vector<std::string> messages, errorLines;
};

TEST_F(ReportsWindowOnServer, AStoredReportRunsIntoTheReportsFolderAndShows) {
    Store("Card", kCardReport);
    // The report's own parameter is asked in its form; OK takes its value.
    test::ClickOnModal("sbNext");
    Run("Card");
    const fs::path htm = reports.path() / "Card.htm";
    // The file is named after the template's location, so Card becomes Card.htm. Its address in
    // the browser shows that the run has come to an end and the page was opened.
    ASSERT_TRUE(WaitUntil([&] { return window->WebBrowser->url().toLocalFile().toStdString() == htm.string(); }))
        << server.ReadLog() << ui.AllConsole() << window->wbProgress->toPlainText().toStdString();
    std::string html;
    ASSERT_TRUE(LoadFileToString(html, htm.string()));
    // Looks at the file on disk, so the value must have been filled in by the report run and not
    // by the browser.
    EXPECT_NE(html.find("<p>Anna</p>"), std::string::npos) << html;
    EXPECT_TRUE(window->pWebBrowser->isVisible());
    EXPECT_EQ(window->windowTitle().toStdString().find(" offline"), std::string::npos);
    EXPECT_TRUE(errorLines.empty());
}

TEST_F(ReportsWindowOnServer, AMissingReportFailsOnTheErrorPanelAndInTheErrorsList) {
    Run("Missing");
    // Waits for the engine to stop as well as for the error line, so that the panel is checked in
    // its final state.
    ASSERT_TRUE(WaitUntil([&] { return !errorLines.empty() && EngineIdle(); })) << server.ReadLog();
    EXPECT_EQ(errorLines[0], "Template not found.");
    EXPECT_TRUE(window->pErrTop->isVisible());
    // The same text must reach both places: the list through AddErrorLine and the panel's own text
    // box.
    EXPECT_NE(window->wbProgress->toPlainText().toStdString().find("Template not found."), std::string::npos);
}

TEST_F(ReportsWindowOnServer, RefusingTheQueryParametersBreaksTheQuery) {
    Store("CityQ", kCityQuery);
    Store("Cities", kCityReport);
    int asked = 0;
    // Takes the place of the parameter form, and returning false stands for the user refusing it.
    // EXPECT is used inside because the function has to return a value.
    window->AskQueryParams = [&](TReportEngine&, TQueryParamList& params, const StringList&) {
        ++asked;
        EXPECT_EQ(params.size(), 1u);
        return false;
    };
    Run("Cities");
    // Needs both signs: the form was asked for exactly once, and the break of the query shows up
    // in the client's console.
    ASSERT_TRUE(WaitUntil([&] { return asked == 1 && ui.AllConsole().find("cxQueryBreak") != std::string::npos; }))
        << server.ReadLog() << ui.AllConsole();
    // The panel's text may change after the break is logged, so it is waited for. It is compared
    // as a whole, so no other error text may stand beside the message that the run was
    // interrupted.
    ASSERT_TRUE(WaitUntil([&] {
        return window->wbProgress->toPlainText().toStdString() == "Zpracování sestavy bylo přerušeno.";
    }));
    EXPECT_TRUE(window->pErrTop->isVisible());
}

}  // namespace
}  // namespace kx
