// The main window offscreen with the language files of the build: switching
// the language, the Windows menu, closing all windows and the help actions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QProcess>
#include <QStatusBar>

#include <filesystem>
#include <fstream>

#include "client/core/options/kartex_conf.h"
#include "client/core/records/display_texts.h"
#include "client/ui/controls/glow_button.h"
#include "client/ui/main/actions/action_panels.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "support/folder_roots.h"
#include "support/qt/help_file_compiler.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// A client window that counts its re-translations.
class TCountingForm : public TQVC_Form {
public:
    // The Qt::Window flag makes the form a top-level window even though it has an owner, so it can
    // be minimised, activated and closed on its own.
    TCountingForm(QWidget* owner, std::string name) : TQVC_Form(owner), name_(std::move(name)) {
        setWindowFlag(Qt::Window);
    }
    // The name is chosen per instance, so this one type can stand for several window classes. Two
    // windows of a test may differ in nothing else that the main window could tell them apart by.
    std::string ClassName() const override { return name_; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void AfterLanguageChange() override { ++Translated; }
    std::string name_;
    int Translated = 0;
};

namespace fs = std::filesystem;

using test::CompileHelpFile;

// Gives each test a fresh main window in Czech. Message boxes, opened files and help topics go
// into vectors instead of reaching the desktop, so a test can trigger an action and compare what
// was recorded.
class MainLanguageStatus : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        // Set before the language manager starts; the previous value is already kept in compiled_,
        // which is initialised when the fixture is constructed.
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        // A failure here skips the test body, but TearDown still runs, with main still null.
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        InitClientFolders();
        // Built after the language and the folders are set, as the tests expect Czech captions
        // from the start.
        main = std::make_unique<TfrmMain>();
        main->MessageBox = [this](const std::string& text, const std::string&, int, const std::string& detail) {
            // Text and detail are joined by a line break, so a test can cut the entry at its first
            // '\n' to get the message alone.
            boxes.push_back(text + "\n" + detail);
            return 1;
        };
        main->ShellOpen = [this](const std::string& file) {
            opened.push_back(file);
            return 33;
        };
        main->Hooks.ShowHelp = [this](const std::string& topic) { helpTopics.push_back(topic); };
    }
    void TearDown() override {
        // The window goes first, while the language texts it was built with and the vectors its
        // callbacks write to still exist.
        main.reset();
        LanguageManager().ClearTexts();
        UseCompiledFiles = compiled_;
    }

    // Finds a language by its file name, which the menu items carry as their tooltip; the caption
    // plays no part. Gives nullptr when no item matches.
    QAction* LanguageItem(const std::string& file) const {
        for (QAction* item : main->miLanguage->actions())
            if (item->toolTip().toStdString() == file) return item;
        return nullptr;
    }
    std::vector<std::string> WindowItemTexts() const {
        std::vector<std::string> texts;
        bool below = false;
        for (QAction* item : main->miWindows->actions()) {
            if (below) texts.push_back(item->text().toStdString());
            // Updated after the push, so the separator itself is left out: for the items A,
            // separator, X, Y the result is X, Y.
            below = below || item == main->miWindowListSep;
        }
        return texts;
    }

    const bool compiled_ = UseCompiledFiles;
    // Declared before main, so the folder roots are in place before the window exists and outlive
    // it even without TearDown.
    test::TestFolderRoots roots;
    std::unique_ptr<TfrmMain> main;
    std::vector<std::string> boxes, opened, helpTopics;
};

