// The synchronisation wizard offscreen against the real KxSrv4 and a store
// folder: the start sequence (setting, range, current user) leads to the
// ranges page, Next saves the range and loads the records page; without
// exactly one matching person the wizard warns and closes.
#include <gtest/gtest.h>

#include <QPushButton>

#include <sstream>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/outlook/outlook_conf_store.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/pim/pim_folder_store.h"
#include "client/core/session/open_databases.h"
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

}  // namespace
}  // namespace kx
