// The home page window on the real engine offscreen, without a server: the
// local home page template, printing its page into a PDF, the zoom and the
// commands the window accepts.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPrinter>
#include <QStackedWidget>

#include <filesystem>
#include <set>

#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/preview/home_page_window.h"
#include "client/ui/preview/web_page_actions.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "preview_fixture.h"
#include "support/qt/qt_wait.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Each test gets its own folder roots and a shown window with no connection. SetUp's order
// matters: the template's file name takes the current language's identifier and its folder comes
// from ClientFolders(), so the language and the folders are set before WriteLocalHomeTemplate
// runs, and the window is made last. The window is declared after roots and is therefore destroyed
// first, while the folders still stand.
class HomePageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseCzechTexts();
        InitClientFolders();
        test::WriteLocalHomeTemplate("Mistni");
        window = std::make_unique<TfrmHomePage>();
        window->show();
    }
    // The title alone is not enough, since a page can announce it while the window is still busy.
    // Tests that go on to read files, print or count loads need both conditions.
    bool Shows(const QString& title) {
        return WaitUntil([&] { return window->WebBrowser->title() == title && !window->IsBusy(); });
    }

    test::TestFolderRoots roots;
    std::unique_ptr<TfrmHomePage> window;
};

TEST_F(HomePageWindow, WithoutAConnectionTheLocalTemplateRuns) {
    window->RequestHomePage();
    ASSERT_TRUE(Shows("Mistni"));
    EXPECT_EQ(window->PageState, kHomePageShown);
    EXPECT_FALSE(window->ShownFile.empty());
    EXPECT_EQ(window->WebBrowser->url().toLocalFile().toStdString(), window->ShownFile);
    // ReportsFolder ends with a separator, so its parent_path() is the folder itself: the shown
    // file lies directly in the reports folder, not in a subfolder.
    EXPECT_EQ(fs::path(window->ShownFile).parent_path(), fs::path(ClientFolders().ReportsFolder).parent_path());
    EXPECT_TRUE(window->HomePageName.empty());
    EXPECT_FALSE(window->acEditHomePage->isEnabled());
    EXPECT_FALSE(window->acOpenNewWindow->isEnabled());
}

// The program's own local home page names the Zobrazit entries of the
// user's menu only: a user of level 0 has no Objekty, Třídy or Správa
// zabezpečení and is not sent to them.
TEST_F(HomePageWindow, TheProgramsHomePageNamesOnlyTheEntriesOfTheUsersMenu) {
    // Replaces the "Mistni" template that SetUp wrote with the one from the source tree. The name
    // is the same on both sides, so the language chosen in SetUp decides which source file is
    // taken.
    fs::copy_file(fs::path(KX_SOURCE_DIR) / "data/Templates" / fs::path(test::LocalHomeTemplateFile()).filename(),
                  test::LocalHomeTemplateFile(), fs::copy_options::overwrite_existing);
    const std::set<std::string> levelZeroLacks = {"acObjects", "acClasses", "acSecurity"};
    struct TCase {
        bool LevelZero;
        std::vector<std::string> Named, NotNamed;
    };
    const TCase cases[] = {
        {true, {"Zobrazit → Hledat", "Zobrazit → Časový plán", "Zobrazit → Filtry", "Zobrazit → Výběry", "Zobrazit → Koš"},
         {"Zobrazit → Objekty", "Zobrazit → Třídy", "Zobrazit → Správa zabezpečení"}},
        {false, {"Zobrazit → Objekty", "Zobrazit → Třídy", "Zobrazit → Správa zabezpečení", "Zobrazit → Hledat"}, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.LevelZero ? "level 0" : "administrator");
        // For level 0, acObjects gives !true || !1, which is false, so the entry is not offered;
        // acFilters is not in the set and gives true. For the administrator the first half is
        // already true for every action. The lambda refers to c, so it is set anew for each row.
        window->MenuOffers = [&](const std::string& action) { return !c.LevelZero || !levelZeroLacks.count(action); };
        // If the second run set no new file, the name would stay empty, page would be empty too
        // and the Named checks would fail, instead of the first run's file being read again.
        window->ShownFile.clear();
        window->RequestHomePage();
        ASSERT_TRUE(Shows("Domovská stránka"));
        const std::string page = test::ReadTextFile(window->ShownFile);
        for (const std::string& text : c.Named) EXPECT_NE(page.find(text), std::string::npos) << text;
        for (const std::string& text : c.NotNamed) EXPECT_EQ(page.find(text), std::string::npos) << text;
    }
}

TEST_F(HomePageWindow, AMissingLocalTemplateShowsTheRunError) {
    // Undoes what SetUp wrote. The checks follow the request without any waiting, so the window
    // has to report this error before RequestHomePage returns.
    fs::remove(test::LocalHomeTemplateFile());
    window->RequestHomePage();
    EXPECT_EQ(window->pages_->currentWidget(), window->pWbProgress);
    // isVisibleTo asks whether the panel would show if the window did, so the answer does not
    // depend on the window's own visibility.
    EXPECT_TRUE(window->pErrTop->isVisibleTo(window.get()));
    EXPECT_NE(window->wbProgress->toPlainText().toStdString().find("Chyba"), std::string::npos);
}

TEST_F(HomePageWindow, ThePagePrintsIntoAPdf) {
    window->RequestHomePage();
    ASSERT_TRUE(Shows("Mistni"));
    const test::TempDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir.str() + "/home.pdf"));
    ASSERT_TRUE(WebPagePrintTo(window->WebBrowser, printer));
    const std::string pdf = test::ReadFile(dir.str() + "/home.pdf");
    // A PDF file begins with these five bytes. An empty or missing output gives a shorter string
    // and fails here without an exception.
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

