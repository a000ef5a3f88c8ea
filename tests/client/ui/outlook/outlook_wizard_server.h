#pragma once
// The synchronisation wizard's pages against the real KxSrv4: a database
// with a person class, two mapped properties and the person whose login is
// the database user, the stored setting and range of solution 1, a store
// folder, and a wizard in range mode walked to its ranges page.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/outlook/outlook_conf_store.h"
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

class OutlookWizardPagesOnServer : public ::testing::Test {
protected:
    OutlookWizardPagesOnServer() : manager(&ui) {}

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
            "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (10, 101, 'Novák');\n"
            "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (10, -196, 'SYSDBA');\n"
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
        TKartexOpenDatabase* session = sessions.GetSession(&rec);
        ASSERT_TRUE(session && session->Solutions);
        session->Solutions->SetActiveSolution(1);
        StoreContactSettingAndRange(asker, ui, "ClassKey=1;1\nIsCompany=0\nLastName=0,101\nFirstName=0,102\n");
    }

    void TearDown() override {
        SetOpenDatabases(nullptr);
        LanguageManager().ClearTexts();
    }

    // A wizard over the store folder in range mode on its ranges page, its boxes answered by answer.
    std::unique_ptr<TfrmOutlookSync> WizardOnRanges() {
        auto form = std::make_unique<TfrmOutlookSync>(nullptr, std::make_unique<TPimFolderStore>(store.path()));
        form->SetConnection(&rec);
        form->MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return answer;
        };
        form->show();
        EXPECT_TRUE(WaitUntil([&] { return form->ActivePage() == form->tsRange; })) << ui.AllConsole();
        return form;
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

}  // namespace kx::test
