// The documents import wizard offscreen against the real KxSrv4: a folder
// tree with awkward names imported, committed, rolled back, and closed with
// its transaction open.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <filesystem>

#include "client/ui/import/dimp_wizard.h"
#include "client/ui/import/uimp_wizard.h"
#include "client/ui/solution_session.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Clicks the wizard through its pages over a temporary folder tree, then asks the server by SQL
// what was really stored. The seed gives it a document class, a folder class, three properties and
// a target object. Fill enters the options, and RunToCommitPage goes on past the ready page to the
// commit page, where the import's transaction is still open. From there the tests commit, go back,
// roll back or close the window and compare object counts with the report. The counts follow from
// the files laid out in SetUp, so a change to that tree changes the expected numbers throughout.
const char* const kSeed =
    "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 100, 'Dokument', 0);\n"
    "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, -1, 'Slozka', 0);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (200, 'Cesta', 0);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-16, 'Vytvoreno', 0);\n"
    "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-3, 'Importovano', 0);\n"
    "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 100, 200);\n"
    "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 100, -16);\n"
    "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 100, -3);\n"
    "SELECT OBJECT_ID FROM MAKE_NEW_OBJECT(1, NULL, 1, 100, 'Target', NULL);\n";

// The session base supplies the server, the connection record rec and Value, which returns a
// query's result as text. That is why counts are compared with strings such as "6".
class DocumentsImportWizard : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        // The Qt application has to exist before a test creates its first widget.
        test::QtApp();
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        // An ASSERT inside Start leaves only Start itself, so the macro is needed to stop SetUp as
        // well when the server or the seed fails.
        ASSERT_NO_FATAL_FAILURE(Start(kSeed));
        // The seed lets the server choose the target's id, so it is read back here and kept for
        // building keys and queries.
        target = Value("select object_id as V from objects where name='Target'");
        // Five of these nine files are importable: a'b, x]]>y, $RID, Žába and sub/inner. The file
        // without an extension, the .tmp file and the two whose names begin with a dot are passed
        // over, and only-hidden therefore gets no object of its own.
        for (const char* file : {"a'b.txt", "x]]>y.txt", "$RID.txt", "Žába.pdf", "noext", ".hidden.txt",
                                 "sub/inner.doc", "sub/skip.tmp", "only-hidden/.x.txt"})
            test::WriteFile(tree / file, "x");
        // A folder with no files in it must not become an object either; the first test finds
        // "sub" as the single folder object.
        fs::create_directories(tree / "empty");
        // Paths are compared with the trailing slash, the form in which the wizard stores the
        // folder in its settings.
        root = tree.str() + "/";
    }
    void TearDown() override { LanguageManager().ClearTexts(); }

    // The wizard with its options filled as the pickers fill them.
    void Fill(TfrmDImpWiz& wizard) {
        // The wizard keeps its dimp.ini in this folder, so it is set before the window is shown.
        wizard.PlugInsFolder = (settings / "PlugIns").string();
        wizard.SetConnection(&rec);
        wizard.show();
        wizard.edFolder->setText(QString::fromStdString(tree.str()));
        wizard.edTarget->setText("Target");
        // The edit shows a name, while the key that identifies the object is kept in the edit's
        // hint. Both parts are set, as after a real pick.
        TfrmDImpWiz::SetHintKey(wizard.edTarget, {1, std::stoll(target)});
        wizard.edClass->setText("Dokument");
        TfrmDImpWiz::SetHintKey(wizard.edClass, {1, 100});
        // Emptied first because Fill may run twice on one wizard: the second time the property is
        // still there and Next would already be enabled.
        wizard.edProperty->clear();
        EXPECT_FALSE(wizard.sbNext->isEnabled());  // all four are needed
        wizard.edProperty->setText("Cesta");
        TfrmDImpWiz::SetHintKey(wizard.edProperty, {1, 200});
        EXPECT_TRUE(wizard.sbNext->isEnabled());
    }
    // Expects exactly the five importable files of SetUp. A test that adds a file must take these
    // steps itself, as the one with six files does. Callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE, since a failed ASSERT ends only this method.
    void RunToCommitPage(TfrmDImpWiz& wizard) {
        ASSERT_NO_FATAL_FAILURE(Fill(wizard));
        wizard.sbNext->click();
        ASSERT_EQ(wizard.pcDImp->currentWidget(), wizard.tsReady);
        // Only the beginning is compared, so that further text may follow the count.
        EXPECT_EQ(wizard.mReady->toPlainText().toStdString().substr(0, LangFormat("DIMP_READY", {5}).size()),
                  LangFormat("DIMP_READY", {5}));
        wizard.sbNext->click();
        // The ready page is there as soon as the click returns, but the commit page needs the
        // server's answers, so it is waited for. The server's log is printed if it never comes.
        ASSERT_TRUE(WaitUntil([&] { return wizard.pcDImp->currentWidget() == wizard.tsCommit; }))
            << server.ReadLog();
    }
    std::string Objects(int classId) {
        return Value("select count(*) as V from objects where class_id=" + std::to_string(classId));
    }
    // The value of a property of the file object of that name.
    std::string Prop(const std::string& name, int property) {
        std::string quoted;
        // Doubles apostrophes for the SQL literal: a'b becomes a''b.
        for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return Value("select p.data as V from object_props p join objects o on o.object_id=p.object_id where o.name='" +
                     quoted + "' and p.property_id=" + std::to_string(property));
    }

    // Two separate folders, so that the settings file never lies inside the tree being imported.
    test::TempDir tree, settings;
    std::string root, target;
};

