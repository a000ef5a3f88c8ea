// The reports window with the real web engine offscreen: zoom steps, the
// offline mark of the caption, XML reports turned into HTML, in-program
// links handed to the main window, failed queries whose detail file lies
// outside the reports folder, and the command rules.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProcess>
#include <QTcpServer>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineHistory>

#include <filesystem>
#include <fstream>

#include "client/core/net/oms_request.h"
#include "client/core/net/prc_response.h"
#include "client/ui/app_link_navigation.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/reports/window/reports_support.h"
#include "client/ui/reports/window/reports_window.h"
#include "common/files/file_utils.h"
#include "common/ui/model/property_paths.h"
#include "common/text/text_case.h"
#include "common/templates/reports/report_engine.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// next line can already read it. Binary mode keeps the bytes exactly as given, which the
// comparison of the generated HTML relies on.
void WriteWindowFile(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// Gives each test its own reports folder and a shown window whose messages go into lists. The
// folder is declared before the window, so it is destroyed after it, and the window never outlives
// the files it displays.
class ReportsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<TfrmReportsUI>();
        window->ReportsFolder = dir.path().string();
        // Messages are collected instead of shown, since a modal box would wait for a click that
        // never comes offscreen.
        window->ShowInformation = [this](const std::string& text, const std::string&) { infos.push_back(text); };
        window->ShowWarning = [this](const std::string& text, const std::string& detail) {
            // Text and detail are joined with a bar, so one comparison checks both: text "T" with
            // detail "D" is kept as "T|D".
            warnings.push_back(text + "|" + detail);
        };
        window->resize(800, 600);
        // Qt reports a child as visible only when its parents are shown too, so the isVisible
        // checks of the tests need the window itself on the screen.
        window->show();
    }
    // Waits until the browser stands on the file and has finished loading it. Both conditions are
    // needed: the ready state alone may still belong to the page shown before, and the address
    // alone may change before the content is there.
    bool Shows(const fs::path& file) {
        return WaitUntil([&] {
            return window->WebBrowser->url().toLocalFile().toStdString() == file.string() &&
                   window->WebBrowser->ReadyState() == 4;
        });
    }
    test::TempDir dir;
    std::unique_ptr<TfrmReportsUI> window;
    std::vector<std::string> infos, warnings;
};

TEST_F(ReportsWindowTest, TwoPressesOfThePlusButtonFromAHundredGiveAHundredForty) {
    EXPECT_EQ(window->Zoom, 100);
    // One press is a step of 20 points, not a factor: 100 + 20 + 20 = 140, and the minus button
    // then takes 20 off again, leaving 120.
    window->tbZoomPageInc->click();
    window->tbZoomPageInc->click();
    EXPECT_EQ(window->Zoom, 140);
    window->tbZoomPageDec->click();
    EXPECT_EQ(window->Zoom, 120);
}

TEST_F(ReportsWindowTest, ALocalRunMarksTheCaptionOfflineOnceAndAnOnlineRunRemovesIt) {
    TReportEngine engine;
    // Without a document address there is nothing to open, so the test looks at the caption alone.
    engine.DocumentURL.clear();
    window->setWindowTitle("Prodej");
    window->ReportFinished(engine);
    // The second identical run must find the mark already there; a plain append would give "Prodej
    // offline offline".
    window->ReportFinished(engine);
    EXPECT_EQ(window->windowTitle().toStdString(), "Prodej offline");
    engine.Online = true;
    window->ReportFinished(engine);
    EXPECT_EQ(window->windowTitle().toStdString(), "Prodej");
}

