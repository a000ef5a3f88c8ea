// In-program links clicked in real browser pages of the client, against the
// real KxSrv4: they run from the client's own pages on the link's
// connection, one per timer step, and never from a page reached over http.
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <regex>

#include "client/core/net/oms_request.h"
#include "client/ui/app_link_navigation.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/main/commands/command_executor.h"
#include "client/ui/browser/http_folder_server.h"
#include "common/ui/dialogs/message_dialog.h"
#include "client/ui/main/main_form_server.h"

namespace kx {
namespace {

// A window with a browser pane, attached to a connection.
class TLinkPageWindow : public TWaiting {
public:
    explicit TLinkPageWindow(QWidget* owner) : TWaiting(owner, "TLinkPageWindow") {
        auto* layout = new QVBoxLayout(this);
        Browser = new TKxWebBrowser(this);
        layout->addWidget(Browser);
        resize(640, 480);
    }
    TKxWebBrowser* Browser;
};

// The report window of the tests: it takes the showReport requests.
class TLinkReports : public TWaiting {
public:
    using TWaiting::TWaiting;
    // The suffix match also takes a name with a prefix, such as "system.showReport".
    bool AcceptsCommand(std::string_view name) const override { return name.ends_with("showReport"); }
};

// WEB is a placeholder that SetUp replaces at its first occurrence, so no earlier text here may
// contain it in capitals. The location in the report link uses ";" because a comma already
// separates the parameters.
constexpr char kPage[] = R"(<html><body>
<a id="object" href="app:showObject 3,4711">3,4711</a>
<a id="upper" href="APP:SHOWOBJECT 4711">4711</a>
<a id="report" href="app:showReport location=Reports;Week,user=ja">report</a>
<a id="web" href="WEB">web</a>
<form id="post" method="post" action="app:inlineReport location=Week"><input name="field" value="v 1"></form>
</body></html>)";

class AppLinksServer : public MainFormServer {
protected:
    void SetUp() override {
        MainFormServer::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // code below would go on with a half-built fixture.
        if (HasFatalFailure()) return;
        main = MakeMain(DatabaseXml("A", true));
        // The replaced service records the connection and key of each request and returns 0 as its
        // result, so the tests can check the target without opening an object window.
        main->Executor().Services.ShowObject = [this](TConnectionRec* c, const TRPL_KEY& key) {
            shown.push_back({c, key});
            return 0;
        };
        ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
        frame = main->Connections();
        // Several tests look for sent commands and refusals in the console text, so activity
        // output is switched on before any link is clicked.
        frame->acOMSActivity->setChecked(true);
        frame->acLogActivity->setChecked(true);
        window = new TLinkPageWindow(main.get());
        window->SetConnection(Db(*main, "A"));
        window->show();
        // The server publishes the same folder that OwnPage reads from disk. One links.htm can
        // therefore be opened as a local file or over http, and only the way it was reached
        // differs.
        web = std::make_unique<test::HttpFolderServer>(ClientFolders().ReportsFolder);
        ASSERT_NE(web->Port(), 0);
        std::string page = kPage;
        // The address contains the server's port, which is known only once the server runs.
        page.replace(page.find("WEB"), 3, web->Url("plain.htm"));
        test::WriteFile(ClientFolders().ReportsFolder + "links.htm", page);
        test::WriteFile(ClientFolders().ReportsFolder + "plain.htm", "<html><body>plain</body></html>");
    }
    void TearDown() override {
        web.reset();
        // Destroys the main window while shown still exists. Its ShowObject callback writes to
        // shown, which is declared later and would otherwise be destroyed first.
        main.reset();
    }

    bool Open(const QUrl& url) {
        window->Browser->setUrl(url);
        // The state alone could still belong to the page shown before, so the address has to match
        // as well.
        return WaitUntil([&] { return window->Browser->ReadyState() == 4 && window->Browser->url() == url; }, 20000);
    }
    QUrl OwnPage() const { return QUrl::fromLocalFile(QString::fromStdString(ClientFolders().ReportsFolder + "links.htm")); }
    // The text in how is appended to the element lookup, so Click("post", "requestSubmit()")
    // submits the form. The closing "true" becomes the script's value only if the call before it
    // did not throw, so an unknown id makes Click return false.
    bool Click(const std::string& id, const char* how = "click()") {
        QVariant done;
        return window->Browser->RunScript(
                   QString::fromStdString("document.getElementById('" + id + "')." + how + "; true"), done) &&
               done.toBool();
    }
    std::string Console() const { return frame->Console()->toPlainText().toStdString(); }
    // Console lines can arrive after the click has returned, so the text is polled until it
    // appears or the time runs out.
    bool ConsoleHas(const std::string& text) const {
        return WaitUntil([&] { return Console().find(text) != std::string::npos; }, 20000);
    }

