// The import chooser offscreen over the test import plug-ins: which
// libraries it lists, how each plug-in result ends, the built-in modules,
// the unattended mode and the numbered report logs.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>

#include "client/ui/import/impwiz.h"
#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Exercises the import chooser without a server, with small plug-in libraries that each show one
// behaviour and with lambdas in place of the built-in imports. Place copies a library into a
// temporary plug-ins folder, Chooser creates a window on it, and RunSelected presses Next until
// the chosen module has run. A run ends on the ready page, on the finish page with a report, back
// on the list, or with the window closed. The server's answer is imitated by calling
// ImportFinished. Each test has its own folders, so log numbers start again at 001.
const fs::path kBuilt = KX_TEST_IMPORT_PLUGIN_DIR;
// NotImport is in none of the expected lists, and English appears only under the English language.
// Lines13 and Lines14 are placed by their own test and are missing here, so that they do not
// disturb the expected list.
const char* const kAll[] = {"Contacts", "English", "NotImport", "Master43", "NoMaster",
                            "NoExport", "Failing",  "Silent",    "Cancelling", "NoData"};

// Unlike the fixture with a server, this one creates no chooser in SetUp, because the tests first
// decide which libraries lie in the folder.
class ImportChooser : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        plugins = dir / "PlugIns";
        fs::create_directories(plugins);
        // Set explicitly so that the result does not depend on the umask; libraries in a folder
        // that others may write to are not listed.
        fs::permissions(plugins, fs::perms(0755));
    }
    void TearDown() override { LanguageManager().ClearTexts(); }

    // A built test plug-in placed into folder, writable by its owner only.
    static void Place(const std::string& name, const fs::path& folder, const std::string& as = {}) {
        const fs::path to = folder / ((as.empty() ? name : as) + ".so");
        fs::copy_file(kBuilt / (name + ".so"), to, fs::copy_options::overwrite_existing);
        fs::permissions(to, fs::perms(0755));
    }
    // The module name selects the row to run. Without AutoRun it starts nothing, and with no name
    // the first row is selected.
    std::unique_ptr<TfrmImpWiz> Chooser(const std::string& module = {}) {
        auto chooser = std::make_unique<TfrmImpWiz>();
        chooser->PlugInsFolder = plugins.string();
        chooser->LogsFolder = (dir / "Logs").string();
        chooser->AutoModule = module;
        return chooser;
    }
    // Reads the rows in the order shown, so comparing the result also checks the sorting.
    static std::vector<std::string> Captions(const TfrmImpWiz& chooser) {
        std::vector<std::string> captions;
        for (int i = 0; i < chooser.lvPlugins->topLevelItemCount(); ++i)
            captions.push_back(chooser.lvPlugins->topLevelItem(i)->text(0).toStdString());
        return captions;
    }
    // Shown, and Next pressed on the welcome page and on the module list.
    static void RunSelected(TfrmImpWiz& chooser) {
        chooser.show();
        chooser.sbNext->click();
        ASSERT_EQ(chooser.pcImp->currentWidget(), chooser.tsPlugIns);
        chooser.sbNext->click();
    }

    test::TempDir dir;
    fs::path plugins;
};