TEST_F(MainLanguageStatus, CzechToEnglishTranslatesTheMainWindowTheTablesAndTheOtherWindows) {
    // Never shown, so the count below also proves that a hidden window is told about the new
    // language.
    auto* other = new TCountingForm(main.get(), "TfrmOther");
    QAction* english = LanguageItem("english.xml");
    QAction* czech = LanguageItem("czech.xml");
    ASSERT_TRUE(english && czech);
    EXPECT_TRUE(czech->isChecked());
    const TVersionInfo& version = ProgramVersionInfo();
    const std::string caption = version.GetProductName() + " " + version.GetFileVersion();
    EXPECT_EQ(main->windowTitle().toStdString(), caption);
    // The text around the placeholder has no translation here: the switch has to put in the
    // product name and leave "O programu " as it is.
    auto* named = new QAction(QString("O programu ") + TfrmMain::kProductNamePlaceholder, main.get());

    english->trigger();
    // The streamed boxes.front() is evaluated only when the expectation fails, and then there is
    // an entry to read.
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(LanguageManager().GetLangID(), "EN");
    EXPECT_TRUE(english->isChecked());
    EXPECT_FALSE(czech->isChecked());
    EXPECT_EQ(IniReadString(GetProductIniFileName(), "Misc", "Language", ""), "english.xml");
    EXPECT_EQ(main->windowTitle().toStdString(), caption);
    EXPECT_EQ(named->text().toStdString(), "O programu " + version.GetProductName());
    struct TCase {
        std::string Czech, English;
        // A function rather than a string, because each caption has to be read anew after every
        // switch. The lookups by object name are repeated too, so a menu or action that was
        // rebuilt is found again.
        std::function<std::string()> Shown;
    };
    const std::vector<TCase> cases = {
        {"Konec", "Exit", [&] { return main->acExit->text().toStdString(); }},
        {"Okna", "Windows", [&] { return main->miWindows->title().toStdString(); }},
        {"Zavřít všechna okna", "Close all windows", [&] { return main->acWindowCloseAll->text().toStdString(); }},
        // Menus, actions, pages and buttons made from the language's constants.
        {"Databáze", "Databases", [&] { return main->findChild<QMenuBar*>("MainMenu")->actions().front()->text().toStdString(); }},
        {"Zobrazit", "View", [&] { return main->ViewMenu()->title().toStdString(); }},
        {"Objekty", "Objects", [&] { return main->findChild<QAction*>("acObjects")->text().toStdString(); }},
        {"Domovská stránka databáze", "Database home page", [&] { return main->acCRDBHome->text().toStdString(); }},
        {"Domovská stránka databáze", "Database home page",
         [&] { return main->acCRDBHome->toolTip().toStdString(); }},
        {"Zástupce plochy", "Desktop link",
         [&] { return main->findChild<QAction*>("acCreateShellLink")->text().toStdString(); }},
        {"Kontrola lokalizace", "Localisation check",
         [&] { return main->findChild<QAction*>("acLangsDebug")->text().toStdString(); }},
        {"Přihlásit", "Log in", [&] { return main->acLogin->text().toStdString(); }},
        {"Uložit okno do plochy", "Save the window to the desktop",
         [&] { return main->acWindowSaveDsk->text().toStdString(); }},
        {"Minimalizovat vše", "Minimise all", [&] { return main->tbWinMinAll->text().toStdString(); }},
        {"Nový", "New", [&] { return main->ActionPanels().Pages().tabText(0).toStdString(); }},
        {"Zpět", "Back", [&] { return main->findChild<QWidget*>("bNaviBack")->toolTip().toStdString(); }},
        {"Rozhraní nabídky", "Menu interface", [&] { return main->mi_RTM_Style->text().toStdString(); }},
        {"Připojit", "Connect", [&] { return main->bSolutionsButton->Caption(); }},
        {"Správce", "Administrator", [] { return SecurityLevelName(3); }},
        {"řetězec", "string", [] { return DisplayTexts().PropertyKinds[0]; }},
        {"Ano", "Yes", [] { return DisplayTexts().Yes; }},
        {"Hledání: ", "Searching: ", [] { return DisplayTexts().Searching; }},
        {"Druh", "Kind", [] { return DisplayTexts().TemplateHeaders[0]; }},
        // Without a translation a command keeps its name, a format its description.
        {"showObject", "showObject", [] { return DisplayTexts().SystemCommands[FindSystemCommand("showObject")]; }},
        {std::string(FileFormatInfo(1).Description), std::string(FileFormatInfo(1).Description),
         [] { return DisplayTexts().FileFormatDescriptions[1]; }},
    };
    for (const TCase& c : cases) EXPECT_EQ(c.Shown(), c.English);
    // Exactly one call per switch: 1 after going to English, 2 after coming back.
    EXPECT_EQ(other->Translated, 1);

    czech->trigger();
    // The same table in the other direction shows that no English text is left behind, including
    // those held in DisplayTexts().
    for (const TCase& c : cases) EXPECT_EQ(c.Shown(), c.Czech);
    EXPECT_EQ(IniReadString(GetProductIniFileName(), "Misc", "Language", ""), "czech.xml");
    EXPECT_EQ(other->Translated, 2);
}