TEST_F(DocumentsImportWizard, FilesAndTheirFoldersBecomeObjectsWithPathAndDatesOnCommit) {
    TfrmDImpWiz4 wizard;
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(wizard));
    // The three numbers are files found, files imported and errors. The report is compared whole
    // here, so a clean run adds no lines after them.
    EXPECT_EQ(wizard.ReportText, LangFormat("DIMP_STR_STATS", {5, 5, 0}));
    // Without errors the wizard proposes to commit; the tests with errors find the rollback
    // proposed instead.
    EXPECT_TRUE(wizard.rbCommit->isChecked());
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() == mrOk; })) << server.ReadLog();
    EXPECT_EQ(Objects(100), "6");  // five files and the target
    EXPECT_EQ(Objects(-1), "1");
    EXPECT_EQ(Value("select name as V from objects where class_id=-1"), "sub");
    // Names and paths arrive exactly, also where they look like markup or variables.
    for (const char* name : {"a'b", "x]]>y", "$RID", "Žába"}) {
        const std::string path = Value(std::string("select p.data as V from object_props p join objects o on ") +
                                       "o.object_id=p.object_id where p.property_id=200 and o.name=" +
                                       (std::string(name) == "a'b" ? "'a''b'" : "'" + std::string(name) + "'"));
        // Checks the folder and the stem separately, because the loop knows the object's name but
        // not the file's extension.
        EXPECT_EQ(fs::path(path).parent_path().string() + "/", root) << name;
        EXPECT_EQ(fs::path(path).stem().string(), name);
    }
    EXPECT_EQ(Prop("inner", 200), root + "sub/inner.doc");
    // The creation time depends on when the test runs, so only its length of 19 characters is
    // checked, and for the import time only that it begins with "20".
    EXPECT_EQ(Prop("inner", -16).size(), 19u) << Prop("inner", -16);
    EXPECT_EQ(Prop("inner", -3).substr(0, 2), "20");
    // The file in the sub-folder lies under the folder's object, the others under the target.
    EXPECT_EQ(Value("select o.name as V from object_tree t join objects f on f.object_id=t.object_id "
                    "join objects o on o.object_id=t.parent_id where f.name='inner'"),
              "sub");
    // Four files from the top folder and the object for "sub" make five; inner is not counted, as
    // its parent is "sub".
    EXPECT_EQ(Value("select count(*) as V from object_tree t where t.parent_id=" + target), "5");
    // The settings were written as the window left them.
    const std::string ini = (settings / "PlugIns" / "dimp.ini").string();
    // The folder was entered without a trailing slash and is stored with one.
    EXPECT_EQ(IniReadString(ini, "Folders", "1", ""), root);
    EXPECT_EQ(IniReadString(ini, "Options", "PropertyKey", ""), "1,200");
}

