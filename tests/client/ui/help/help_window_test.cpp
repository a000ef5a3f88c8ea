// The help window over a help file compiled for the test: a topic opens
// from the help area of the language, under EN every topic is the start
// page, and a language switch reopens the page in the new language.
#include <gtest/gtest.h>

#include <QWebEngineView>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/help/help_window.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "support/folder_roots.h"
#include "support/qt/help_file_compiler.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// Title and body are the same text. The tests tell by the browser's title which page has loaded,
// so every page of one help file needs a title of its own.
std::string Page(const std::string& title) {
    return "<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><p>" + title + "</p></body></html>";
}

// The fixture compiles a small help file into a temporary folder and opens a help window on it.
// Pages load asynchronously, so the tests ask for a topic and then wait for its title with
// Shows(). The language and the simplified-help setting are global: UseLanguage() only changes the
// language manager, and the window follows when AfterLanguageChange() is called.
class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        UseLanguage("czech.xml");
        // Objects.htm exists in three folders with three titles, so a title shows both the help
        // area and the language that were used. The EN pages exist only under INPLACE.
        ASSERT_NO_FATAL_FAILURE(test::CompileHelpFile(
            helpFile, {{"INPLACE/CZ/KxHome.htm", Page("Úvod")},
                       {"INPLACE/CZ/Objects.htm", Page("Objekty")},
                       {"INPLACE/EN/KxHome.htm", Page("Home")},
                       {"INPLACE/EN/Objects.htm", Page("Objects")},
                       {"KARTEX/CZ/Objects.htm", Page("Objekty podrobně")},
                       {"INPLACE/CZ/Product.htm", Page("%PRODUCTNAME% a objekty")}}));
        window = std::make_unique<TfrmHelpWin>();
        // The window asks this hook for its file, so it is set before the window is shown.
        window->HelpFile = [this] { return helpFile.string(); };
        window->show();
    }
    void TearDown() override {
        // The window goes first, since its HelpFile hook refers to this fixture. The setting is
        // then put back because it outlives the test.
        window.reset();
        KartexConf().HelpUseSimplified = true;
    }

    static void UseLanguage(const char* file) {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage(file));
    }

    // Waits until the browser shows the page of that title.
    bool Shows(const std::string& title) {
        // Polls until the title matches and returns false if it never does within the waiting
        // time.
        return WaitUntil([&] { return window->WebBrowser->title().toStdString() == title; });
    }

    test::TestFolderRoots roots;
    test::TempDir work;
    // Built from `work`, which must stay declared above it, as members are initialised in the
    // order of their declaration.
    std::filesystem::path helpFile = work.path() / "Kartex_CZ.chm";
    std::unique_ptr<TfrmHelpWin> window;
};

TEST_F(HelpWindow, ATopicOpensFromTheHelpAreaOfTheLanguage) {
    window->ShowTopic("Objects.htm");
    ASSERT_TRUE(Shows("Objekty")) << window->WebBrowser->url().toString().toStdString();
    // The address joins the file, "::/" and the path inside it: help area, language folder and
    // topic.
    EXPECT_EQ(window->WebBrowser->url().toString().toStdString(),
              "ms-its:" + helpFile.string() + "::/INPLACE/CZ/Objects.htm");
    EXPECT_TRUE(WaitUntil([&] { return window->GetCaption() == "Nápověda - Objekty"; })) << window->GetCaption();
    EXPECT_EQ(window->ShownLanguage(), "CZ");
    EXPECT_TRUE(window->acPrint->isEnabled());

    // The setting is read when a topic is opened, so the same topic now comes from the KARTEX
    // folder instead of INPLACE.
    KartexConf().HelpUseSimplified = false;  // the detailed manual
    window->ShowTopic("Objects.htm");
    EXPECT_TRUE(Shows("Objekty podrobně"));
    // The history is updated by the browser in its own time, so the action may still be disabled
    // right after the page shows.
    ASSERT_TRUE(WaitUntil([&] { return window->acBackward->isEnabled(); }));
    window->acBackward->trigger();
    EXPECT_TRUE(Shows("Objekty"));
}

TEST_F(HelpWindow, UnderEnglishEveryTopicIsTheStartPage) {
    UseLanguage("english.xml");
    window->AfterLanguageChange();
    // Nothing.htm is not in the file at all, and Objects.htm does exist in the EN folder. Both
    // still end at the start page, so the topic is replaced without looking at what the file
    // contains.
    for (const char* topic : {"Objects.htm", "Nothing.htm", "KxHome.htm"}) {
        window->ShowTopic(topic);
        EXPECT_EQ(window->CurrentTopic(), "KxHome.htm") << topic;
    }
    EXPECT_TRUE(Shows("Home"));
}

TEST_F(HelpWindow, SwitchingTheLanguageReopensThePage) {
    window->ShowTopic("Objects.htm");
    ASSERT_TRUE(Shows("Objekty"));
    UseLanguage("english.xml");
    window->AfterLanguageChange();
    EXPECT_TRUE(Shows("Home"));  // CZ -> EN: the start page
    EXPECT_EQ(window->ShownLanguage(), "EN");

    UseLanguage("czech.xml");
    window->AfterLanguageChange();
    // Under EN the current topic became KxHome.htm, so going back to Czech gives its Czech page
    // and not the Objects page opened first.
    EXPECT_TRUE(Shows("Úvod"));  // EN -> CZ: the current topic in the CZ folder
}

TEST_F(HelpWindow, TheProductNameReplacesItsPlaceholderInTheCaption) {
    window->ShowTopic("Product.htm");
    ASSERT_TRUE(WaitUntil([&] { return window->WebBrowser->title().contains("a objekty"); }));
    // The caption is changed after the title, so it needs a wait of its own before the exact text
    // is compared.
    ASSERT_TRUE(WaitUntil([&] { return window->GetCaption().find("a objekty") != std::string::npos; }));
    EXPECT_EQ(window->GetCaption(), "Nápověda - " + ProgramVersionInfo().GetProductName() + " a objekty");
}

// The main window opens its one help window at the topic asked for and
// hands it the topics the crossroad shows afterwards.
TEST_F(HelpWindow, TheMainWindowKeepsOneHelpWindowAndHandsItTopics) {
    // The fixture's window is closed, so the only help window left in this test is the one the
    // main window opens.
    window.reset();
    auto main = std::make_unique<TfrmMain>();
    // The file has to lie where the main window itself looks for it, not in the fixture's
    // temporary folder.
    ASSERT_NO_FATAL_FAILURE(test::CompileHelpFile(
        main->HelpFileName(), {{"INPLACE/CZ/KxHome.htm", Page("Úvod")}, {"INPLACE/CZ/Objects.htm", Page("Objekty")}}));
    InstallHelpWindow(*main);
    main->ShowHelp("Objects.htm");
    EXPECT_EQ(HelpWindowInstance(), nullptr);  // none opens for the crossroad's topics
    main->ShowHelpWindow("Objects.htm");
    TfrmHelpWin* help = HelpWindowInstance();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return help->WebBrowser->title() == "Objekty"; }));
    main->ShowHelp("KxHome.htm");
    // The same object is still there: ShowHelp() opens no window, but passes its topic on to one
    // that is already open.
    EXPECT_EQ(HelpWindowInstance(), help);
    EXPECT_TRUE(WaitUntil([&] { return help->WebBrowser->title() == QString("Úvod"); }));
    help->close();
    // The instance is cleared only once events have been processed after close(), so it is waited
    // for.
    EXPECT_TRUE(WaitUntil([] { return HelpWindowInstance() == nullptr; }));
}

}  // namespace
}  // namespace kx