TEST_F(MainLanguageStatus, AMissingLanguageFileShowsTheErrorAndMovesNoCheckMark) {
    QAction* missing = main->miLanguage->addAction("Klingon");
    missing->setToolTip("klingon.xml");
    // A checkable action toggles itself before it emits triggered, so this item is already checked
    // when the handler runs. The handler must take that mark back when the file cannot be loaded.
    missing->setCheckable(true);
    QObject::connect(missing, &QAction::triggered, main.get(), [&] { main->miLanguageClick(missing); });
    missing->trigger();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, boxes[0].find('\n')), LangConst("MT_COMMONERROR"));
    EXPECT_NE(boxes[0].find("klingon.xml"), std::string::npos);
    EXPECT_TRUE(LanguageItem("czech.xml")->isChecked());
    EXPECT_FALSE(missing->isChecked());
    // The default "none" comes back only if the key was not written, so a failed switch leaves the
    // stored choice alone.
    EXPECT_EQ(IniReadString(GetProductIniFileName(), "Misc", "Language", "none"), "none");
    EXPECT_EQ(main->StatusText(3), "");
}

TEST_F(MainLanguageStatus, TheWindowsMenuFollowsTheOpenWindows) {
    auto* first = new TCountingForm(main.get(), "TfrmFirst");
    first->setWindowTitle("Tom & Jerry");
    auto* second = new TCountingForm(main.get(), "TfrmSecond");
    second->setWindowTitle("Second");
    first->show();
    second->show();
    // Called directly in place of opening the menu; the window list is brought up to date here,
    // not when a window opens or closes.
    main->miWindowsClick();
    std::vector<std::string> items = WindowItemTexts();
    // A single '&' in a menu text marks the shortcut letter and is not shown, so a title needs it
    // doubled: "Tom & Jerry" becomes "Tom && Jerry".
    EXPECT_NE(std::find(items.begin(), items.end(), "Tom && Jerry"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Second"), items.end());
    EXPECT_TRUE(main->acWindowCloseAll->isEnabled());

    second->setWindowTitle("Renamed");
    // One window is renamed and one destroyed between two refreshes: the list must take the new
    // title and drop the entry of the deleted window.
    delete first;
    main->miWindowsClick();
    items = WindowItemTexts();
    EXPECT_EQ(std::find(items.begin(), items.end(), "Tom && Jerry"), items.end());
    EXPECT_NE(std::find(items.begin(), items.end(), "Renamed"), items.end());
    // A count of 1 shows that a refresh replaces the old entries instead of adding to them.
    EXPECT_EQ(std::count(items.begin(), items.end(), "Renamed"), 1);

    second->showMinimized();
    // actions() returns the list by value, so the loop walks its own copy even if triggering an
    // item changes the menu.
    for (QAction* item : main->miWindows->actions())
        if (item->text() == "Renamed") item->trigger();
    EXPECT_FALSE(second->isMinimized());
}

TEST_F(MainLanguageStatus, CloseAllKeepsTheHomePagesWhenAsked) {
    auto* home = new TCountingForm(main.get(), "TfrmHomePage");
    auto* list = new TCountingForm(main.get(), "TfrmList");
    home->show();
    list->show();
    // The menu action spares the window named TfrmHomePage, while CloseAllWindows(false) closes it
    // too. Both pointers are read after closing, so a closed window must not be deleted at once.
    main->acWindowCloseAll->trigger();
    EXPECT_TRUE(home->isVisible());
    EXPECT_FALSE(list->isVisible());
    main->CloseAllWindows(false);
    EXPECT_FALSE(home->isVisible());
}

TEST_F(MainLanguageStatus, HelpContentsNamesTheFullManualAndContextHelpGoesToTheCrossroad) {
    KartexConf().HelpUseSimplified = true;
    // The changed option takes effect through this call, so it has to come before the help file
    // name is read.
    main->AfterOptionsChange();
    const std::string folder = GetUserDataFolder(TSpecialFolder::CommonAppData) + "Help/";
    EXPECT_EQ(main->HelpFileName(), folder + "inplace_CZ.chm");
    std::string error;
    EXPECT_EQ(main->ExecuteCommand(nullptr, "helpTopics", {}, {}, {}, error, false), 0) << error;
    // The contents command opens the full manual although the simplified help is the current help
    // file.
    EXPECT_EQ(opened, std::vector<std::string>{folder + "KARTEX_CZ.chm"});

    auto* console = new TCountingForm(main.get(), "TfrmSrvConsole");
    console->show();
    console->activateWindow();
    // The offscreen platform may not activate a window by itself, so it is set explicitly and then
    // awaited; context help depends on which window is active.
    QApplication::setActiveWindow(console);
    ASSERT_TRUE(test::WaitUntil([&] { return QApplication::activeWindow() == console; }));
    main->acHelpContext->trigger();
    // The topic follows from the class name: TfrmSrvConsole loses "Tfrm" and gains ".htm".
    EXPECT_EQ(helpTopics, std::vector<std::string>{"SrvConsole.htm"});
}

// The product's and the maker's web pages from the Help menu: the maker's
// address of the options, the product's page below it.
TEST_F(MainLanguageStatus, TheHelpMenuOpensTheProductAndTheMakersPages) {
    // Written after the main window was built, so the actions must not rely on an address read in
    // its constructor.
    IniWriteString(GetProductIniFileName(), "Versions", "WWW", "https://maker.example/");
    QMenu* help = main->findChild<QMenu*>("miHelp");
    ASSERT_NE(help, nullptr);
    const std::string product = "https://maker.example/software/" + AsciiLowerCase(ProgramVersionInfo().GetProductName());
    struct TCase {
        const char* Action;
        std::string Caption, Address;
    };
    for (const TCase& c : {TCase{"acProductWWW", "Stránky produktu", product},
                           TCase{"acCompanyWWW", "Stránky výrobce", "https://maker.example/"}}) {
        SCOPED_TRACE(c.Action);
        QAction* action = main->findChild<QAction*>(c.Action);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(help->actions().contains(action));
        EXPECT_EQ(action->text().toStdString(), c.Caption);
        // Cleared per case, so the comparison also catches an action that opens more than one
        // address.
        opened.clear();
        action->trigger();
        EXPECT_EQ(opened, std::vector<std::string>{c.Address});
    }
}

TEST_F(MainLanguageStatus, HelpTopicsComeFromTheHelpFileOfTheLanguage) {
    // The destructor puts the option back even when an ASSERT leaves the test early.
    struct TFullManual {
        TFullManual() { KartexConf().HelpUseSimplified = false; }
        ~TFullManual() { KartexConf().HelpUseSimplified = true; }
    } fullManual;
    main->AfterOptionsChange();
    // The same topic is stored under both manuals with different text, so the page's content tells
    // which one was used. The macro is needed because a fatal failure inside the helper would
    // otherwise return only from the helper.
    ASSERT_NO_FATAL_FAILURE(CompileHelpFile(main->HelpFileName(), {{"KARTEX/CZ/Connections.htm", "<p>Připojení</p>"},
                                                                  {"KARTEX/CZ/img/help.css", "p {}"},
                                                                  {"INPLACE/CZ/Connections.htm", "<p>Krátce</p>"}}));
    // Three cases: a topic in the file becomes a local page with its anchor kept, while an unknown
    // topic and a web address are passed on unchanged.
    main->ShowHelp("Connections.htm#login");
    main->ShowHelp("Missing.htm");
    main->ShowHelp("https://example.org/help.htm");
    ASSERT_EQ(helpTopics.size(), 3u);
    const std::string prefix = "file://", anchor = "#login";
    ASSERT_EQ(helpTopics[0].substr(0, prefix.size()), prefix);
    ASSERT_EQ(helpTopics[0].substr(helpTopics[0].size() - anchor.size()), anchor);
    const fs::path page = helpTopics[0].substr(prefix.size(), helpTopics[0].size() - prefix.size() - anchor.size());
    std::ifstream in(page);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "<p>Připojení</p>");
    // The style sheet has to be unpacked beside the page, or its relative link would lead nowhere.
    EXPECT_TRUE(fs::exists(page.parent_path() / "img" / "help.css"));
    EXPECT_EQ(helpTopics[1], "Missing.htm");
    EXPECT_EQ(helpTopics[2], "https://example.org/help.htm");
}

// Every line the connections send or receive changes the activity panel; a
// window drawn without a graphics card paints the whole window for each
// synchronous repaint, so the panel is painted with the next turn of the loop.
TEST_F(MainLanguageStatus, ABurstOfActivityTextsPaintsTheStatusBarOnceLater) {
    main->show();
    auto* bar = main->findChild<QStatusBar*>();
    ASSERT_NE(bar, nullptr);
    // Works off the paints caused by showing the window, so that the filter counts only those of
    // the burst.
    QCoreApplication::processEvents();
    struct TPaints : QObject {
        int Count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++Count;
            // False lets the event go on to the status bar, so counting does not stop the
            // painting.
            return false;
        }
    } paints;
    bar->installEventFilter(&paints);
    for (int i = 0; i < 50; ++i) {
        main->StatusActivityText(nullptr, "Přijímám data " + std::to_string(i));
        main->StatusActivityText(nullptr, "");
    }
    // No event loop has run since the 100 text changes, so any paint counted here would have been
    // a synchronous one.
    EXPECT_EQ(paints.Count, 0);
    EXPECT_EQ(main->StatusText(1), "");
    QCoreApplication::processEvents();
    // An upper bound rather than an exact number: the 100 changes must have merged into at most
    // two paints.
    EXPECT_LE(paints.Count, 2);
    bar->removeEventFilter(&paints);
}

}  // namespace
}  // namespace kx
