// The home page window on the real engine offscreen, without a server: the
// local home page template, printing its page into a PDF, the zoom and the
// commands the window accepts.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPrinter>
#include <QStackedWidget>

#include <filesystem>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/preview/home_page_window.h"
#include "client/ui/preview/web_page_actions.h"
#include "common/files/folders.h"
#include "preview_fixture.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

class HomePageWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseCzechTexts();
        InitClientFolders();
        test::WriteLocalHomeTemplate("Mistni");
        window = std::make_unique<TfrmHomePage>();
        window->show();
    }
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
    EXPECT_EQ(fs::path(window->ShownFile).parent_path(), fs::path(ClientFolders().ReportsFolder).parent_path());
    EXPECT_TRUE(window->HomePageName.empty());
    EXPECT_FALSE(window->acEditHomePage->isEnabled());
    EXPECT_FALSE(window->acOpenNewWindow->isEnabled());
}

TEST_F(HomePageWindow, AMissingLocalTemplateShowsTheRunError) {
    fs::remove(test::LocalHomeTemplateFile());
    window->RequestHomePage();
    EXPECT_EQ(window->pages_->currentWidget(), window->pWbProgress);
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
    EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
    EXPECT_NE(pdf.find("/Type /Page"), std::string::npos);
}

TEST_F(HomePageWindow, ZoomIsKeptAfterAReloadAndStaysWithinItsBounds) {
    window->RequestHomePage();
    ASSERT_TRUE(Shows("Mistni"));
    EXPECT_EQ(window->GetZoom(), 100);
    window->tbZoomPageInc->trigger();
    EXPECT_EQ(window->GetZoom(), 125);
    window->WebBrowser->reload();
    ASSERT_TRUE(WaitUntil([&] { return !window->IsBusy(); }));
    test::DrainEvents();
    EXPECT_DOUBLE_EQ(window->WebBrowser->zoomFactor(), 1.25);
    EXPECT_EQ(window->property("Zoom").toInt(), 125);
    for (int i = 0; i < 10; ++i) window->tbZoomPageDec->trigger();
    EXPECT_EQ(window->GetZoom(), kMinHomeZoom);
    for (int i = 0; i < 30; ++i) window->tbZoomPageInc->trigger();
    EXPECT_EQ(window->GetZoom(), kMaxHomeZoom);
    window->SetZoom(0);
    EXPECT_EQ(window->GetZoom(), kMaxHomeZoom);
}

TEST_F(HomePageWindow, OnlyTheInlineReportCommandIsAccepted) {
    EXPECT_TRUE(window->AcceptsCommand("system.inlineReport"));
    EXPECT_FALSE(window->AcceptsCommand("inlineReport"));
    EXPECT_FALSE(window->AcceptsCommand("system.showReport"));
    EXPECT_FALSE(window->AcceptsCommand("system"));
}

TEST_F(HomePageWindow, TheToolBarFollowsItsMenuItem) {
    EXPECT_FALSE(window->ToolBarShown());
    window->miShowToolBar->trigger();
    EXPECT_TRUE(window->ToolBarShown());
    window->miShowToolBar->trigger();
    EXPECT_FALSE(window->ToolBarShown());
}

}  // namespace
}  // namespace kx