TEST_F(ReportsWindowTest, AnXmlReportWithItsStyleSheetLeavesOnlyTheHtmlOfXsltproc) {
    // The two files share only their base name, and the XML has no stylesheet instruction, so the
    // window has to pair them by name. The HTML takes the same base name.
    const fs::path xml = dir.path() / "Prodej.xml", xsl = dir.path() / "Prodej.xsl";
    WriteWindowFile(xml, "<?xml version=\"1.0\"?><ROWS><R><NAME>Anna</NAME></R><R><NAME>Bob</NAME></R></ROWS>");
    WriteWindowFile(xsl,
              "<?xml version=\"1.0\"?><xsl:stylesheet version=\"1.0\" "
              "xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\"><xsl:output method=\"html\"/>"
              "<xsl:template match=\"/\"><html><head><title>Prodej</title></head><body>"
              "<xsl:for-each select=\"//NAME\"><p><xsl:value-of select=\".\"/></p></xsl:for-each>"
              "</body></html></xsl:template></xsl:stylesheet>");
    // The expected HTML comes from running the xsltproc tool here on the same pair, before the
    // window removes both files. The test therefore needs the tool on the search path; if it
    // cannot be started, the wait returns false and the test stops.
    QProcess xsltproc;
    xsltproc.start("xsltproc", {QString::fromStdString(xsl.string()), QString::fromStdString(xml.string())});
    ASSERT_TRUE(xsltproc.waitForFinished());
    const std::string expected = xsltproc.readAllStandardOutput().toStdString();

    TReportEngine engine;
    engine.Online = true;
    engine.DocumentURL = xml.string();
    window->ReportFinished(engine);
    std::vector<std::string> left;
    // The folder is listed right after the call with no waiting, so the conversion and the removal
    // of both sources have to be complete when ReportFinished returns. The order of a directory
    // iterator is unspecified, which does not matter with one file expected.
    for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, (std::vector<std::string>{"Prodej.htm"}));
    std::string html;
    ASSERT_TRUE(LoadFileToString(html, (dir.path() / "Prodej.htm").string()));
    EXPECT_EQ(html, expected);
    EXPECT_TRUE(Shows(dir.path() / "Prodej.htm"));
    EXPECT_TRUE(warnings.empty());
}

TEST_F(ReportsWindowTest, InProgramLinksInCapitalsGoToTheMainWindow) {
    std::vector<std::string> links;
    // Addresses of files pass untouched, otherwise the test page could not load. Everything else
    // is noted and cancelled, so the browser itself does not try to follow a scheme it cannot
    // open.
    SetBrowserNavigateHandler([&](TNavigationRecord& record, bool& cancel) {
        if (record.URL.rfind("file:", 0) == 0) return;
        links.push_back(record.URL);
        cancel = true;
    });
    const fs::path page = dir.path() / "links.htm";
    WriteWindowFile(page, "<html><body><a id=\"a\" href=\"APP:showObject?id=1\">a</a></body></html>");
    window->OpenReportsDocument(page.string());
    ASSERT_TRUE(Shows(page));
    QVariant ignored;
    // The click is made by a script, and the navigation it starts reaches the handler later
    // through the event loop, hence the wait on the list rather than a direct check.
    window->WebBrowser->RunScript("document.getElementById('a').click();", ignored);
    ASSERT_TRUE(WaitUntil([&] { return !links.empty(); }));
    // The handler is set through a free function, not on the window, and it refers to the local
    // list, so it is taken off before that list goes out of scope.
    SetBrowserNavigateHandler(nullptr);
    // The scheme may arrive in either case, since browsers normalise it to lower case, so the
    // prefix is compared after lowering. The tail of the address is printed on failure.
    EXPECT_EQ(AsciiLowerCase(links[0]).rfind("app:", 0), 0u) << links[0];
    // A cancelled navigation leaves the page that held the link in place.
    EXPECT_EQ(window->WebBrowser->url().toLocalFile().toStdString(), page.string());
}

// A faulty query's detail comes from the file the failure names, and only
// from one inside the reports folder.
TEST_F(ReportsWindowTest, AFailedQueryShowsTheExceptionsOfItsReportFileOnly) {
    const std::string text = "Chybný SQL dotaz v souboru q.xml";
    const std::string body = "<R><_EXCEPTION>bad column</_EXCEPTION></R>";
    const fs::path inside = dir.path() / "q.xml";
    WriteWindowFile(inside, body);
    test::TempDir elsewhere;
    const fs::path outside = elsewhere.path() / "q.xml";
    // The file outside has the same name and content as the one inside, so only its place can make
    // the difference. If it were read, a warning with the same detail would appear.
    WriteWindowFile(outside, body);
    TReportEngine engine;
    window->ReportFailed(engine, text, outside.string());
    EXPECT_TRUE(warnings.empty());
    // This path begins with the reports folder as text but climbs out of it through "..", so a
    // check of the prefix alone would let it pass. The path has to be resolved before it is
    // compared.
    window->ReportFailed(engine, text, (dir.path() / ".." / elsewhere.path().filename() / "q.xml").string());
    EXPECT_TRUE(warnings.empty());
    window->ReportFailed(engine, text, inside.string());
    ASSERT_EQ(warnings.size(), 1u);
    // The detail is the content of the _EXCEPTION element without its tags, closed by a line feed
    // and then a carriage return, in that order.
    EXPECT_EQ(warnings[0], text + "|bad column\n\r");
    EXPECT_TRUE(window->pWbProgress->isVisible());
    EXPECT_TRUE(window->pErrTop->isVisible());
}

