// The home page window against the real KxSrv4: the home page request and
// its parameters, the server's page unpacked and shown, "homePage none"
// running the local template, and inline reports kept as web archives.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QStackedWidget>

#include <filesystem>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/mime_message.h"
#include "client/ui/preview/home_page_window.h"
#include "common/files/folders.h"
#include "preview_fixture.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::SchemaGeneration;
using test::WaitUntil;

class HomePageWindowServer : public test::PreviewServer {
protected:
    HomePageWindowServer() { activeSolution = 1; }
    void SetUp() override {
        PreviewServer::SetUp();
        if (HasFatalFailure()) return;
        test::WriteLocalHomeTemplate("Mistni");
        window = std::make_unique<TfrmHomePage>();
        window->NoServer = window->NoDatabase = false;
        window->DesktopName = "Můj stůl 1";
        window->show();
    }
    void TearDown() override {
        window.reset();
        PreviewServer::TearDown();
    }
    bool Shows(const QString& title) {
        return WaitUntil([&] { return window->WebBrowser->title() == title && !window->IsBusy(); });
    }
    // A data reply as the connection hands it to the window.
    void Reply(const std::string& name, std::string stream, bool container) {
        TPrcResponse reply;
        reply.Connection = rec.Socket.get();
        reply.StreamName = name;
        reply.IsMfStream = container;
        reply.Stream = std::move(stream);
        window->ProcessStream(reply);
    }

    std::unique_ptr<TfrmHomePage> window;
};

TEST_P(HomePageWindowServer, WithoutAHomePageTheServerAnswersNoneAndTheLocalPageRuns) {
    window->SetConnection(&rec);
    ASSERT_TRUE(Shows("Mistni")) << ui.AllConsole();
    ASSERT_EQ(SentOf("getHomePage").size(), 1u);
    const std::string line = SentOf("getHomePage")[0];
    const std::string resources = ClientFolders().InstallTemplatesFolder;
    EXPECT_EQ(line.rfind("getHomePage main=1,langid=CZ,\"desktop=Mujstul1\",\"firstload=1\",\"productname=", 0), 0u)
        << line;
    EXPECT_NE(line.find(",\"connserver=127001\",\"conndbalias=preview\",\"resources=file://" +
                        resources.substr(0, resources.size() - 1) + "\",SOL_ID=1"),
              std::string::npos)
        << line;
    EXPECT_EQ(line.find("noserver"), std::string::npos);
    EXPECT_EQ(window->PageState, kHomePageShown);
    EXPECT_TRUE(window->HomePageName.empty());
    EXPECT_FALSE(window->acEditHomePage->isEnabled());
}

TEST_P(HomePageWindowServer, TheServersHomePageIsUnpackedAndShown) {
    UploadReport("Domov", "HOME_CZ", "<html><head><title>Domovska</title></head><body>server</body></html>");
    window->SetConnection(&rec);
    ASSERT_TRUE(Shows("Domovska")) << ui.AllConsole();
    EXPECT_EQ(window->HomePageName, "Domov");
    EXPECT_EQ(window->ShownFile, ClientFolders().ReportsFolder + "Domov.htm");
    EXPECT_EQ(window->PageState, kHomePageShown);
    EXPECT_TRUE(window->acEditHomePage->isEnabled());
    // A container entry outside the reports folder is written nowhere.
    Reply("homePage x", test::MakeContainer({{"INLINEREPORT_Druha.htm", "<html><head><title>Druha</title></head></html>"},
                                             {"../evil", "x"}}),
          true);
    ASSERT_TRUE(Shows("Druha"));
    EXPECT_FALSE(fs::exists(fs::path(ClientFolders().ReportsFolder).parent_path().parent_path() / "evil"));
    EXPECT_FALSE(fs::exists(fs::path(ClientFolders().ReportsFolder) / ".." / "evil"));
    // So is one of an inline report's container.
    window->PendingNavigation = "app:inlineReport location=Sestava";
    Reply({}, test::MakeContainer({{"INLINEREPORT_Sestava.htm", "<html><head><title>Sestava</title></head></html>"},
                                   {"../evil2", "x"}}),
          true);
    ASSERT_TRUE(Shows("Sestava"));
    EXPECT_EQ(window->PageState, kInlineReportShown);
    EXPECT_EQ(window->SavedNavigation, "app:inlineReport location=Sestava");
    EXPECT_FALSE(fs::exists(fs::path(ClientFolders().ReportsFolder) / ".." / "evil2"));
}

TEST_P(HomePageWindowServer, InlineReportsBecomeUniqueWebArchives) {
    window->SetConnection(&rec);
    ASSERT_TRUE(Shows("Mistni")) << ui.AllConsole();
    TMimeMessage message;
    message.Html = "<html><head><title>Sestava</title></head><body>inline</body></html>";
    message.Subject = "Sestava";
    const std::string mht = BuildMimeMessageText(message);
    Reply("inlineReportAsMHT", mht, false);
    ASSERT_TRUE(Shows("Sestava"));
    const std::string first = ClientFolders().ReportsFolder + "stream.mht";
    EXPECT_EQ(window->WebBrowser->url().toLocalFile().toStdString(), first);
    EXPECT_EQ(window->PageState, kInlineReportShown);
    EXPECT_TRUE(window->acOpenNewWindow->isEnabled());
    EXPECT_FALSE(window->acEditHomePage->isEnabled());
    Reply("inlineObjectsSheet", mht, false);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(ClientFolders().ReportsFolder + "stream1.mht"); }));
    EXPECT_EQ(test::ReadFile(first), mht);
    const std::string parsed = test::RunPythonText(
        "import email,sys\nm=email.message_from_binary_file(open(sys.argv[1],'rb'))\n"
        "print(m.get_content_type(), m.is_multipart(), m['Subject'])",
        first);
    EXPECT_EQ(parsed, "multipart/related True Sestava\n");
}

TEST_P(HomePageWindowServer, AFailureTextIsShownWithTheRefreshAndHomeButtons) {
    window->SetConnection(&rec);
    ASSERT_TRUE(Shows("Mistni")) << ui.AllConsole();
    TPrcResponse fail;
    fail.Event = "commandFail";
    fail.Params = "Chyba serveru\\ndruhy radek";
    window->ProcessCommand(fail);
    EXPECT_EQ(window->pages_->currentWidget(), window->pWbProgress);
    EXPECT_EQ(window->wbProgress->toPlainText().toStdString(), "Chyba \nChyba serveru\ndruhy radek");
    EXPECT_TRUE(window->pErrTop->isVisibleTo(window.get()));
}

INSTANTIATE_TEST_SUITE_P(Generations, HomePageWindowServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