    std::unique_ptr<TfrmMain> main;
    TfrmConnections* frame = nullptr;
    TLinkPageWindow* window = nullptr;
    std::unique_ptr<test::HttpFolderServer> web;
    struct TShown {
        TConnectionRec* Connection;
        TRPL_KEY Key;
    };
    std::vector<TShown> shown;
};

TEST_F(AppLinksServer, AppLinksOfTheReportsFolderShowObjectsOnTheLinksConnection) {
    ASSERT_TRUE(Open(OwnPage()));
    struct TCase {
        std::string Id;
        TRPL_KEY Key;
    } cases[] = {{"object", {3, 4711}}, {"upper", {0, 4711}}};
    // The "upper" link shows that the command name matches in any letter case and that a single
    // number is taken as the ID, with DbID left at 0: "4711" gives {0, 4711}.
    for (const TCase& c : cases) {
        // Without clearing, the wait below would end at once on the object recorded for the
        // previous link.
        shown.clear();
        ASSERT_TRUE(Click(c.Id)) << c.Id;
        ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }, 20000)) << c.Id;
        EXPECT_EQ(shown[0].Connection, Db(*main, "A")) << c.Id;
        EXPECT_EQ(shown[0].Key, c.Key) << c.Id;
    }
    // The page stays where it is; a web address loads.
    EXPECT_EQ(window->Browser->url(), OwnPage());
    ASSERT_TRUE(Click("web"));
    EXPECT_TRUE(WaitUntil([&] { return window->Browser->url() == QUrl(QString::fromStdString(web->Url("plain.htm"))); }));
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(AppLinksServer, AppLinksTwoLinksBeforeTheTimerRunOnlyTheSecond) {
    // Both links are handed over without processing events in between, so the timer cannot fire
    // until the second has taken the place of the first. Each call still sets cancel, which keeps
    // the browser from loading the link itself.
    for (const char* link : {"app:showObject 1,1", "app:showObject 2,2"}) {
        TNavigationRecord record;
        record.URL = link;
        record.PageURL = OwnPage().toString().toStdString();
        record.Browser = window->Browser;
        record.Owner = window;
        bool cancel = false;
        main->CrossRoadNavigate(record, cancel);
        EXPECT_TRUE(cancel);
    }
    ASSERT_TRUE(WaitUntil([&] { return !main->TimerWait.isActive(); }));
    // Gives a wrongly kept first link the chance to run too, so that the count of one below means
    // something.
    test::DrainEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].Key, (TRPL_KEY{2, 2}));
}

TEST_F(AppLinksServer, AppLinksALinkDuringAStartStepRunsAfterTheStep) {
    std::vector<size_t> shownAtStart;
    // Stores how many objects had been shown when the start step ran. A single 0 proves both that
    // it came before the link and that it was not repeated.
    main->Hooks.RunStartCommand = [&](const std::vector<std::string>&) {
        shownAtStart.push_back(shown.size());
        return true;
    };
    // With this tag the next timer run calls RunStartCommand. The timer is started before the link
    // arrives, so the link meets a step that is already waiting.
    main->TimerWaitTag = 7;
    main->TimerWait.start();
    TNavigationRecord record;
    record.URL = "app:showObject 5,5";
    record.PageURL = OwnPage().toString().toStdString();
    record.Browser = window->Browser;
    record.Owner = window;
    bool cancel = false;
    main->CrossRoadNavigate(record, cancel);
    ASSERT_TRUE(WaitUntil([&] { return !shown.empty(); }));
    EXPECT_EQ(shownAtStart, std::vector<size_t>{0}) << "the start step runs first, once";
    EXPECT_EQ(shown[0].Key, (TRPL_KEY{5, 5}));
}

TEST_F(AppLinksServer, AppLinksShowReportArrivesWithTmplLocationAndCommas) {
    TLinkReports* reports = nullptr;
    // The factory keeps the pointer to the window it makes, because the test has no other handle
    // on it. It stays null until the click causes the window to be created.
    main->FormClasses.Register("TLinkReports", [&](QWidget* owner, const std::string&) {
        return reports = new TLinkReports(owner, "TLinkReports");
    });
    // FormClasses knows how to create the window; this second registration tells which command
    // names the class takes, so a request can lead to opening it.
    RegisterCommandFormClass({"TLinkReports", [](std::string_view name) { return name.ends_with("showReport"); }});
    ASSERT_TRUE(Open(OwnPage()));
    ASSERT_TRUE(Click("report"));
    ASSERT_TRUE(WaitUntil([&] { return reports && reports->CommandRequest; }, 20000)) << ::testing::PrintToString(boxes);
    // The ";" of the link has become a comma inside the value, and location and user arrive under
    // their tmpl names.
    EXPECT_EQ(reports->CommandRequest->GetParam("tmplLocation"), "Reports,Week");
    EXPECT_EQ(reports->CommandRequest->GetParam("tmplUsername"), "ja");
}

