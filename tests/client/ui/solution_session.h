#pragma once
// What the window tests against the server start from: a real KxSrv4 on
// loopback over a 4.x schema database "DEMO" holding solution 1 ("One"),
// the client logged in as SYSDBA, and the session of that login working in
// that solution (another one when the fixture names it). A fixture derives from it and calls Start in its SetUp.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "support/fb_test_db.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx::test {

class TSolutionSession {
public:
    TSolutionSession() : manager(&ui) {}
    ~TSolutionSession() { SetOpenDatabases(nullptr); }

    // seed: statements isql-fb runs before the server starts; the session
    // works in solution solId, listed as name.
    void Start(const std::string& seed = {}, int solId = 1, const std::string& name = "One") {
        QtApp();
        database = CreateSchemaDatabase(server.Root());
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, database);
        isql->Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (" + std::to_string(solId) + ", '" + name +
                  "', 'h" + std::to_string(solId) + "');\n" + seed + "commit;\n");
        ListDatabase(server, FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        session->Solutions->ForceActiveSolution(solId);
    }
    // The column V of a one-row select, read by isql-fb.
    std::string Value(const std::string& select) const {
        const auto rows = isql->Query(select + ";");
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }

    TServerProcess server;
    std::string database;
    std::unique_ptr<FbTestDb> isql;
    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
};

}  // namespace kx::test