TEST_F(ReportsWindowTest, ACommandFailOfTheWindowShowsTheErrorPanelAndAnErrorsLine) {
    std::vector<std::string> lines;
    // The callback stands in for the owner of the errors list. It refers to a local vector, so no
    // command may be processed after this test's scope ends.
    window->AddErrorLine = [&](const std::string& text) { lines.push_back(text); };
    TPrcResponse reply;
    reply.Event = "commandFail";
    // The message has two lines on purpose: it must reach the errors list as one entry and the
    // text box whole, without being cut or split at the line break.
    reply.Params = "Template not found.\nsecond";
    window->ProcessCommand(reply);
    EXPECT_EQ(lines, (std::vector<std::string>{"Template not found.\nsecond"}));
    EXPECT_TRUE(window->pErrTop->isVisible());
    // The error panel takes the place of the progress panel, so the two are checked together.
    EXPECT_FALSE(window->pProgress->isVisible());
    EXPECT_EQ(window->wbProgress->toPlainText().toStdString(), "Template not found.\nsecond");
}

TEST_F(ReportsWindowTest, CommandsAndReuse) {
    EXPECT_TRUE(window->AcceptsCommand("system.showReport"));
    EXPECT_TRUE(window->AcceptsCommand("system.showReports"));
    EXPECT_FALSE(window->AcceptsCommand("system.show"));
    // A request built from the bare name must end up with a name the window accepts, so callers
    // may leave out the prefix.
    EXPECT_TRUE(window->AcceptsCommand(TOMS_Request("showReports").GetName()));  // the main menu's request
    // The lookup by request works on registered classes, so the registration has to come before
    // it.
    RegisterReportsCommandClass();
    const TCommandFormClass* opens = FindCommandFormClass(TOMS_Request("system.showReport"));
    ASSERT_NE(opens, nullptr);
    EXPECT_EQ(opens->ClassName, "TfrmReportsUI");
    // Builds a request from comma text of name=value pairs, so each case below differs only in its
    // parameters.
    const auto request = [](const std::string& params) {
        TOMS_Request r("system.showReport");
        r.SetParamsText(params);
        return r;
    };
    // With the templates shown: reused unless simple or new is asked.
    EXPECT_TRUE(window->CanReuseForCommand(request("tmplLocation=A")));
    // The location is the same as in the reusable case above; the single added parameter turns the
    // answer round.
    EXPECT_FALSE(window->CanReuseForCommand(request("tmplLocation=A,show=simple")));
    EXPECT_FALSE(window->CanReuseForCommand(request("tmplLocation=A,opennew=1")));
    // A simple window of its own request: only the same location, simple again.
    window->CommandRequest = std::make_unique<TOMS_Request>(request("tmplLocation=A,show=simple,URL=about:blank"));
    // The request is only stored above; applying it is what turns the window into a simple one,
    // and the hidden templates action shows that this has happened.
    window->ApplyCommand();
    EXPECT_FALSE(window->acTemplates->isVisible());
    // The location is compared without regard to case, so "a" matches the window's "A".
    EXPECT_TRUE(window->CanReuseForCommand(request("tmplLocation=a,show=simple")));
    EXPECT_FALSE(window->CanReuseForCommand(request("tmplLocation=B,show=simple")));
    // The same location is not enough here: without show=simple the request asks for the full
    // window, which a simple one cannot stand in for.
    EXPECT_FALSE(window->CanReuseForCommand(request("tmplLocation=A")));
    EXPECT_NE(window->GetWindowHint().find("A (požadováno)"), std::string::npos) << window->GetWindowHint();
}