TEST_F(DocumentsImportWizard, BackOnTheCommitPageRollsBackAndKeepsTheWindowOpen) {
    TfrmDImpWiz4 wizard;
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(wizard));
    wizard.sbBack->click();
    // The page and the result are checked after the rollback has ended, not straight after the
    // click.
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Run().TransactionOpen(); }));
    EXPECT_EQ(wizard.pcDImp->currentWidget(), wizard.tsOptions);
    EXPECT_EQ(wizard.ModalResult(), mrNone);
    // Only the seeded target is left of class 100, so the five imported objects are gone.
    EXPECT_EQ(Objects(100), "1");
    // Rolling back from the commit page closes with 1.
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(wizard));
    wizard.rbRollback->setChecked(true);
    wizard.sbNext->click();
    // Waits for any result and compares it afterwards, so that a wrong one fails with its value
    // and not as a timeout.
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() != mrNone; }));
    EXPECT_EQ(wizard.ModalResult(), mrCancel);
    EXPECT_TRUE(wizard.ReportText.empty());
    EXPECT_EQ(Objects(100), "1");
}

TEST_F(DocumentsImportWizard, ClosingWithTheTransactionOpenRollsItBack) {
    // Held by pointer so that the first wizard can be destroyed before the second one is created.
    auto wizard = std::make_unique<TfrmDImpWiz4>();
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(*wizard));
    ASSERT_TRUE(wizard->Run().TransactionOpen());
    wizard->close();
    // Checked without waiting: the rollback must be complete when close returns.
    EXPECT_FALSE(wizard->Run().TransactionOpen());
    wizard.reset();
    // The rollback went out on the same connection: a new run starts afresh.
    TfrmDImpWiz4 again;
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(again));
    EXPECT_EQ(again.ReportText, LangFormat("DIMP_STR_STATS", {5, 5, 0}));
    again.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return again.ModalResult() == mrOk; }));
    EXPECT_EQ(Objects(100), "6");
}

TEST_F(DocumentsImportWizard, AServerErrorStopsTheWalkAndRecommendsRollingBack) {
    TfrmDImpWiz4 wizard;
    ASSERT_NO_FATAL_FAILURE(Fill(wizard));
    // The edit still reads "Dokument", but the key decides what is sent, so the server refuses the
    // first file.
    TfrmDImpWiz::SetHintKey(wizard.edClass, {1, 999});  // no such class
    wizard.sbNext->click();
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.pcDImp->currentWidget() == wizard.tsCommit; }));
    EXPECT_TRUE(wizard.rbRollback->isChecked());
    // The first entry, a file, failed: nothing more was sent.
    EXPECT_EQ(wizard.ReportText.rfind(LangFormat("DIMP_STR_STATS", {5, 0, 1}), 0), 0u) << wizard.ReportText;
    EXPECT_NE(wizard.ReportText.find("Unknown class 1/999"), std::string::npos) << wizard.ReportText;
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() != mrNone; }));
    // No folder object was made, although the tree contains "sub".
    EXPECT_EQ(Objects(-1), "0");
}

