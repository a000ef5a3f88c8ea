// The Stockpad library as the client loads it: its version section passes
// the plug-in cache, it hooks only the main window, merges the operative
// store menu (its order item following the user's Stockpad.ini) into the
// window's MainMenu at the fourth place with its images and the captions of
// its own language files, and its items open the wizard of their kind.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QVariant>
#include <QWidget>

#include <dlfcn.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_host_texts.h"
#include "client/core/plugins/plugin_interface.h"
#include "common/files/file_formats.h"
#include "common/files/version_info.h"
#include "common/ui/components/component_factory.h"
#include "common/ui/components/component_merge.h"
#include "plugins/main_window_stand_in.h"
#include "plugins/plughost_run.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {

// The main window stands with three images of its MainMenu's own.
constexpr int kMenuImages = 3;

namespace {

// A Qt message handler is a plain function pointer and cannot carry the fixture, so the texts go
// to a list at namespace level. SetUp empties it, as it outlives each test.
std::vector<std::string> gMessages;
void KeepMessage(QtMsgType, const QMessageLogContext&, const QString& text) { gMessages.push_back(text.toStdString()); }

// Builds a small installation in a temporary folder for each test and loads the library from it
// through a real TPlugInCache, so the tests work with the same object the client would hold. The
// tests reach the plug-in in two ways: InitFormOf calls the export directly and shows the raw form
// text, while cache.InitForm also merges that text into the window.
class StockpadFrame : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object has to exist before any widget is made, and the tests create
        // their windows right after SetUp.
        test::QtApp();
        const std::filesystem::path built = std::filesystem::path(KX_STOCKPAD_SO).parent_path();
        std::filesystem::create_directories(dir.path() / "common");
        std::filesystem::create_directories(dir.path() / "user" / "PlugIns");
        for (const char* file : {"Stockpad.so", "STOCKPAD.CZ", "STOCKPAD.EN"})
            std::filesystem::copy_file(built / file, dir.path() / "common" / file);
        // The library runs inside this process and reads the same environment, so the variable is
        // set before the cache loads it. The processes started by RunPlugHost inherit it as well.
        // setenv keeps its own copy, so the temporary path may go at the end of the statement.
        setenv("KX_USER_DIR", (dir.path() / "user").c_str(), 1);
        cache.UserFolder = (dir.path() / "user" / "PlugIns").string();
        cache.ClientVersion = "4.0.3.0";
        // The host text names the language, so every test starts in Czech until it calls
        // LanguageChanged.
        cache.HostInterfaceProvider = [](TPlugInItem*, std::string& text) { AppendPlugInHostInterface("CZ", text); };
        // The cast needs a window that is a widget. The tests keep to that by handing only
        // TfrmMain to cache.InitForm; the plain QObject goes through InitFormOf, which never gets
        // here.
        cache.FormMerger = [](TPlugInItem& item, QObject* window, const std::string& text) {
            MergeFormText(static_cast<QWidget*>(window), text, item.DisplayName, {});
        };
        cache.LoadFolder((dir.path() / "common").string(), true);
        std::string errors;
        // A failed assertion leaves SetUp here and the test body is skipped, but TearDown still
        // runs. It therefore has to cope with a message handler that was never installed.
        ASSERT_TRUE(cache.LoadAll(errors)) << errors;
        item = cache.FindItemByPath((dir.path() / "common" / "Stockpad.so").string());
        ASSERT_TRUE(item && item->Loaded()) << errors;
        gMessages.clear();
        // Installed last, so what Qt reports during loading still goes to the earlier handler and
        // the list starts empty for the test body.
        previousHandler = qInstallMessageHandler(KeepMessage);
    }
    void TearDown() override {
        // If SetUp stopped early, previousHandler is still null, and passing null makes Qt restore
        // its default handler.
        qInstallMessageHandler(previousHandler);
        // The connection test installs a host that lives on its own stack. That object is gone by
        // now, so the pointer must not stay for the next test.
        SetAppMainRequestHost(nullptr);
        unsetenv("KX_USER_DIR");
    }

    // InitForm as the client calls it: the result and the returned text.
    std::pair<int, std::string> InitFormOf(QObject* window) {
        // Calls the export without the cache, so nothing is merged and one window can be offered
        // again and again. The returned text comes from the C heap and belongs to the caller: it
        // is copied and then released with free. A null text becomes an empty string.
        const auto initForm = reinterpret_cast<TInitFormProc>(item->Export("InitForm"));
        char* text = nullptr;
        const int result = initForm(window, "", &text);
        std::string copy = text ? text : "";
        std::free(text);
        return {result, copy};
    }
    void WriteIni(const std::string& content) {
        // The temporary stream is flushed and closed at the end of the statement, so the file is
        // complete before the next call reads it. Opening it this way also replaces earlier
        // content, which lets a test write one variant after another.
        std::ofstream(dir.path() / "user" / "PlugIns" / "Stockpad.ini") << content;
    }

    test::TempDir dir;
    TPlugInCache cache;
    // Borrowed from the cache, which is the owner; valid only while the cache keeps the item.
    TPlugInItem* item = nullptr;
    QtMessageHandler previousHandler = nullptr;
};