TEST_F(AppLinksServer, AppLinksInlineReportPostGoesAsTheExCommandWithItsFormData) {
    ASSERT_TRUE(Open(OwnPage()));
    // Unlike submit(), requestSubmit() goes through the form's submit event, as a click on a
    // submit button would.
    ASSERT_TRUE(Click("post", "requestSubmit()"));
    // The form data, headers first, is the stream of the command's Ex form,
    // sent under the window's requester.
    const std::regex sent(":< " + window->RequesterId + " inlineReportEx \\d+ location=Week");
    EXPECT_TRUE(WaitUntil([&] { return std::regex_search(Console(), sent); }, 20000)) << Console();
    // The command must not also go out in its plain form, without the form data.
    EXPECT_EQ(Console().find(":< " + window->RequesterId + " inlineReport location"), std::string::npos) << Console();
}

TEST_F(AppLinksServer, AppLinksOfAPageServedOverHttpRunNothing) {
    const QUrl page(QString::fromStdString(web->Url("links.htm")));
    ASSERT_TRUE(Open(page));
    // Click succeeds even though the links are refused, since it only reports that the script ran
    // in the page.
    for (const char* id : {"object", "report"}) ASSERT_TRUE(Click(id)) << id;
    ASSERT_TRUE(Click("post", "requestSubmit()"));
    // The refusal is the signal that the clicks have reached the program. Checking for absent
    // effects before it would prove nothing, as they might merely be late.
    EXPECT_TRUE(ConsoleHas("Refused> app:showReport")) << Console();
    test::DrainEvents();
    EXPECT_FALSE(main->TimerWait.isActive());
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(Console().find("inlineReport location"), std::string::npos) << Console();
    EXPECT_EQ(window->Browser->url(), page);
}

TEST_F(AppLinksServer, AppLinksWithoutALoggedInDatabaseShowTheOfflinePage) {
    ASSERT_TRUE(Open(OwnPage()));
    frame->acCloseAllConnections->trigger();
    // The logout finishes later than the trigger, and a click made before it would still find a
    // logged-in database.
    ASSERT_TRUE(WaitUntil([&] { return Db(*main, "A")->LoginState != lsLoggedIn; }));
    ASSERT_TRUE(Click("object"));
    const std::string offline = "Pro zobrazení je nutné přihlásit se k databázi.";
    QVariant text;
    // The page is replaced in the background, so its text is polled. The script tests
    // document.body because it can be missing while a page loads, and text lives outside the
    // lambda so that a failure prints the last content seen.
    EXPECT_TRUE(WaitUntil([&] {
        return window->Browser->RunScript("document.body ? document.body.innerText : ''", text) &&
               text.toString().toStdString().find(offline) != std::string::npos;
    })) << text.toString().toStdString();
    EXPECT_TRUE(shown.empty());
}

TEST_F(AppLinksServer, AppLinksThatRunCodeAskFirstAndOldOnesAreErrors) {
    std::vector<std::string> ran;
    main->Executor().Services.ExecuteScriptMethod = [&](const std::string& script, const std::string& method,
                                                        const StringList&) { ran.push_back(script + "." + method); };
    struct TCase {
        int Answer;
        size_t Ran;
    } cases[] = {{IDNO, 0}, {IDYES, 1}};
    // ran is not cleared between the cases, so Ran is a running total: 0 after the refusal, 1
    // after the consent.
    for (const TCase& c : cases) {
        answer = c.Answer;
        boxes.clear();
        // Calls the navigation directly instead of clicking, and the question and the script call
        // are both checked right after it returns, without waiting.
        main->NavigateAppLink("app:OMSCommand_Execute script.Unit.Run", window->Browser);
        EXPECT_EQ(boxes.size(), 1u) << ::testing::PrintToString(boxes);
        EXPECT_EQ(ran.size(), c.Ran);
    }
    // This command ends as a row in the errors list, which is checked for existence first because
    // ErrorsList can return null.
    main->NavigateAppLink("app:loadDesktop old", window->Browser);
    ASSERT_NE(main->ErrorsList(), nullptr);
    ASSERT_EQ(main->ErrorsList()->Rows().Count(), 1u);
    EXPECT_NE(main->ErrorsList()->Rows().Row(0).MessageLines.find("Deprecated function."), std::string::npos);
}

}  // namespace
}  // namespace kx
