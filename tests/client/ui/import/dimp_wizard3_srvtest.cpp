// The documents import wizard of 3.x databases offscreen against the real
// KxSrv4 over a 3.x database: the main window's start picks it, its pickers
// fill the options from the server, a folder tree with awkward names becomes
// objects with the older keys, and a failing entry is rolled back.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>

#include <filesystem>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/import/dimp_wizard.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Keys have two parts, RPL_GUID_DB and RPL_GUID_ID. Files become objects of class 1,100, whose
// properties 1,200 for the path, 2,16 and 2,3 are tied to it through CLASS_PROPS; folders become
// objects of class 2,1. MAKE_NEW_OBJECT chooses Target's key itself, so SetUp reads the key back
// by name. The closing COMMIT makes the rows visible to the server's own connection.
const char* const kSeed3 =
    "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (1, 100, 'Dokument');\n"
    "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (2, 1, 'Slozka');\n"
    "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (1, 200, 'Cesta', 0);\n"
    "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (2, 16, 'Vytvoreno', 0);\n"
    "INSERT INTO PROPERTIES (RPL_GUID_DB, RPL_GUID_ID, NAME, KIND) VALUES (2, 3, 'Importovano', 0);\n"
    "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 1, 200);\n"
    "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 2, 16);\n"
    "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID) VALUES (1, 100, 2, 3);\n"
    "SELECT RPL_GUID_DB, RPL_GUID_ID FROM MAKE_NEW_OBJECT(NULL, NULL, 1, 100, 'Target', NULL);\n"
    "COMMIT;\n";

// SetUp leaves a logged-in rec with an administrator's level and a folder tree to import. Fill and
// RunToCommitPage take a wizard through its pages; Value and the helpers built on it read the
// database directly through isql, so the results are checked apart from the client.
class DocumentsImportWizard3 : public ::testing::Test {
protected:
    DocumentsImportWizard3() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V3;
        database = test::CreateSchemaDatabase(server.Root(), options);
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        isql->Run(kSeed3);
        // Value yields a text for a missing row and stoll would throw on it, so the seeding must
        // have made Target.
        target = {std::stoll(Value("select rpl_guid_db as V from objects where name='Target'")),
                  std::stoll(Value("select rpl_guid_id as V from objects where name='Target'"))};
        test::ListDatabase(server, test::FirebirdEntry("OLD", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "OLD", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        ASSERT_EQ(rec.DbVersion.a, 3);
        SetOpenDatabases(&list);
        TKartexOpenDatabase* session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        // The older window asks the administrators' level (it declares none of its own).
        session->LoadDBInfo();
        // The answer to LoadDBInfo arrives later, so the level is awaited before a test opens a
        // window that asks for it.
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 3; })) << session->GetSecurityLevel();
        // Eight files, five of them to be imported: the three with odd names, inner.doc and
        // last.pdf. The one without an extension, the hidden one and the .tmp file must be left
        // out.
        for (const char* file : {"a'b.txt", "x]]>y.txt", "$RID.txt", "noext", ".hidden.txt", "sub/inner.doc",
                                 "sub/skip.tmp", "sub/deep/last.pdf"})
            test::WriteFile(tree / file, "x");
        fs::create_directories(tree / "empty");
        root = tree.str() + "/";
    }
    void TearDown() override {
        // list goes with the fixture, so the global pointer to it is cleared first.
        SetOpenDatabases(nullptr);
        LanguageManager().ClearTexts();
    }

    // The column must be called V. A select without rows gives a marker text, so a missing object
    // fails a comparison instead of looking like an empty value.
    std::string Value(const std::string& select) const {
        const auto rows = isql->Query(select + ";");
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }
    // The wizard with its options filled as the pickers fill them.
    void Fill(TfrmDImpWiz& wizard, const TRPL_KEY& classKey = {1, 100}) {
        // Set before the connection is handed over, so that the wizard's settings stay in the
        // temporary folder.
        wizard.PlugInsFolder = (settings / "PlugIns").string();
        wizard.SetConnection(&rec);
        wizard.show();
        wizard.edFolder->setText(QString::fromStdString(tree.str()));
        wizard.edTarget->setText("Target");
        // The field shows a name, but the key travels in its tooltip as text such as 1,200; text
        // and key have to be set together.
        TfrmDImpWiz::SetHintKey(wizard.edTarget, target);
        wizard.edClass->setText("Dokument");
        TfrmDImpWiz::SetHintKey(wizard.edClass, classKey);
        wizard.edProperty->setText("Cesta");
        TfrmDImpWiz::SetHintKey(wizard.edProperty, {1, 200});
        // Next is enabled once the folder, target, class and property are all filled.
        ASSERT_TRUE(wizard.sbNext->isEnabled());
    }
    void RunToCommitPage(TfrmDImpWiz& wizard, const TRPL_KEY& classKey = {1, 100}) {
        // A failed ASSERT in Fill returns from Fill alone; the macro passes the stop on to here.
        ASSERT_NO_FATAL_FAILURE(Fill(wizard, classKey));
        wizard.sbNext->click();
        // The first Next leads to the ready page at once; the second starts the import, which runs
        // against the server and is waited for.
        ASSERT_EQ(wizard.pcDImp->currentWidget(), wizard.tsReady);
        wizard.sbNext->click();
        ASSERT_TRUE(WaitUntil([&] { return wizard.pcDImp->currentWidget() == wizard.tsCommit; }))
            << server.ReadLog();
    }
    // The value of a property (older key 1 or 2, id) of the object of that name.
    std::string Prop(const std::string& name, int db, int id) const {
        std::string quoted;
        // Doubles the quotes for SQL: a'b becomes a''b.
        for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        return Value("select p.data as V from object_props p join objects o on o.rpl_guid_db=p.objects_db and "
                     "o.rpl_guid_id=p.objects_id where o.name='" + quoted + "' and p.properties_db=" +
                     std::to_string(db) + " and p.properties_id=" + std::to_string(id) + " and p.state_flag=0");
    }
    // Puts the name in as it is, so a caller passes quotes already doubled.
    std::string ParentName(const std::string& name) const {
        return Value("select f.name as V from objects o join objects f on f.rpl_guid_db=o.parent_objects_db and "
                     "f.rpl_guid_id=o.parent_objects_id where o.name='" + name + "'");
    }
    std::string Count(const std::string& where) const {
        return Value("select count(*) as V from objects where " + where);
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    test::RecordingUi ui;
    TConnectionsManager manager;
    // Declared before list, so it is destroyed after the session that list holds for it.
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    test::TempDir tree, settings;
    std::string root;
    TRPL_KEY target;
};

