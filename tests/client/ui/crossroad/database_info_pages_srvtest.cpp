// The crossroad's database information pages against the real KxSrv4: the
// page and the list of pages of the database's home-page reports, the page
// unpacked into the user's reports folder, and the user's default page.
#include <gtest/gtest.h>

#include "client/core/client_test_helpers.h"
#include "client/ui/crossroad/database_info_pages.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "support/folder_roots.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Checks the commands the information pages send, the pages and file they build from the answers,
// and the row stored for the default page, on both schema generations. The fixture uploads one
// home-page report, logs a connection in over loopback and then wraps its send callback, so that
// commands are noted in sent on their way to the server. Answers arrive later than the calls, so
// tests wait until the finished counter, raised by OnFinished, has moved.
const char* const kInfoPassword = "info-pw";
const std::string kHomeReport =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Domov\" special=\"HOME_CZ\" langid=\"CZ\">"
    "<MAIN kind=\"html\"><![CDATA[<b>Welcome</b>]]></MAIN></REPORT>";

class CrossRoadInfoPages : public test::SchemaDefsSession {
protected:
    CrossRoadInfoPages() : manager(&ui) {}

    void PrepareDatabase() override { test::ListServerDatabase(server, "info", database, kInfoPassword, "SYSDBA"); }

    void SetUp() override {
        test::QtApp();
        InitClientFolders();
        SchemaDefsSession::SetUp();
        // A fatal failure in the base SetUp only leaves that function, so it has to be looked for
        // here before the server is used.
        if (HasFatalFailure()) return;
        // On 4.x this gives "location=Domov,SOL_ID=1", on 3.x "location=Domov". The server echoes
        // the parameters, so the same string serves the request and the expected answer.
        const std::string at = "location=Domov" + std::string(v4 ? ",SOL_ID=1" : "");
        ASSERT_EQ(AskWithData("9", "uploadTemplate", kHomeReport, at), "9 templateUploaded " + at);
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "info", kInfoPassword)) << ui.AllConsole();
        // The callback is copied first because the assignment below replaces it, and the wrapper
        // still has to call it. Wrapping after the login keeps the login's own commands out of
        // sent.
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            return send(c, command, params, id);
        };
        pages.SetConnection(&rec);
        pages.SolId = "1";
        pages.OnFinished = [this](TBaseDataCMM&) { ++finished; };
    }

    test::TestFolderRoots roots;
    // Members are built in this order and destroyed in reverse, so ui has to stand before the
    // manager that is given its address.
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TDatabaseInfoPages pages;
    std::vector<std::string> sent;
    int finished = 0;
};

TEST_P(CrossRoadInfoPages, CrossRoadInfoPageAndListComeFromTheServer) {
    pages.RequestPage("Domov");
    pages.RequestPageList();
    ASSERT_TRUE(WaitUntil([&] { return finished > 0; })) << ui.AllConsole();
    const std::string sol = v4 ? "SOL_ID=1," : "";
    // SOL_ID goes with the page request on 4.x only, but with the list request on both
    // generations. The location is quoted as a whole pair, name included.
    EXPECT_EQ(sent, (std::vector<std::string>{"getHomePage " + sol + "langid=" + LanguageManager().GetLangID() +
                                                  ",\"location=Domov\"",
                                              "getHomePageTemplates SOL_ID=1,langid=" +
                                                  LanguageManager().GetLangID() + ",main=0,full=0"}));
    EXPECT_TRUE(pages.Loaded);
    ASSERT_EQ(pages.Pages.size(), 1u);
    const TCrossRoadTopic* page = pages.GetCurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Name, "Domov");
    EXPECT_EQ(ParamValue(page->Params, "location"), "Domov");
    EXPECT_EQ(page->DisplayText, ClientFolders().ReportsFolder + "Domov.htm");
    EXPECT_EQ(test::ReadFile(page->DisplayText), "<b>Welcome</b>");
}

// A location the database holds no page for: the server says "none" and the
// pages tell so, so that the program's own home page can take its place.
TEST_P(CrossRoadInfoPages, CrossRoadInfoPageThatTheDatabaseLacksIsToldAsNoHomePage) {
    int none = 0;
    pages.OnNoHomePage = [&] { ++none; };
    // The stored page goes first: a count of 1 then shows that only the missing location raised
    // OnNoHomePage, and the single entry in Pages that it added none.
    for (const char* location : {"Domov", "Chybí"}) {
        SCOPED_TRACE(location);
        // The counter is never reset, so each round waits for a finish beyond those already
        // counted.
        const int before = finished;
        pages.RequestPage(location);
        ASSERT_TRUE(WaitUntil([&] { return finished > before; })) << ui.AllConsole();
    }
    EXPECT_EQ(none, 1);
    ASSERT_EQ(pages.Pages.size(), 1u);
    EXPECT_EQ(pages.Pages[0]->Name, "Domov");
}

TEST_P(CrossRoadInfoPages, CrossRoadDefaultInfoPageIsStoredOn4x) {
    pages.SetDefaultInfoPage("Domov");
    // On 3.x nothing is sent, so there is no answer to wait for.
    if (!v4) {
        EXPECT_TRUE(sent.empty());
        return;
    }
    ASSERT_EQ(sent, (std::vector<std::string>{
                        "setConfValue SOL_ID=1,cfg=user_sol,\"section=INFOPAGE\",\"name=LOCATION\",\"value=Domov\""}));
    ASSERT_TRUE(WaitUntil([&] { return finished > 0; })) << ui.AllConsole();
    EXPECT_EQ(IsqlValue("select DATA from CONF_USERSOL where SECTION='INFOPAGE' and NAME='LOCATION'"), "Domov");
}

INSTANTIATE_TEST_SUITE_P(Gen, CrossRoadInfoPages, ::testing::Values(SchemaGeneration::V3, SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