TEST_F(ImportChooser, ListsTheImportPlugInsOfTheLanguageSortedWithTheBuiltInModules) {
    for (const char* name : kAll) Place(name, plugins);
    fs::create_directories(plugins / "sub");
    fs::permissions(plugins / "sub", fs::perms(0755));
    // The same library under another name in a sub-folder. It is listed as a second "Contacts
    // (Firebird)", so sub-folders are searched and the caption comes from the library, not from
    // the file name.
    Place("Contacts", plugins / "sub", "Deeper");
    auto chooser = Chooser();
    // The built-in modules are listed because their callbacks are set; nothing is run here, so the
    // returned 2 is not used.
    chooser->OnUniversalImport = [](QWidget*, const std::string&, std::string&, bool, const std::string&) { return 2; };
    chooser->OnDocumentsImport = [](QWidget*, const std::string&, std::string&) { return 2; };
    chooser->show();
    // Eight of the ten placed libraries, the copy in the sub-folder and the two built-in modules
    // give eleven rows.
    EXPECT_EQ(Captions(*chooser),
              (std::vector<std::string>{"Cancelling", "Contacts (Firebird)", "Contacts (Firebird)", "Failing",
                                        "Import dokumentů", "Master43", "NoData", "NoExport", "NoMaster", "Silent",
                                        "Univerzální import"}));
    // The first row is selected and its description shown, with the platform.
    EXPECT_EQ(chooser->lvPlugins->currentItem(), chooser->lvPlugins->topLevelItem(0));
    // Row 1 is the first of the two Contacts rows, after Cancelling.
    chooser->lvPlugins->setCurrentItem(chooser->lvPlugins->topLevelItem(1));
    const std::string detail = chooser->mPDetail->toPlainText().toStdString();
    EXPECT_EQ(detail.substr(0, 15), "Contacts import");
    EXPECT_NE(detail.find(LangFormat("STR_IMPORTDBP", {"Firebird"})), std::string::npos) << detail;

    ASSERT_TRUE(LanguageManager().SetLanguage("english.xml"));
    // Without their callbacks the built-in modules disappear from the list, which leaves the one
    // English plug-in.
    chooser->OnUniversalImport = nullptr;
    chooser->OnDocumentsImport = nullptr;
    chooser->FillModuleList();
    EXPECT_EQ(Captions(*chooser), (std::vector<std::string>{"English"}));
}

TEST_F(ImportChooser, TheWelcomePageHasTheWindowColourAndThePictureTheOthersTheHeaderAndTheButtonFace) {
    auto chooser = Chooser();
    // The plug-ins folder is empty, so this is the only row. Its failure is a short way to the
    // finish page.
    chooser->OnDocumentsImport = [](QWidget*, const std::string&, std::string& report) {
        report = "broken";
        return 1;
    };
    chooser->resize(600, 440);
    chooser->show();
    // Measures the gaps around Cancel and the button to its left, and returns Cancel's top offset,
    // from which the gap to Back is worked out. QRect::right() is the last pixel inside the
    // rectangle, hence the 1 subtracted: in a panel 600 wide, a right() of 591 leaves a gap of 8.
    const auto buttonGaps = [&](QPushButton* left) {
        const QRect cancel = chooser->sbCancel->geometry(), next = left->geometry();
        const int top = cancel.top();
        EXPECT_GT(top, 0);
        // Cancel keeps its top offset from the right edge; the next button the same gap from Cancel.
        EXPECT_EQ(chooser->pButtons->width() - 1 - cancel.right(), top);
        EXPECT_EQ(cancel.left() - 1 - next.right(), top);
        return top;
    };
    struct TLook {
        bool welcome;
        QWidget* page;
    };
    // The order matters: the chooser opens on the welcome page, and the click in the second pass
    // brings it to the list.
    for (const TLook& look : {TLook{true, chooser->tsWelcome}, TLook{false, chooser->tsPlugIns}}) {
        if (!look.welcome) chooser->sbNext->click();
        ASSERT_EQ(chooser->pcImp->currentWidget(), look.page);
        EXPECT_EQ(chooser->palette().color(QPalette::Window), ToQColor(look.welcome ? clWindow : clBtnFace));
        EXPECT_EQ(chooser->imWizard->isVisible(), look.welcome);
        EXPECT_EQ(chooser->pHeader->isVisible(), !look.welcome);
        EXPECT_EQ(chooser->bvHeader->isVisible(), !look.welcome);
        EXPECT_EQ(chooser->bvButtons->isVisible(), !look.welcome);
        EXPECT_EQ(chooser->sbBack->isVisible(), !look.welcome);
        // Back is placed at half this value in whole pixels, so an odd gap is rounded down.
        const int top = buttonGaps(chooser->sbNext);
        // Back sits half the gap left of Next.
        if (!look.welcome)
            EXPECT_EQ(chooser->sbNext->geometry().left() - 1 - chooser->sbBack->geometry().right(), top / 2);
    }
    // The hint to press Next keeps its left offset as its bottom margin.
    chooser->sbBack->click();
    const QRect hint = chooser->lbWelcomeNext->geometry();
    EXPECT_EQ(chooser->tsWelcome->height() - 1 - hint.bottom(), hint.left());
    EXPECT_FALSE(chooser->imWizard->pixmap().isNull());
    // The picture stands left of the pages.
    EXPECT_LE(chooser->imWizard->geometry().right(), chooser->pcImp->geometry().left());

    // On the finish page Back takes Next's place.
    chooser->sbNext->click();
    chooser->sbNext->click();
    ASSERT_EQ(chooser->pcImp->currentWidget(), chooser->tsFinish);
    EXPECT_FALSE(chooser->sbNext->isVisible());
    // The same measurement with Back as the button next to Cancel.
    buttonGaps(chooser->sbBack);
    EXPECT_EQ(chooser->palette().color(QPalette::Window), ToQColor(clBtnFace));
    // Widening the window keeps the buttons at the right.
    chooser->resize(800, 440);
    // Lets pending events be handled before the new positions are read.
    QCoreApplication::processEvents();
    buttonGaps(chooser->sbBack);
}