TEST_F(DocumentsImportWizard3, TheMainWindowsStartOpensTheOlderWindowForAnOlderDatabase) {
    std::string className;
    int generation = 0;
    // Set up first, because RunDocumentsImport runs the window modally and returns after it
    // closes; the values are copied out while the window still exists.
    test::OnModal([&](QWidget* modal) {
        auto* wizard = qobject_cast<TfrmDImpWiz*>(modal);
        ASSERT_NE(wizard, nullptr);
        className = wizard->ClassName();
        generation = wizard->Generation();
        wizard->sbCancel->click();
    });
    std::string report;
    EXPECT_EQ(RunDocumentsImport(&rec, nullptr, "", report), 2);
    EXPECT_EQ(className, "TfrmDImpWiz");
    EXPECT_EQ(generation, 3);
    EXPECT_TRUE(report.empty()) << report;
}

// The older window keeping the server's text replies it gets.
class TRepliesDImpWiz : public TfrmDImpWiz {
public:
    void ProcessCommand(TPrcResponse& response) override {
        // Noted before the base class handles it, so a reply is kept even when the handling fails;
        // the list appears in the failure messages.
        replies.push_back(response.Event + " " + response.Params);
        TfrmDImpWiz::ProcessCommand(response);
    }
    std::string Replies() const {
        std::string all;
        for (const std::string& reply : replies) all += reply + "\n";
        return all;
    }
    std::vector<std::string> replies;
};

TEST_F(DocumentsImportWizard3, ThePickersFillTheOptionsWithTheServersPathAndClassName) {
    TRepliesDImpWiz wizard;
    wizard.PlugInsFolder = (settings / "PlugIns").string();
    wizard.SetConnection(&rec);
    wizard.show();
    wizard.Pickers.Object = [&](QPoint, const TRPL_KEY&, TObjectData& picked) {
        // Gives back a key without a name; the text shown in the field must come from the server,
        // which is why the test waits after the click.
        picked.Key = target;
        return true;
    };
    wizard.Pickers.Class = [&](QPoint, const TRPL_KEY&, TClassData& picked) {
        picked.Key = {1, 100};
        return true;
    };
    TRPL_KEY classOfProperty;
    wizard.Pickers.Property = [&](QPoint, const TRPL_KEY&, const TRPL_KEY& classKey, const std::string&,
                                  TPropertyData& picked) {
        classOfProperty = classKey;
        picked.Key = {1, 200};
        // This picker supplies the name itself, so no wait follows its click.
        picked.Name = "Cesta";
        return true;
    };
    wizard.sbTarget->click();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.edTarget->text().isEmpty(); })) << wizard.Replies();
    EXPECT_NE(wizard.edTarget->text().toStdString().find("Target"), std::string::npos)
        << wizard.edTarget->text().toStdString();
    EXPECT_EQ(TfrmDImpWiz::HintKey(wizard.edTarget), target);
    wizard.sbClass->click();
    ASSERT_TRUE(WaitUntil([&] { return !wizard.edClass->text().isEmpty(); })) << wizard.Replies();
    EXPECT_NE(wizard.edClass->text().toStdString().find("Dokument"), std::string::npos)
        << wizard.edClass->text().toStdString();
    wizard.sbProperty->click();
    // The property picker is offered the class chosen just before.
    EXPECT_EQ(classOfProperty, (TRPL_KEY{1, 100}));
    EXPECT_EQ(wizard.edProperty->toolTip().toStdString(), "1,200");
    EXPECT_EQ(wizard.edFolder->text().toStdString(), "");
    EXPECT_FALSE(wizard.sbNext->isEnabled());  // the folder is still missing
}

