// The import chooser against the real KxSrv4: a plug-in's script sent as
// the main window sends it, the session's answer routed back to the chooser.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <filesystem>

#include "client/ui/import/impwiz_host.h"
#include "client/ui/solution_session.h"
#include "common/language/language_manager.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Runs the import chooser with a real plug-in library against a real server and checks the outcome
// in the database. SetUp installs the Contacts plug-in in a temporary folder and connects the
// chooser's callbacks to the session's connection. A script leaves through OnImportData, and its
// answer comes back through the session's OnSqlTxtDone, which a TImportChooserRouting object hands
// to the chooser. That object has to live until the answer has arrived.
class ImportChooserOnServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        test::QtApp();
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        // Class 100 is the class in which Count looks for the plug-in's objects.
        ASSERT_NO_FATAL_FAILURE(Start("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 100, 'Contact', 0);\n"));
        fs::create_directories(dir / "PlugIns");
        // Folder and library may be written by their owner only; the chooser does not list
        // libraries that others could change.
        fs::permissions(dir / "PlugIns", fs::perms(0755));
        const fs::path to = dir / "PlugIns" / "Contacts.so";
        fs::copy_file(fs::path(KX_TEST_IMPORT_PLUGIN_DIR) / "Contacts.so", to);
        fs::permissions(to, fs::perms(0755));
        chooser = std::make_unique<TfrmImpWiz>();
        chooser->PlugInsFolder = (dir / "PlugIns").string();
        chooser->LogsFolder = (dir / "Logs").string();
        // The callbacks receive a function that returns the connection record, not the record
        // itself.
        const TImportChooserCallbacks callbacks = ImportChooserCallbacks([this] { return &rec; });
        chooser->OnImportData = callbacks.ImportData;
        chooser->OnUniversalImport = callbacks.UniversalImport;
        chooser->OnDocumentsImport = callbacks.DocumentsImport;
    }
    void TearDown() override { LanguageManager().ClearTexts(); }
    std::string Count(const std::string& name) {
        return Value("select count(*) as V from objects where class_id=100 and name='" + name + "'");
    }

    test::TempDir dir;
    std::unique_ptr<TfrmImpWiz> chooser;
};

TEST_F(ImportChooserOnServer, ThePlugInsScriptRunsOnTheServerAndItsAnswerEndsTheChooser) {
    bool earlier = false;
    // Stands for a handler that was installed before the chooser came into use.
    session->OnSqlTxtDone = [&](TKartexOpenDatabase&, const std::string&) { earlier = true; };
    {
        // Takes over the session's handler for this block and gives it back at the closing brace,
        // so the wait for the answer must stay inside.
        const TImportChooserRouting routing(session);
        chooser->show();
        // The first click leaves the welcome page, the second runs the selected plug-in, and the
        // third, after the ready page, sends its script.
        chooser->sbNext->click();
        chooser->sbNext->click();
        ASSERT_EQ(chooser->pcImp->currentWidget(), chooser->tsReady) << chooser->ReportText();
        chooser->sbNext->click();
        ASSERT_TRUE(WaitUntil([&] { return chooser->pcImp->currentWidget() == chooser->tsFinish; }))
            << ui.AllConsole() << server.ReadLog();
    }
    EXPECT_TRUE(chooser->ImportSucceeded) << chooser->ReportText();
    EXPECT_EQ(chooser->ReportText(), "Contacts (Firebird)\n" + LangConst("STR_IMPORTDONE"));
    // The report alone could be wrong, so the object made by the script is looked up on the
    // server.
    EXPECT_EQ(Count("Plugged"), "1");
    // The session's own handler is back and the chooser no longer hears it.
    ASSERT_TRUE(session->OnSqlTxtDone);
    // Called by hand to show that the restored handler is the earlier one.
    session->OnSqlTxtDone(*session, "");
    EXPECT_TRUE(earlier);
}

TEST_F(ImportChooserOnServer, UnattendedAFailedScriptIsReportedLoggedAndLeavesNothing) {
    const TImportChooserRouting routing(session);
    chooser->AutoRun = true;
    chooser->AutoModule = "Contacts.so";
    // The plug-in accepts the 300 characters and the server refuses them, so the failure comes
    // from the running script.
    chooser->AutoParams = "plugin=Contacts.so,name=" + std::string(300, 'n');  // longer than a name may be
    chooser->show();
    // No button is pressed: with AutoRun set, showing the chooser starts the run, and the chooser
    // closes itself at the end.
    ASSERT_TRUE(WaitUntil([&] { return !chooser->isVisible(); })) << server.ReadLog();
    EXPECT_FALSE(chooser->ImportSucceeded);
    const std::string report = chooser->ReportText();
    EXPECT_EQ(report.rfind("Contacts (Firebird)\n" + LangConst("STR_IMPORTERROR") + "\n\n", 0), 0u) << report;
    EXPECT_GT(report.size(), 60u) << report;  // the server's reason follows
    // The Logs folder is new for this test, so numbering starts at 001.
    EXPECT_EQ(fs::path(chooser->LastLogFile).filename().string(), "Import_001.log");
    // The script failed as a whole, with no object of the class left behind.
    EXPECT_EQ(Value("select count(*) as V from objects where class_id=100"), "0");
}

TEST_F(ImportChooserOnServer, WithoutALoggedInConnectionTheBuiltInImportsReportIt) {
    rec.LoginState = lsNotLoggedIn;
    std::string report;
    const TImportChooserCallbacks callbacks = ImportChooserCallbacks([this] { return &rec; });
    // Returns 1, the result for a failure whose reason is in report. It is returned before a form
    // is needed, so null will do.
    EXPECT_EQ(callbacks.UniversalImport(nullptr, "", report, false, ""), 1);
    EXPECT_EQ(report, LangConst("MT_NOACTIVECONNECTION"));
    report.clear();
    EXPECT_EQ(callbacks.DocumentsImport(nullptr, "", report), 1);
    EXPECT_EQ(report, LangConst("MT_NOACTIVECONNECTION"));
    // Set back because rec belongs to the fixture's session, which is still to be closed.
    rec.LoginState = lsLoggedIn;
}

}  // namespace
}  // namespace kx