TEST_F(ImportChooser, PlugInsOthersMayWriteOrInSuchAFolderAreNotListed) {
    // Two separate cases: here the library is protected but its folder is open to all, while
    // GroupWritable.so lies in a good folder but may itself be written by the group.
    const fs::path shared = plugins / "shared";
    fs::create_directories(shared);
    Place("Contacts", shared);
    fs::permissions(shared, fs::perms(0777));
    Place("Contacts", plugins, "GroupWritable");
    fs::permissions(plugins / "GroupWritable.so", fs::perms(0775));
    auto chooser = Chooser();
    chooser->show();
    EXPECT_TRUE(Captions(*chooser).empty());
    chooser->sbNext->click();
    // The list page can be reached without modules, but it leads no further.
    EXPECT_EQ(chooser->pcImp->currentWidget(), chooser->tsPlugIns);
    EXPECT_FALSE(chooser->sbNext->isEnabled());
    // The same library in a folder of the user's own is listed.
    fs::permissions(shared, fs::perms(0755));
    chooser->FillModuleList();
    EXPECT_EQ(Captions(*chooser), (std::vector<std::string>{"Contacts (Firebird)"}));
    EXPECT_TRUE(chooser->sbNext->isEnabled());
}

TEST_F(ImportChooser, FailuresEndOnTheReportPageAndEachReportGetsTheNextLog) {
    for (const char* name : kAll) Place(name, plugins);
    // This message names the library by its full path, the others by file name or not at all.
    const std::string noExport = (plugins / "NoExport.so").string();
    struct {
        const char* module;
        std::string message;
    } cases[] = {
        {"Master43.so", "Importní modul \"Master43.so\" je pro verzi programu 4.3.0.0."},
        {"NoMaster.so", "Importní modul \"NoMaster.so\" nemá určenou kompatibilní verzi programu."},
        {"NoExport.so", "Library has no proper interface (\"" + noExport + "\")"},
        {"Failing.so", "Zdrojový soubor nelze číst"},
        {"NoData.so", "There are no data to import"},
    };
    int number = 0;
    for (const auto& c : cases) {
        // A new chooser for each case, with the same Logs folder, so the numbers run on from one
        // window to the next.
        auto chooser = Chooser(c.module);
        ASSERT_NO_FATAL_FAILURE(RunSelected(*chooser));
        ASSERT_EQ(chooser->pcImp->currentWidget(), chooser->tsFinish) << c.module;
        EXPECT_FALSE(chooser->sbNext->isVisible());
        const std::string caption = chooser->SelectedCaption();
        // The report is the caption, the general error text and the exception with its message,
        // with a blank line between them.
        const std::string expected = caption + "\n\n" + LangConst("STR_IMPORTERROR") +
                                     "\n\nVyjímka EImportPlugInError: " + c.message;
        EXPECT_EQ(chooser->ReportText(), expected) << c.module;
        // Back returns to the list; the chooser stays usable.
        chooser->sbBack->click();
        EXPECT_EQ(chooser->pcImp->currentWidget(), chooser->tsPlugIns);
        // Closed before the log is looked at, so going back to the list must not have lost the
        // report.
        chooser->Close();
        char log[32];
        // The first case expects Import_001.log, the fifth Import_005.log.
        std::snprintf(log, sizeof log, "Import_%03d.log", ++number);
        EXPECT_EQ(fs::path(chooser->LastLogFile).filename().string(), log) << c.module;
        // The log holds the report unchanged, followed by one newline.
        EXPECT_EQ(test::ReadFile(chooser->LastLogFile), expected.substr(0, expected.size()) + "\n");
        EXPECT_FALSE(chooser->ImportSucceeded);
    }
}

