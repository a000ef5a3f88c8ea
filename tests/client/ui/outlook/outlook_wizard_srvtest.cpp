// The synchronisation wizard offscreen against the real KxSrv4 and a store
// folder: the start sequence (setting, range, current user) leads to the
// ranges page, Next saves the range and loads the records page; without
// exactly one matching person the wizard warns and closes.
#include <gtest/gtest.h>

#include <QDropEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include <sstream>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/outlook/outlook_conf_store.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "client/core/session/open_databases.h"
#include "client/ui/outlook/outlook_records_page.h"
#include "client/ui/outlook/outlook_run_view.h"
#include "client/ui/outlook/outlook_sync_form.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

class OutlookWizardOnServer : public ::testing::Test {
protected:
    OutlookWizardOnServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Osoba', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (101, 'Příjmení', 0);\n"
            "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (102, 'Jméno', 0);\n"
            "UPDATE OR INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-196, 'Login', 0) "
            "MATCHING (PROPERTY_ID);\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, 101, '');\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, 102, '');\n"
            "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -196, '');\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (10, 1, 1, 'Novák Jan');\n"
            "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (11, 1, 1, 'Dvořák Petr');\n"
            "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (10, 101, 'Novák');\n"
            "commit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        sessions.LangId = "CZ";
        sessions.ProductId = "KARTEX";
        sessions.LoadSolutions(cache.str());
        SetOpenDatabases(&sessions);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        asker.SetConnection(&rec);
        // A window of a 4.x database needs a current solution.
        TKartexOpenDatabase* session = sessions.GetSession(&rec);
        ASSERT_TRUE(session && session->Solutions);
        session->Solutions->SetActiveSolution(1);
        StoreSettingAndRange();
    }

    void TearDown() override { SetOpenDatabases(nullptr); }

    void Login(int object) {
        checks->Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + std::to_string(object) +
                    ", -196, 'SYSDBA');\ncommit;\n");
    }

    void StoreSettingAndRange() {
        test::StoreContactSettingAndRange(asker, ui, "ClassKey=1;1\nIsCompany=0\nLastName=0,101\nFirstName=0,102\n");
    }

    // A wizard over the store folder in range mode, its boxes recorded.
    std::unique_ptr<TfrmOutlookSync> Wizard() {
        auto form = std::make_unique<TfrmOutlookSync>(nullptr, std::make_unique<TPimFolderStore>(store.path()));
        form->SetConnection(&rec);
        EXPECT_EQ(form->GetConnection(), &rec);
        EXPECT_EQ(form->GetSolId(), 1);
        form->MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return 1;
        };
        return form;
    }

    // The request states the wizard passes through until the condition holds.
    std::vector<int> WalkUntil(TfrmOutlookSync& form, const std::function<bool()>& done) {
        std::vector<int> states;
        EXPECT_TRUE(WaitUntil([&] {
            if (states.empty() || states.back() != form.RequestState()) states.push_back(form.RequestState());
            return done();
        })) << ui.AllConsole();
        return states;
    }

    // A contact of the store folder without a key.
    void StoreContact(const std::string& first, const std::string& last) {
        TOutlookOLEApplication outlook(std::make_unique<TPimFolderStore>(store.path()));
        ASSERT_TRUE(outlook.Connect()) << outlook.LastError();
        TContactItem c;
        c.FirstName = first;
        c.LastName = last;
        ASSERT_TRUE(outlook.AddContact(c)) << outlook.LastError();
    }

    // The texts of the store's contact files.
    std::vector<std::string> StoreFiles() const {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(store.path()))
            if (entry.path().extension() == ".vcf") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::stringstream text;
                text << in.rdbuf();
                files.push_back(text.str());
            }
        return files;
    }

    std::string Value(const std::string& select) {
        const auto rows = checks->Query(select + ";");
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0].begin()->second;
    }

    // From the start to the records page.
    void WalkToRecords(TfrmOutlookSync& form) {
        form.show();
        WalkUntil(form, [&] { return form.ActivePage() == form.tsRange; });
        form.sbNext->click();
        WalkUntil(form, [&] { return form.ActivePage() == form.tsRecords; });
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    test::Recorder asker;
    test::TempDir cache;
    TKartexOpenDatabaseList sessions;
    test::TempDir store;
    std::vector<std::string> boxes;
};

