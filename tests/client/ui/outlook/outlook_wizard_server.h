#pragma once
// The synchronisation wizard against the real KxSrv4: a database with a
// person and a company class, two mapped properties and two persons, the
// stored setting and range of solution 1 (contacts of the person class), a
// store folder, and wizards over it in range mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/outlook/outlook_conf_store.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "client/core/session/open_databases.h"
#include "client/ui/outlook/outlook_sync_form.h"
#include "common/language/language_manager.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx::test {

class OutlookWizardOnServer : public ::testing::Test {
protected:
    OutlookWizardOnServer() : manager(&ui) {}

    void SetUp() override {
        QtApp();
        // The Czech texts, so that a key shown in place of its text shows.
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
        database = CreateSchemaDatabase(server.Root());
        checks = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, database);
        checks->Run(
            "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Osoba', 0);\n"
            "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Firma', 0);\n"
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
        ListDatabase(server, FirebirdEntry("DEMO", database));
        sessions.LangId = "CZ";
        sessions.ProductId = "KARTEX";
        sessions.LoadSolutions(cache.str());
        SetOpenDatabases(&sessions);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        asker.SetConnection(&rec);
        // A window of a 4.x database needs a current solution.
        TKartexOpenDatabase* session = sessions.GetSession(&rec);
        ASSERT_TRUE(session && session->Solutions);
        session->Solutions->SetActiveSolution(1);
        StoreContactSettingAndRange(asker, ui, "ClassKey=1;1\nIsCompany=0\nLastName=0,101\nFirstName=0,102\n");
    }

    void TearDown() override {
        SetOpenDatabases(nullptr);
        LanguageManager().ClearTexts();
    }

    // The person object becomes one whose login is the database user.
    void Login(int object) {
        checks->Run("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + std::to_string(object) +
                    ", -196, 'SYSDBA');\ncommit;\n");
    }

    // A wizard over the store folder in range mode, not shown yet; its boxes
    // are recorded and answered by answer.
    std::unique_ptr<TfrmOutlookSync> Wizard() {
        auto form = std::make_unique<TfrmOutlookSync>(nullptr, std::make_unique<TPimFolderStore>(store.path()));
        form->SetConnection(&rec);
        EXPECT_EQ(form->GetConnection(), &rec);
        EXPECT_EQ(form->GetSolId(), 1);
        form->MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return answer;
        };
        return form;
    }

    // The wizard shown and walked to its ranges page.
    std::unique_ptr<TfrmOutlookSync> WizardOnRanges() {
        auto form = Wizard();
        form->show();
        EXPECT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRange; })) << ui.AllConsole();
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

    // From the start to the records page.
    void WalkToRecords(TfrmOutlookSync& form) {
        form.show();
        WalkUntil(form, [&] { return form.ActivePage() == form.tsRange; });
        form.sbNext->click();
        WalkUntil(form, [&] { return form.ActivePage() == form.tsRecords; });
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

    // The first column of the first row of a select; "<none>" without one.
    std::string Value(const std::string& select) {
        const auto rows = checks->Query(select + ";");
        return rows.empty() || rows[0].empty() ? std::string("<none>") : rows[0].begin()->second;
    }

    TOutlSyncSetting& SessionSetting() { return *sessions.GetSession(&rec)->OutlookSetting; }

    // The stored rows of a section of solution 1: NAME -> DATA (text) or DATA_BINARY.
    std::map<std::string, std::string> StoredRows(const std::string& section) {
        std::map<std::string, std::string> rows;
        for (const IsqlRow& row :
             checks->Query("select NAME, DATA, cast(DATA_BINARY as varchar(8000)) as BIN from CONF_SOLUTION "
                           "where SOL_ID = 1 and SECTION = '" + section + "';"))
            rows[row.at("NAME")] = row.at("BIN") != "<null>" ? row.at("BIN") : row.at("DATA");
        return rows;
    }

    TServerProcess server;
    std::string database;
    std::unique_ptr<FbTestDb> checks;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    Recorder asker;
    TempDir cache;
    TKartexOpenDatabaseList sessions;
    TempDir store;
    std::vector<std::string> boxes;
    int answer = 6;  // IDYES
};

// The pages' suites: the person Novák Jan is the database user.
class OutlookWizardPagesOnServer : public OutlookWizardOnServer {
protected:
    void SetUp() override {
        OutlookWizardOnServer::SetUp();
        if (!HasFatalFailure()) Login(10);
    }
};

}  // namespace kx::test