TEST_F(ImportChooser, ASilentFailureReturnsToTheListAndCancellingClosesWithoutLog) {
    Place("Silent", plugins);
    Place("Cancelling", plugins);
    auto silent = Chooser("Silent.so");
    ASSERT_NO_FATAL_FAILURE(RunSelected(*silent));
    // A plug-in that fails without a message gets no report page, so the user can choose another
    // module at once.
    EXPECT_EQ(silent->pcImp->currentWidget(), silent->tsPlugIns);
    EXPECT_TRUE(silent->isVisible());
    auto cancelling = Chooser("Cancelling.so");
    ASSERT_NO_FATAL_FAILURE(RunSelected(*cancelling));
    EXPECT_FALSE(cancelling->isVisible());
    EXPECT_FALSE(cancelling->ImportSucceeded);
    EXPECT_TRUE(cancelling->LastLogFile.empty());
    // Number 001 is still free, so neither of the two runs wrote a log.
    EXPECT_FALSE(fs::exists(dir / "Logs" / "Import_001.log"));
}

TEST_F(ImportChooser, DataGoToTheHostAfterTheSummaryAndTheAnswerEndsTheRun) {
    Place("Contacts", plugins);
    // An empty text is the answer for success, any other is the server's error. Declaring the
    // variable as std::string turns the literals into strings, so that empty() can be asked.
    for (const std::string error : {"", "Tabulka chybí"}) {
        auto chooser = Chooser();
        std::string sent;
        // Keeps the script instead of sending it, so the chooser stays on the progress page until
        // the test answers.
        chooser->OnImportData = [&](const std::string& script) { sent = script; };
        ASSERT_NO_FATAL_FAILURE(RunSelected(*chooser));
        ASSERT_EQ(chooser->pcImp->currentWidget(), chooser->tsReady);
        EXPECT_EQ(chooser->mReady->toPlainText().toStdString(), "Importuje se 1 objekt");
        EXPECT_NE(chooser->ImportData.find("make_new_object"), std::string::npos);
        chooser->sbNext->click();
        EXPECT_EQ(sent, chooser->ImportData);
        EXPECT_EQ(chooser->pcImp->currentWidget(), chooser->tsProgress);
        // Once the script is with the host, the run can no longer be cancelled from the window.
        EXPECT_FALSE(chooser->sbCancel->isEnabled());
        EXPECT_TRUE(chooser->TimerProgress.isActive());
        // The answer goes through the global ImportWizard, which has to point to the chooser now
        // open.
        ImportWizard->ImportFinished(error);
        EXPECT_EQ(chooser->pcImp->currentWidget(), chooser->tsFinish);
        // The timer must stop with the run, whether it succeeded or failed.
        EXPECT_FALSE(chooser->TimerProgress.isActive());
        EXPECT_EQ(chooser->ImportSucceeded, error.empty());
        EXPECT_EQ(chooser->ReportText(), error.empty()
                                             ? "Contacts (Firebird)\n" + LangConst("STR_IMPORTDONE")
                                             : "Contacts (Firebird)\n" + LangConst("STR_IMPORTERROR") + "\n\n" + error);
    }
}

TEST_F(ImportChooser, ASummaryOfFourteenLinesGetsAScrollBarThirteenDoNot) {
    // The two sides of the limit: at 13 lines the bar is off, at 14 it may appear.
    for (const auto& [name, policy] : {std::pair{"Lines13", Qt::ScrollBarAlwaysOff}, std::pair{"Lines14", Qt::ScrollBarAsNeeded}}) {
        Place(name, plugins);
        // In the second pass both libraries are in the folder, so the module name is needed to
        // select the right one.
        auto chooser = Chooser(std::string(name) + ".so");
        ASSERT_NO_FATAL_FAILURE(RunSelected(*chooser));
        ASSERT_EQ(chooser->pcImp->currentWidget(), chooser->tsReady) << name;
        EXPECT_EQ(chooser->mReady->verticalScrollBarPolicy(), policy) << name;
        // Confirms that the plug-ins really deliver 13 and 14 lines, without which the policy
        // check would prove nothing.
        EXPECT_EQ(chooser->mReady->toPlainText().split('\n').size(), std::string(name) == "Lines13" ? 13 : 14);
    }
}