TEST_F(DocumentsImportWizard, AFileGoneSinceTheWalkOrANameWindows1250CannotHoldIsAnErrorLine) {
    test::WriteFile(tree / "日本.txt", "x");
    TfrmDImpWiz4 wizard;
    // RunToCommitPage cannot be used, because the extra file makes six and another file has to
    // vanish between the ready page and the run.
    ASSERT_NO_FATAL_FAILURE(Fill(wizard));
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcDImp->currentWidget(), wizard.tsReady);
    // Removed after the walk, so it is still counted: of six files, four are imported and two are
    // errors. Unlike an error from the server, these do not stop the run.
    fs::remove(tree / "a'b.txt");
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.pcDImp->currentWidget() == wizard.tsCommit; })) << server.ReadLog();
    const std::string report = wizard.ReportText;
    EXPECT_EQ(report.rfind(LangFormat("DIMP_STR_STATS", {6, 4, 2}), 0), 0u) << report;
    EXPECT_NE(report.find(LangFormat("DIMP_ERR_GONE", {root + "a'b.txt"})), std::string::npos) << report;
    EXPECT_NE(report.find(LangFormat("DIMP_ERR_CODEPAGE", {root + "日本.txt"})), std::string::npos) << report;
    EXPECT_TRUE(wizard.rbRollback->isChecked());
    // The proposed rollback can be overruled, and the four good files are then kept.
    wizard.rbCommit->setChecked(true);
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() == mrOk; }));
    // Nothing was made for the two; the others are there.
    EXPECT_EQ(Objects(100), "5");
    EXPECT_EQ(Value("select count(*) as V from objects where name='a''b'"), "0");
}

TEST_F(DocumentsImportWizard, ThePickersFillTheOptionsWithTheServersPathAndName) {
    TfrmDImpWiz4 wizard;
    wizard.PlugInsFolder = (settings / "PlugIns").string();
    wizard.SetConnection(&rec);
    wizard.show();
    TRPL_KEY startedAt;
    wizard.Pickers.Object = [&](QPoint, const TRPL_KEY& start, TObjectData& picked) {
        startedAt = start;
        picked.Key = {1, std::stoll(target)};
        return true;
    };
    wizard.Pickers.Class = [&](QPoint, const TRPL_KEY&, TClassData& picked) {
        picked.Key = {1, 100};
        return true;
    };
    TRPL_KEY classOfProperty;
    // This picker returns the name along with the key, so its edit is checked without waiting.
    wizard.Pickers.Property = [&](QPoint, const TRPL_KEY&, const TRPL_KEY& classKey, const std::string&,
                                  TPropertyData& picked) {
        classOfProperty = classKey;
        picked.Key = {1, 200};
        picked.Name = "Cesta";
        return true;
    };
    wizard.sbTarget->click();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.edTarget->text().isEmpty(); })) << server.ReadLog();
    EXPECT_NE(wizard.edTarget->text().toStdString().find("Target"), std::string::npos)
        << wizard.edTarget->text().toStdString();
    EXPECT_EQ(TfrmDImpWiz::HintKey(wizard.edTarget), (TRPL_KEY{1, std::stoll(target)}));
    wizard.sbClass->click();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.edClass->text().isEmpty(); })) << server.ReadLog();
    EXPECT_NE(wizard.edClass->text().toStdString().find("Dokument"), std::string::npos);
    wizard.sbProperty->click();
    // The property picker is given the class chosen just before, so the class has to be picked
    // first.
    EXPECT_EQ(classOfProperty, (TRPL_KEY{1, 100}));
    EXPECT_EQ(wizard.edProperty->text().toStdString(), "Cesta");
    // The tool tip shows how a key is kept with its edit: the two numbers joined by a comma.
    EXPECT_EQ(wizard.edProperty->toolTip().toStdString(), "1,200");
    // A cancelled pick changes nothing; the next one starts at the key kept.
    wizard.Pickers.Object = [&](QPoint, const TRPL_KEY& start, TObjectData&) {
        startedAt = start;
        return false;
    };
    wizard.sbTarget->click();
    EXPECT_EQ(startedAt, (TRPL_KEY{1, std::stoll(target)}));
    EXPECT_EQ(TfrmDImpWiz::HintKey(wizard.edTarget), (TRPL_KEY{1, std::stoll(target)}));
}

}  // namespace
}  // namespace kx