TEST_F(ReportsWindowTest, TheDesktopKeepsTheLeftSideTheTransformAndTheZoom) {
    StringList paths;
    bool visible = false;
    // Starts as false, so the check below proves that the call itself has set it.
    window->GetDesktopProperties(paths, visible);
    EXPECT_TRUE(visible);
    std::string value;
    // The argument is a step added to the present zoom, not a new value: 100 + 20 = 120. The
    // property read next must give the changed number as text.
    window->ChangeZoom(20);
    GetPropertyByPathEx(window.get(), "Zoom", value);
    EXPECT_EQ(value, "120");
    // Each path the window offers for saving has to be readable through the property system. A
    // renamed control or property would show up here by its path.
    for (const std::string& path : paths) EXPECT_NO_THROW(GetPropertyByPathEx(window.get(), path, value)) << path;
    SetPropertyByPathStr(window.get(), "acTemplates.Checked", "False");
    // Sets the checked state as a stored desktop would and then reports the property as loaded;
    // after that the left side must follow the action.
    window->DesktopPropertyLoaded("acTemplates.Checked");
    EXPECT_FALSE(window->pcContents->isVisible());
    SetPropertyByPathStr(window.get(), "Zoom", "80");
    EXPECT_EQ(window->Zoom, 80);
}

TEST_F(ReportsWindowTest, TheDocumentsPageListsReportsByTitle) {
    // The files are written out of title order and with the tag in both cases, so the expected
    // list can come only from sorting by title and from a search that ignores the case of the tag.
    WriteWindowFile(dir.path() / "b.htm", "<html><head><TITLE>Zeta</TITLE></head></html>");
    WriteWindowFile(dir.path() / "a.htm", "<html><head><title>Alfa</title></head></html>");
    // An XML report has no title of its own. It is listed under the title of the style sheet it
    // names, with &amp; decoded to "&", while the style sheet gets no line of its own.
    WriteWindowFile(dir.path() / "styled.xml", "<?xml version=\"1.0\"?><?xml-stylesheet href=\"styled.xsl\" "
                                             "type=\"text/xsl\"?><ROWS/>");
    WriteWindowFile(dir.path() / "styled.xsl", "<xsl:stylesheet><title>Mezi &amp; tím</title></xsl:stylesheet>");
    WriteWindowFile(dir.path() / "plain.pdf", "%PDF");
    WriteWindowFile(dir.path() / "skip.txt", "x");
    // Switching to the page is what fills the list, so the files have to exist before this line.
    // The nodes are read at once, so the filling may not be deferred.
    window->pcContents->setCurrentWidget(window->tsDocuments);
    std::vector<std::string> titles;
    for (const auto& node : window->vtDocuments->RootNode()->Children) titles.push_back(node->Texts.at(0));
    // The sort ignores case: by byte values "plain.pdf" would follow "Zeta", because lower-case
    // letters come after capitals. A file without a title goes by its file name, and the .txt file
    // is left out.
    EXPECT_EQ(titles, (std::vector<std::string>{"Alfa", "Mezi & tím", "plain.pdf", "Zeta"}));
}

// Offline, the browsers reach nothing but files and the program's own pages.
TEST_F(ReportsWindowTest, OfflineBlocksPagesOfTheNetwork) {
    QTcpServer web;
    // No port is given, so the system picks a free one, and the address below is built from
    // serverPort. Parallel runs therefore do not collide.
    ASSERT_TRUE(web.listen(QHostAddress::LocalHost));
    int connections = 0;
    QObject::connect(&web, &QTcpServer::newConnection, [&] {
        // Only the arrival of a connection is counted; each is closed without an answer, so no
        // page ever loads from this server.
        ++connections;
        while (QTcpSocket* s = web.nextPendingConnection()) s->close();
    });
    const std::string url = "http://127.0.0.1:" + std::to_string(web.serverPort()) + "/r.htm";
    window->acOffline->setChecked(true);
    EXPECT_TRUE(IsGlobalOffline());
    window->WebBrowser->NavigateTo(url);
    // A blocked navigation also has to end in the complete state. Waiting for it makes the zero
    // below mean that nothing came, not that it was checked too early.
    ASSERT_TRUE(WaitUntil([&] { return window->WebBrowser->ReadyState() == 4; }));
    EXPECT_EQ(connections, 0);
    const fs::path page = dir.path() / "local.htm";
    WriteWindowFile(page, "<html><body>here</body></html>");
    window->OpenReportsDocument(page.string());
    EXPECT_TRUE(Shows(page));
    // Going online again serves two ends: the same address must now reach the server, which proves
    // that the zero above was due to the offline mode, and the global state does not leak into
    // later tests.
    window->acOffline->setChecked(false);
    window->WebBrowser->NavigateTo(url);
    EXPECT_TRUE(WaitUntil([&] { return connections > 0; }));
}

}  // namespace
}  // namespace kx