TEST_F(OutlookWizardOnServer, WalksToTheRecordsPage) {
    Login(10);
    auto form = Wizard();
    form->show();
    const std::vector<int> start = WalkUntil(*form, [&] { return form->ActivePage() == form->tsRange; });
    EXPECT_EQ(start.back(), kOutlSyncStateUser);
    EXPECT_EQ(form->CurrentUser().Key, (TRPL_KEY{1, 10}));
    EXPECT_TRUE(form->sbOptions->isVisible());
    EXPECT_FALSE(form->sbBack->isEnabled());
    EXPECT_TRUE(boxes.empty());

    form->sbNext->click();
    const std::vector<int> load = WalkUntil(*form, [&] { return form->ActivePage() == form->tsRecords; });
    EXPECT_EQ(load.back(), kOutlSyncStateRange);
    EXPECT_EQ(form->Compare()->DatabaseRows.size(), 2u) << form->Compare()->Report;
    EXPECT_EQ(form->vstDatabase->TotalCount(), 2u);
    EXPECT_FALSE(form->sbOptions->isVisible());
    EXPECT_EQ(form->ModalResult(), 0);
}

TEST_F(OutlookWizardOnServer, ClosesUnlessOnePersonMatches) {
    struct Case {
        const char* name;
        std::vector<int> logins;
        const char* box;
    };
    const Case cases[] = {{"nobody", {}, "MT_OSYNC_NOUSER"}, {"two persons", {10, 11}, "MT_OSYNC_MOREUSERS"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int object : c.logins) Login(object);
        boxes.clear();
        auto form = Wizard();
        form->show();
        WalkUntil(*form, [&] { return form->ModalResult() != 0; });
        EXPECT_EQ(form->ModalResult(), mrCancel);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0], LangConst(c.box));
        EXPECT_NE(form->ActivePage(), form->tsRange);
    }
}

// Next on the records page carries out the pairs: both objects go to the
// store, the store's new contact becomes an object; with no pair left Back
// returns to the ranges page.
TEST_F(OutlookWizardOnServer, NextRunsThePairsAndFinishes) {
    Login(10);
    StoreContact("Eva", "Malá");
    auto form = Wizard();
    WalkToRecords(*form);
    ASSERT_EQ(form->Compare()->DatabaseRows.size(), 3u) << form->Compare()->Report;

    form->sbNext->click();
    EXPECT_EQ(form->ActivePage(), form->tsProgress);
    EXPECT_FALSE(form->sbCancel->isEnabled());
    const std::vector<int> run = WalkUntil(*form, [&] { return form->ActivePage() == form->tsFinish; });
    EXPECT_EQ(run.front(), kOutlSyncStateRun);
    EXPECT_EQ(form->reReport->toPlainText().toStdString(), LangFormat("OSYNC_RES_DONE", {3}, "Synchronised: %d."));
    EXPECT_EQ(form->pbProgress->value(), form->pbProgress->maximum());
    EXPECT_EQ(form->sbNext->text().toStdString(), LangConst("MB_BFINISH"));
    EXPECT_EQ(Value("select count(*) from objects where name='Malá Eva'"), "1");
    EXPECT_EQ(StoreFiles().size(), 3u);
    // Nothing is left: Back leads to the ranges page.
    EXPECT_EQ(form->vstDatabase->TotalCount(), 0u);
    form->sbBack->click();
    EXPECT_EQ(form->ActivePage(), form->tsRange);
    EXPECT_EQ(form->ModalResult(), 0);
}