TEST_F(HomePageWindow, ZoomIsKeptAfterAReloadAndStaysWithinItsBounds) {
    window->RequestHomePage();
    ASSERT_TRUE(Shows("Mistni"));
    EXPECT_EQ(window->GetZoom(), 100);
    window->tbZoomPageInc->trigger();
    EXPECT_EQ(window->GetZoom(), 125);
    // The factor is read from the browser after the reload as well as from the window: 125 percent
    // has to come back as 1.25, and the events are drained first so that work queued by the load
    // has run.
    window->WebBrowser->reload();
    ASSERT_TRUE(WaitUntil([&] { return !window->IsBusy(); }));
    test::DrainEvents();
    EXPECT_DOUBLE_EQ(window->WebBrowser->zoomFactor(), 1.25);
    EXPECT_EQ(window->property("Zoom").toInt(), 125);
    // More steps than the range holds, in both directions, so the last ones press against the
    // bound and must leave the zoom there.
    for (int i = 0; i < 10; ++i) window->tbZoomPageDec->trigger();
    EXPECT_EQ(window->GetZoom(), kMinHomeZoom);
    for (int i = 0; i < 30; ++i) window->tbZoomPageInc->trigger();
    EXPECT_EQ(window->GetZoom(), kMaxHomeZoom);
    // Zero is ignored, not raised to the lower bound: the zoom stays at kMaxHomeZoom from the
    // steps before.
    window->SetZoom(0);
    EXPECT_EQ(window->GetZoom(), kMaxHomeZoom);
}

TEST_F(HomePageWindow, OnlyTheInlineReportCommandIsAccepted) {
    EXPECT_TRUE(window->AcceptsCommand("system.inlineReport"));
    EXPECT_FALSE(window->AcceptsCommand("inlineReport"));
    EXPECT_FALSE(window->AcceptsCommand("system.showReport"));
    EXPECT_FALSE(window->AcceptsCommand("system"));
}

TEST_F(HomePageWindow, TheInlineReportCommandBecomesAnInlineReportLink) {
    window->CommandRequest = std::make_unique<TOMS_Request>("system.inlineReport");
    window->CommandRequest->Params = {"A=x\"y", "tmplLocation= Sestava ", "B=1"};
    window->ApplyCommand();
    // The template location is taken out of the parameters, trimmed and put first without quotes.
    // The others keep their order and are each quoted, with an inner quote doubled: A=x"y becomes
    // "A=x""y".
    EXPECT_EQ(window->PendingNavigation, "app:inlineReport location=Sestava,\"A=x\"\"y\",\"B=1\"");
}

TEST_F(HomePageWindow, RefreshEventsReloadOnlyWithTheOptionAndNotForBookmarks) {
    window->RequestHomePage();
    ASSERT_TRUE(Shows("Mistni"));
    int loads = 0;
    // Connected only once the first page is shown, so that load is not counted.
    QObject::connect(window->WebBrowser, &QWebEngineView::loadStarted, [&] { ++loads; });
    // The option is shared by the whole process, so it is put back at the end. The loop uses
    // EXPECT only, which lets a failed row still reach the restoring line.
    const bool option = KartexConf().RefreshHomePage;
    struct Case {
        bool option;
        int kind;
        int loads;
    };
    // The three rows are: option off, no load; option on with kind 9, no load; option on with kind
    // 1, exactly one load. The status goes from 0 to 1 in all of them, reload or not.
    for (const Case& c : {Case{false, 1, 0}, Case{true, 9, 0}, Case{true, 1, 1}}) {
        KartexConf().RefreshHomePage = c.option;
        loads = 0;
        TRefreshEvent event;
        event.Key.Kind = c.kind;
        int status = 0;
        window->DoRefreshEvent(event, 1, status);
        EXPECT_EQ(status, 1);
        // A wanted load is awaited first, because the idle check below could already hold before
        // the load has begun.
        if (c.loads > 0) EXPECT_TRUE(WaitUntil([&] { return loads == c.loads; })) << c.kind;
        // Waits until neither the timer nor a load is pending, so that an unwanted or second load
        // would be in the count before it is compared.
        EXPECT_TRUE(WaitUntil([&] { return !window->TimerNavigate.isActive() && !window->IsBusy(); }));
        EXPECT_EQ(loads, c.loads) << c.kind;
    }
    KartexConf().RefreshHomePage = option;
}

TEST_F(HomePageWindow, TheToolBarFollowsItsMenuItem) {
    EXPECT_FALSE(window->ToolBarShown());
    window->miShowToolBar->trigger();
    EXPECT_TRUE(window->ToolBarShown());
    window->miShowToolBar->trigger();
    EXPECT_FALSE(window->ToolBarShown());
}

TEST_F(HomePageWindow, TheTitleFollowsTheLanguage) {
    struct TCase {
        const char* File;
        std::string Title;
    };
    // Czech comes last, which leaves the language as SetUp chose it. SetLanguage changes the
    // texts, and AfterLanguageChange is what carries them to the caption and the acHome action.
    for (const TCase& c : {TCase{"english.xml", "Home page"}, TCase{"czech.xml", "Domovská stránka"}}) {
        ASSERT_TRUE(LanguageManager().SetLanguage(c.File));
        window->AfterLanguageChange();
        EXPECT_EQ(window->GetCaption(), c.Title) << c.File;
        EXPECT_EQ(window->acHome->text().toStdString(), c.Title) << c.File;
    }
}

}  // namespace
}  // namespace kx