TEST_F(DocumentsImportWizard3, FilesAndTheirFoldersBecomeObjectsWithTheOlderKeysOnCommit) {
    TfrmDImpWiz wizard;
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(wizard));
    EXPECT_EQ(wizard.ReportText, LangFormat("DIMP_STR_STATS", {5, 5, 0})) << wizard.ReportText;
    EXPECT_TRUE(wizard.rbCommit->isChecked());
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() == mrOk; })) << server.ReadLog();
    EXPECT_EQ(Count("classes_db=1 and classes_id=100"), "6");  // five files and the target
    // Folder objects of the fixed folder class for the two folders that hold files taken.
    EXPECT_EQ(Count("classes_db=2 and classes_id=1"), "2");
    // Object names drop the extension, hence skip for skip.tmp.
    EXPECT_EQ(Count("name in ('empty', 'noext', '.hidden', 'skip')"), "0");
    // Names and paths arrive exactly, also where they look like markup or script variables.
    for (const char* name : {"a'b", "x]]>y", "$RID"}) {
        EXPECT_EQ(Prop(name, 1, 200), root + name + ".txt") << name;
        // ParentName does not double quotes, so a'b is passed as a''b.
        EXPECT_EQ(ParentName(name == std::string("a'b") ? "a''b" : name), "Target") << name;
    }
    EXPECT_EQ(Prop("last", 1, 200), root + "sub/deep/last.pdf");
    // The time varies, so its form is tested: 19 characters, the length of a date and time with
    // seconds. The other property starts with 20, the year first.
    EXPECT_EQ(Prop("inner", 2, 16).size(), 19u) << Prop("inner", 2, 16);
    EXPECT_EQ(Prop("inner", 2, 3).substr(0, 2), "20");
    // The folders nest under the target, the files under their folders.
    EXPECT_EQ(ParentName("sub"), "Target");
    EXPECT_EQ(ParentName("deep"), "sub");
    EXPECT_EQ(ParentName("inner"), "sub");
    EXPECT_EQ(ParentName("last"), "deep");
    // The settings keep the older keys.
    const std::string ini = (settings / "PlugIns" / "dimp.ini").string();
    EXPECT_EQ(IniReadString(ini, "Folder_1", "TargetKey", ""), KeyToStr(target));
    EXPECT_EQ(IniReadString(ini, "Options", "ClassKey", ""), "1,100");
}

TEST_F(DocumentsImportWizard3, AFailingEntryRecommendsRollingBackAndBackLeavesNothing) {
    TfrmDImpWiz wizard;
    // No class 1,999 was seeded, so creating an object of it fails.
    ASSERT_NO_FATAL_FAILURE(RunToCommitPage(wizard, {1, 999}));
    EXPECT_TRUE(wizard.rbRollback->isChecked());
    // The statistics start the report and the error text follows, hence a prefix check: five
    // files, none imported, one failure counted, not five.
    EXPECT_EQ(wizard.ReportText.rfind(LangFormat("DIMP_STR_STATS", {5, 0, 1}), 0), 0u) << wizard.ReportText;
    EXPECT_NE(wizard.ReportText.find("Unknown class"), std::string::npos) << wizard.ReportText;
    // Back on the commit page rolls back and keeps the window open on the options.
    wizard.sbBack->click();
    // The rollback ends later than the click, and the counts below depend on it.
    ASSERT_TRUE(WaitUntil([&] { return !wizard.Run().TransactionOpen(); })) << server.ReadLog();
    EXPECT_EQ(wizard.pcDImp->currentWidget(), wizard.tsOptions);
    EXPECT_EQ(wizard.ModalResult(), mrNone);
    EXPECT_EQ(Count("classes_db=2 and classes_id=1"), "0");
    EXPECT_EQ(Count("classes_db=1 and classes_id=100"), "1");
    // The folder list is walked again and the right class imports all.
    TfrmDImpWiz::SetHintKey(wizard.edClass, {1, 100});
    wizard.sbNext->click();
    ASSERT_EQ(wizard.pcDImp->currentWidget(), wizard.tsReady);
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.pcDImp->currentWidget() == wizard.tsCommit; })) << server.ReadLog();
    // The figures start afresh, with nothing carried over from the failed run.
    EXPECT_EQ(wizard.ReportText, LangFormat("DIMP_STR_STATS", {5, 5, 0})) << wizard.ReportText;
    wizard.sbNext->click();
    ASSERT_TRUE(WaitUntil([&] { return wizard.ModalResult() == mrOk; })) << server.ReadLog();
    // Five files and Target: a leftover of the first run would make it more.
    EXPECT_EQ(Count("classes_db=1 and classes_id=100"), "6");
}

}  // namespace
}  // namespace kx