TEST_F(StockpadFrame, TheVersionSectionNamesTheOperativeStore) {
    // The version section is read from the built library by its path, while the item checked below
    // comes from the copy the cache loaded.
    const TVersionInfo info(KX_STOCKPAD_SO);
    ASSERT_TRUE(info.IsValid());
    EXPECT_EQ(info.GetInternalName(), "STOCKPAD");
    EXPECT_EQ(info.GetFileVersion(), "1.1.0.2");
    EXPECT_EQ(info.GetStringValue("DBPLATFORM"), "Firebird");
    EXPECT_EQ(info.GetStringValue("OriginalFilename"), "Stockpad.so");
    // The plug-in manager shows what its information text says, in the client's language.
    EXPECT_EQ(item->DisplayName, "Operativní sklad");
    EXPECT_EQ(item->Category, "Sklad");
}

TEST_F(StockpadFrame, OnlyTheMainWindowIsHookedInAnyLetterCase) {
    QObject other;
    // A refused window gives result 1 and no text; an accepted one gives 0 and the form text to
    // merge.
    const auto [otherResult, otherText] = InitFormOf(&other);
    EXPECT_EQ(otherResult, 1);
    EXPECT_TRUE(otherText.empty());
    TfrmMain main(kMenuImages);
    const auto [result, text] = InitFormOf(&main);
    EXPECT_EQ(result, 0);
    // rfind with position 0 can match only at the very start, so this tests a prefix without
    // searching the whole text.
    EXPECT_EQ(text.rfind("object MainMenu: TMainMenu\r\n  object MNU_OPERATIVE_STORE: TMenuItem\r\n", 0), 0u) << text;
    // The raw text has English captions although the host text is Czech; the Czech ones appear on
    // the actions after merging. The shortcut is still a number here: the 32848 of the income item
    // shows up as Alt+P in the merge test.
    EXPECT_NE(text.find("MNU_INCOME_INTO_STORE: TMenuItem\r\n      Caption = 'Income to store'\r\n"
                        "      ShortCut = 32848\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("ShortCut = 32854"), std::string::npos);
    // No Stockpad.ini has been written in this test, so the order item is left out by default.
    EXPECT_EQ(text.find("MNU_ORDER_FOR_STORE"), std::string::npos);
    const std::string tail = "'Transfer between store'\r\n    end\r\n  end\r\nend";
    // The transfer item closes the menu, and the text ends with the last "end" without a line
    // break. A text shorter than the tail would make substr throw, which also fails the test.
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

TEST_F(StockpadFrame, OrderingInStockpadIniPutsTheOrderItemFirst) {
    // Of the values tried, 1 in the section Stockpad turns the item on. The word yes, a 0 and a 1
    // in another section leave it off.
    const struct {
        const char* ini;
        bool ordered;
    } cases[] = {{"[Stockpad]\nOrdering=1\n", true},
                 {"[Stockpad]\nOrdering=0\n", false},
                 {"[Stockpad]\nOrdering=yes\n", false},
                 {"[Other]\nOrdering=1\n", false}};
    TfrmMain main(kMenuImages);
    for (const auto& c : cases) {
        WriteIni(c.ini);
        // The ini file is read at each InitForm, so a rewritten file takes effect without loading
        // the library again.
        const std::string text = InitFormOf(&main).second;
        const size_t order = text.find("MNU_ORDER_FOR_STORE");
        EXPECT_EQ(order != std::string::npos, c.ordered) << c.ini;
        if (c.ordered) {
            EXPECT_LT(order, text.find("MNU_INCOME_INTO_STORE"));
        }
    }
}

TEST_F(StockpadFrame, TheMergedMenuIsTheFourthWithItsImagesAndTheLanguagesCaptions) {
    TfrmMain main(kMenuImages);
    cache.InitForm(&main, "");
    // The window's own four menus keep their order and the new one goes in before miHelp, at index
    // 3.
    EXPECT_EQ(main.TopLevelNames(),
              (std::vector<std::string>{"miFile", "miView", "miWindows", "MNU_OPERATIVE_STORE", "miHelp"}));
    // Three images before binding: income gets image 3, distribution and transfer image 4.
    EXPECT_EQ(main.Menu()->property("images").toList().size(), 5);
    // The window's own images hold the indexes 0 to 2, so the two that the plug-in brings become 3
    // and 4. An image of -1 in this table means that the action has no index.
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        int image;
        const char* shortCut;
    } items[] = {
        {"MNU_OPERATIVE_STORE", "Operativní sklad", "Pohyby materiálu na operativním skladu", -1, ""},
        {"MNU_INCOME_INTO_STORE", "Příjem na sklad", "Příjem materiálu na sklad", 3, "Alt+P"},
        {"MNU_DISTRIBUTE_FROM_STORE", "Výdej ze skladu", "Výdej materiálu ze skladu", 4, "Alt+V"},
        {"MNU_TRANSFER_BETWEEN_STORE", "Převod mezi sklady", "Převod materiálu mezi sklady", 4, ""},
    };
    for (const auto& c : items) {
        QAction* action = main.Item(c.name);
        ASSERT_NE(action, nullptr) << c.name;
        EXPECT_EQ(action->text().toStdString(), c.caption);
        EXPECT_EQ(action->toolTip().toStdString(), c.hint);
        // An action without an image has no imageIndex property at all. Reading it directly would
        // give 0, a valid index, so the missing property is turned into -1.
        EXPECT_EQ(action->property("imageIndex").isValid() ? action->property("imageIndex").toInt() : -1, c.image)
            << c.name;
        // The portable form does not depend on the platform or the language of the machine running
        // the test.
        EXPECT_EQ(action->shortcut().toString(QKeySequence::PortableText).toStdString(), c.shortCut);
    }
    EXPECT_EQ(main.Item("MNU_ORDER_FOR_STORE"), nullptr);

    // A language change re-captions the items; the menu stays where it is.
    item->LanguageChanged("EN");
    EXPECT_EQ(main.Item("MNU_INCOME_INTO_STORE")->text().toStdString(), "Income to store");
    EXPECT_EQ(main.Item("MNU_OPERATIVE_STORE")->text().toStdString(), "Operative store");
    item->LanguageChanged("CZ");
    EXPECT_EQ(main.Item("MNU_INCOME_INTO_STORE")->text().toStdString(), "Příjem na sklad");
    EXPECT_EQ(main.TopLevelNames()[3], "MNU_OPERATIVE_STORE");
}

// The plug-in's file-format descriptions follow its language from the
// installation's FileFormats.<language id> (the build's Langs folder, beside
// the folder of this program). The test reaches the library's own table by
// its symbol, as no export hands it out.
TEST_F(StockpadFrame, FileFormatDescriptionsComeFromTheLanguageFiles) {
    using TTexts = std::array<std::string, kFileFormatCount>& (*)();
    // RTLD_NOLOAD returns a handle only when the library is already in memory. A wrong path
    // therefore fails the assertion instead of loading a second copy with a table of its own. The
    // handle counts as one more reference, which the dlclose at the end gives back.
    void* library = dlopen((dir.path() / "common" / "Stockpad.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr);
    // The mangled name contains the namespace, the function name and the ABI tag of std::string.
    // Renaming or moving the function still compiles, and only the next assertion shows the break.
    const auto texts = reinterpret_cast<TTexts>(dlsym(library, "_ZN2kx23StockpadFileFormatTextsB5cxx11Ev"));
    ASSERT_NE(texts, nullptr) << dlerror();
    // The indexes are found in this program's table and used on the library's array, so both must
    // list the formats in the same order.
    const size_t jpg = FindFileFormat("jpg"), dib = FindFileFormat("dib"), xls = FindFileFormat("xls");
    // Czech comes twice so that the last step proves a switch back from English, not just the
    // first setting.
    const struct {
        const char* language;
        const char* jpg;
        const char* dib;
        const char* xls;
    } cases[] = {
        {"CZ", "Obrázky JPG", "Bitmapy Windows nezávislé na zařízení", "Sešity MS Excel"},
        // The English file mends the table's own spelling.
        {"EN", "JPG images", "Device independent Windows bitmaps", "MS Excel sheets"},
        {"CZ", "Obrázky JPG", "Bitmapy Windows nezávislé na zařízení", "Sešity MS Excel"},
    };
    EXPECT_EQ(FileFormatInfo(dib).Description, "Device independent Windows bitmaps");
    for (const auto& c : cases) {
        item->LanguageChanged(c.language);
        // texts() returns a reference to the library's live array, so each call sees what the
        // preceding LanguageChanged wrote.
        EXPECT_EQ(texts()[jpg], c.jpg) << c.language;
        EXPECT_EQ(texts()[dib], c.dib) << c.language;
        EXPECT_EQ(texts()[xls], c.xls) << c.language;
        EXPECT_EQ(texts()[0], FileFormatInfo(0).Description);  // the unknown format has no text
    }
    dlclose(library);
}

TEST_F(StockpadFrame, EachItemOpensTheWizardOfItsKindAndTheOrderItemNothing) {
    // Has to be written before InitForm, which decides there whether the order item exists.
    WriteIni("[Stockpad]\nOrdering=1\n");
    TfrmMain main(kMenuImages);
    cache.InitForm(&main, "");
    cache.InitForm(&main, "");  // offered twice: still one wizard per click
    // The wizard shows the picture of its kind; without a host answer it
    // opens without a message.
    std::vector<std::string> opened;
    for (const char* name : {"MNU_ORDER_FOR_STORE", "MNU_INCOME_INTO_STORE", "MNU_DISTRIBUTE_FROM_STORE",
                             "MNU_TRANSFER_BETWEEN_STORE"}) {
        ASSERT_NE(main.Item(name), nullptr) << name;
        // Triggering an item that opens a wizard blocks until the wizard closes, so the code that
        // closes it must be armed first. The order item opens nothing and gets no such code.
        if (std::string_view(name) != "MNU_ORDER_FOR_STORE")
            test::OnModal([&](QWidget* wizard) {
                // Records the window name and every picture not hidden, so a wizard showing two
                // pictures, or none, would not match the expected text.
                std::string seen = wizard->objectName().toStdString();
                for (const char* picture : {"imgIncoming", "imgTransfer", "imgDistribution"})
                    if (QWidget* shown = wizard->findChild<QWidget*>(picture); shown && !shown->isHidden())
                        seen += std::string(" ") + picture;
                opened.push_back(seen);
                // Ends the modal loop, which lets trigger() return and the next item take its
                // turn.
                wizard->close();
            });
        main.Item(name)->trigger();
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"frmStockpad imgIncoming", "frmStockpad imgDistribution",
                                                "frmStockpad imgTransfer"}));
}

TEST_F(StockpadFrame, TheMenuOpensWithTheItemsThatNeedAConnectionFollowingIt) {
    WriteIni("[Stockpad]\nOrdering=1\n");
    TfrmMain main(kMenuImages);
    cache.InitForm(&main, "");
    QMenu* menu = main.Item("MNU_OPERATIVE_STORE")->menu();
    ASSERT_NE(menu, nullptr);
    // One digit for each item in menu order: order, income, distribution, transfer. "0001" thus
    // means that only the transfer item can be used.
    const auto enabled = [&] {
        std::string flags;
        for (const char* name : {"MNU_ORDER_FOR_STORE", "MNU_INCOME_INTO_STORE", "MNU_DISTRIBUTE_FROM_STORE",
                                 "MNU_TRANSFER_BETWEEN_STORE"})
            flags += main.Item(name)->isEnabled() ? '1' : '0';
        return flags;
    };

    // No connection: a plain box says so; transfer reports it itself later.
    std::string shown;
    // Armed before the signal, because the box holds up the emit below until it is closed.
    test::OnModal([&](QWidget* box) {
        for (QLabel* label : box->findChildren<QLabel*>()) shown += label->text().toStdString();
        box->close();
    });
    // Emitting the signal runs the plug-in's handler at once, without showing a popup that would
    // need closing.
    emit menu->aboutToShow();
    EXPECT_EQ(shown, "Databáze není připojena.");
    EXPECT_EQ(enabled(), "0001");

    TAppMainRequestHost host;
    // Gives the same connection lines whatever request type comes in.
    host.Answer = [](int32_t, const std::string&) { return std::string("TCP_Connection=77\r\nTCP_Socket=78"); };
    SetAppMainRequestHost(&host);
    shown.clear();
    emit menu->aboutToShow();
    EXPECT_EQ(shown, "");
    EXPECT_EQ(enabled(), "1111");
}

TEST_F(StockpadFrame, UnloadingTakesTheMergedMenuAway) {
    TfrmMain main(kMenuImages);
    cache.InitForm(&main, "");
    ASSERT_NE(main.Item("MNU_INCOME_INTO_STORE"), nullptr);
    // The window outlives the library in this test, so everything the merge added must be gone
    // when Unload returns.
    item->Unload();
    EXPECT_EQ(main.Item("MNU_OPERATIVE_STORE"), nullptr);
    EXPECT_EQ(main.Item("MNU_INCOME_INTO_STORE"), nullptr);
    EXPECT_EQ(main.TopLevelNames(), (std::vector<std::string>{"miFile", "miView", "miWindows", "miHelp"}));
}

// The test host prints the main menu as the plug-in left it.
TEST_F(StockpadFrame, TheTestHostShowsTheMenuAtTheFourthPlace) {
    const test::TPlugHostRun run = test::RunPlugHost({"Stockpad.so"}, (dir.path() / "user").string());
    ASSERT_EQ(run.ExitCode, 0) << run.Errors;
    std::vector<std::string> top;
    // Items of a submenu are indented, and a tab ends the name. The closing line "events 0" is not
    // indented either, so five menus and that line make the 6 expected below.
    for (const std::string& line : run.Lines)
        if (!line.starts_with(" ")) top.push_back(line.substr(0, line.find('\t')));
    ASSERT_EQ(top.size(), 6u) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(top[3], "MNU_OPERATIVE_STORE");
    // The columns are name, caption and shortcut. The tab at the end is an empty shortcut, so it
    // belongs to the match.
    const auto at = std::find(run.Lines.begin(), run.Lines.end(), "MNU_OPERATIVE_STORE\tOperativní sklad\t");
    ASSERT_NE(at, run.Lines.end()) << ::testing::PrintToString(run.Lines);
    EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
              (std::vector<std::string>{"  MNU_INCOME_INTO_STORE\tPříjem na sklad\tAlt+P",
                                        "  MNU_DISTRIBUTE_FROM_STORE\tVýdej ze skladu\tAlt+V",
                                        "  MNU_TRANSFER_BETWEEN_STORE\tPřevod mezi sklady\t"}));
    EXPECT_EQ(run.Lines.back(), "events 0");

    // In English, with the order item asked for in the user's Stockpad.ini.
    WriteIni("[Stockpad]\nOrdering=1\n");
    std::filesystem::create_directories(dir.path() / "user" / "Bin");
    // The language of the separate host process comes from this file in the user folder, not from
    // the CZ given to the cache in SetUp.
    std::ofstream(dir.path() / "user" / "Bin" / "Product.ini") << "[Misc]\nLanguage=english.xml\n";
    const test::TPlugHostRun english = test::RunPlugHost({"Stockpad.so"}, (dir.path() / "user").string());
    ASSERT_EQ(english.ExitCode, 0) << english.Errors;
    const auto store = std::find(english.Lines.begin(), english.Lines.end(), "MNU_OPERATIVE_STORE\tOperative store\t");
    ASSERT_NE(store, english.Lines.end()) << ::testing::PrintToString(english.Lines);
    EXPECT_EQ(*(store + 1), "  MNU_ORDER_FOR_STORE\tOrder for store\t");
    EXPECT_EQ(*(store + 2), "  MNU_INCOME_INTO_STORE\tIncome to store\tAlt+P");
}

TEST_F(StockpadFrame, TheTestHostPrintsWhyALibraryDidNotLoad) {
    // No user folder is passed, yet the host still gets the one of SetUp through the inherited
    // environment.
    const test::TPlugHostRun missing = test::RunPlugHost({(dir.path() / "Nowhere.so").c_str()});
    EXPECT_EQ(missing.ExitCode, 1);
    ASSERT_EQ(missing.Lines.size(), 1u);
    EXPECT_NE(missing.Lines[0].find("Nowhere.so"), std::string::npos) << missing.Lines[0];
    // A library with no InitPlugIn: the cache's own error text.
    const test::TPlugHostRun bare = test::RunPlugHost({KX_BARE_SO});
    EXPECT_EQ(bare.ExitCode, 1);
    ASSERT_EQ(bare.Lines.size(), 1u);
    // Only the fixed beginning is compared; what follows it is left open.
    EXPECT_EQ(bare.Lines[0].rfind("Library has no proper interface. ", 0), 0u) << bare.Lines[0];
    const test::TPlugHostRun abi = test::RunPlugHost({KX_WRONG_ABI_SO});
    EXPECT_EQ(abi.ExitCode, 1);
    EXPECT_EQ(abi.Lines, std::vector<std::string>{"Invalid memory management (" +
                                                  std::filesystem::path(KX_WRONG_ABI_SO).filename().string() + ")"});
}

}  // namespace
}  // namespace kx