// A conflict keeps the run from starting: the records page returns with
// that pair focused and nothing is written.
TEST_F(OutlookWizardOnServer, ConflictStopsTheRunBeforeAnything) {
    Login(10);
    auto form = Wizard();
    WalkToRecords(*form);
    TOutlookSyncCompare* compare = form->Compare();
    ASSERT_EQ(compare->DatabaseRows.size(), 2u);
    compare->DatabaseRows[1].Action = compare->OutlookRows[1].Action = saConflict;
    form->sbNext->click();
    EXPECT_EQ(form->ActivePage(), form->tsRecords);
    EXPECT_TRUE(form->sbNext->isEnabled());
    EXPECT_EQ(form->RecordsPage()->FocusedRow(false), 1);
    EXPECT_EQ(form->RecordsPage()->FocusedRow(true), 1);
    EXPECT_TRUE(StoreFiles().empty());
}

// A store contact dragged onto its object is joined with it: the run
// updates that contact instead of inserting a second object and item.
TEST_F(OutlookWizardOnServer, DroppedContactIsUpdatedNotInsertedTwice) {
    Login(10);
    checks->Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (10, 102, 'Jan');\ncommit;\n");
    StoreContact("Jan", "Novák");
    auto form = Wizard();
    WalkToRecords(*form);
    TOutlookRecordsPage* records = form->RecordsPage();
    TOutlookSyncCompare* compare = form->Compare();
    ASSERT_EQ(compare->DatabaseRows.size(), 3u);
    int object = -1, item = -1;
    for (size_t i = 0; i < 3; ++i) {
        if (compare->DatabaseRows[i].Action == saInsOutlook && SyncItemKey(compare->DatabaseRows[i].Item).ID == 10)
            object = static_cast<int>(i);
        if (compare->OutlookRows[i].Action == saInsDB) item = static_cast<int>(i);
    }
    ASSERT_GE(object, 0);
    ASSERT_GE(item, 0);
    EXPECT_TRUE(compare->DatabaseRows[static_cast<size_t>(object)].Candidate);

    records->FocusPair(item, true);
    std::unique_ptr<QMimeData> data(records->DragData(form->vstOutlook));
    QPoint at;
    // The page's lists get their places once the page shows.
    ASSERT_TRUE(WaitUntil([&] {
        at = form->vstDatabase->visualRect(form->vstDatabase->model()->index(object, 0)).center();
        PVirtualNode node = form->vstDatabase->NodeAt(at);
        return node && node->Data == object;
    }));
    // Qt hands a drop to the widget that took the drag's entering.
    QDragEnterEvent enter(at, Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->vstDatabase->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::MoveAction, data.get(), Qt::LeftButton, {});
    QCoreApplication::sendEvent(form->vstDatabase->viewport(), &drop);
    ASSERT_TRUE(drop.isAccepted());
    ASSERT_EQ(compare->DatabaseRows.size(), 2u);
    ASSERT_EQ(compare->OutlookRows.size(), 2u);

    form->sbNext->click();
    WalkUntil(*form, [&] { return form->ActivePage() == form->tsFinish; });
    EXPECT_EQ(form->reReport->toPlainText().toStdString(), LangFormat("OSYNC_RES_DONE", {2}, "Synchronised: %d."));
    EXPECT_EQ(Value("select count(*) from objects where name like 'Nov%'"), "1");
    const std::vector<std::string> files = StoreFiles();
    ASSERT_EQ(files.size(), 2u);
    int keyed10 = 0;
    for (const std::string& file : files) keyed10 += file.find("X-KX-ITEMKEYID:10\r\n") != std::string::npos;
    EXPECT_EQ(keyed10, 1);
    form->sbNext->click();
    EXPECT_EQ(form->ModalResult(), mrOk);
}

}  // namespace
}  // namespace kx