TEST_F(ImportChooser, BuiltInModulesGetTheSchemeAndTheSourceAndReportTheirEnd) {
    struct Call {
        std::string scheme, source;
        bool autoMode = false;
    } call;
    // Captured by reference, so the test can change the outcome between two runs of the same
    // chooser.
    int result = 0;
    // No Rows.imp is placed in the folder: the name selects the universal import and is handed to
    // it as the scheme.
    auto chooser = Chooser("Rows.imp");
    // The quotes keep the parameter with its spaces together. The spaces around the value are
    // dropped and the one inside stays, so the source becomes "/data/a b.csv".
    chooser->AutoParams = "plugin=Rows.imp,\"file= /data/a b.csv \"";
    chooser->OnUniversalImport = [&](QWidget* form, const std::string& scheme, std::string& report, bool autoMode,
                                     const std::string& source) {
        EXPECT_EQ(form, chooser.get());
        call = {scheme, source, autoMode};
        report = result == 1 ? "Soubor chybí" : "";
        return result;
    };
    chooser->OnDocumentsImport = [](QWidget*, const std::string&, std::string&) { return 2; };
    ASSERT_NO_FATAL_FAILURE(RunSelected(*chooser));
    EXPECT_EQ(call.scheme, "Rows.imp");
    EXPECT_EQ(call.source, "/data/a b.csv");
    // Parameters alone do not make the run unattended; that takes AutoRun.
    EXPECT_FALSE(call.autoMode);
    EXPECT_TRUE(chooser->ImportSucceeded);
    EXPECT_EQ(chooser->ReportText(), LangConst("IMP_UNIVERSAL") + "\n" + LangConst("STR_IMPORTDONE"));
    result = 1;
    chooser->sbBack->click();
    // The row is still selected after Back, so Next runs the same module again, this time with
    // result 1 and its report.
    chooser->sbNext->click();
    EXPECT_EQ(chooser->ReportText(), LangConst("IMP_UNIVERSAL") + "\n\n" + LangConst("STR_IMPORTERROR") +
                                         "\n\nVyjímka EImportPlugInError: Soubor chybí");
    // The documents import cancelled closes the chooser.
    chooser->sbBack->click();
    // Only the two built-in modules are listed, and "Import dokumentů" sorts before "Univerzální
    // import". Its callback returns 2, the result for a cancelled import.
    chooser->lvPlugins->setCurrentItem(chooser->lvPlugins->topLevelItem(0));
    ASSERT_EQ(chooser->SelectedKind(), imkDocuments);
    chooser->sbNext->click();
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(ImportChooser, UnattendedItRunsTheNamedModuleClosesAndLogsWithoutPasswords) {
    Place("Failing", plugins);
    // Spelled in another case than the file, and still found.
    auto chooser = Chooser("failing.SO");
    chooser->AutoRun = true;
    chooser->AutoParams = "plugin=Failing.so,Password=tajne,name=X";
    chooser->show();
    ASSERT_TRUE(WaitUntil([&] { return !chooser->isVisible(); }));
    const std::string log = test::ReadFile(chooser->LastLogFile);
    // The parameters follow the report in the log, one to a line, with the password's value
    // replaced by asterisks.
    EXPECT_NE(log.find("Zdrojový soubor nelze číst\n\nplugin=Failing.so\nPassword=***\nname=X\n"), std::string::npos)
        << log;
    // Searches the whole log, since the password must not appear in any other place either.
    EXPECT_EQ(log.find("tajne"), std::string::npos);

    // A module that matches no row: closed without a run and without a log.
    auto missing = Chooser("Missing.so");
    missing->AutoRun = true;
    bool ran = false;
    // The comma expression notes the call and then returns 0, the result for success.
    missing->OnDocumentsImport = [&](QWidget*, const std::string&, std::string&) { return ran = true, 0; };
    missing->show();
    ASSERT_TRUE(WaitUntil([&] { return !missing->isVisible(); }));
    EXPECT_FALSE(ran);
    EXPECT_TRUE(missing->LastLogFile.empty());
}

}  // namespace
}  // namespace kx
