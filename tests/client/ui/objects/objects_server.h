/*
 * Gives the window tests a seeded database, a logged-in connection and a log of what goes out on
 * it. The seed statements extend those of the base fixture and branch on the schema generation,
 * then SetUp logs in and wraps the send callbacks. Tests open a window with OpenWindow, wait in
 * Settled until its requests are answered, and then compare the tree with the recorded lines,
 * streams and message boxes. Recording starts at the end of SetUp, so a test that checks the
 * traffic of one action clears the recordings just before it.
 */
#pragma once
// A logged-in connection to the real KxSrv4 on a seeded database of objects
// three levels deep (their level indexes out of order, one top-level object
// in the recycle bin), on solution 1, recording every line and stream the
// windows send at the connection.
#include <gtest/gtest.h>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "support/folder_roots.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx::test {

inline const char* const kObjectsPassword = "objects-pw";

class ObjectsServer : public SchemaDefsSession {
protected:
    // Holds the address of ui, so ui has to stay declared before manager: members are built in
    // that order and destroyed in reverse.
    ObjectsServer() : manager(&ui) {}
    TestFolderRoots roots;

    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = SchemaDefsSession::SeedStatements();
        if (!v4) {
            // name, parent name (none: the top level), level index, recycled
            struct Row3 {
                const char *name, *parent;
                int order, state;
            };
            // These inserts set no keys, so a child finds its parent by name. Parents must
            // therefore come before their children here, and the names must stay unique.
            const Row3 rows[] = {{"Alfa", nullptr, 3, 0}, {"Beta", nullptr, 1, 0}, {"Smazaný", nullptr, 2, 1},
                                 {"Gama", nullptr, 2, 0}, {"Pátý", "Alfa", 1, 0}, {"Třicet", "Pátý", 1, 0}};
            for (const Row3& r : rows) {
                // Select list shared by both inserts; for Alfa it reads 'Alfa', c.RPL_GUID_DB,
                // c.RPL_GUID_ID, 3, 0. If no class were named Employee, the SELECT would yield no
                // row and the insert would quietly add nothing.
                const std::string values = "'" + std::string(r.name) + "', c.RPL_GUID_DB, c.RPL_GUID_ID, " +
                                           std::to_string(r.order) + ", " + std::to_string(r.state);
                if (!r.parent)
                    s.push_back("INSERT INTO OBJECTS (NAME, CLASSES_DB, CLASSES_ID, LEVEL_INDEX, STATE_FLAG) SELECT " +
                                values + " FROM CLASSES c WHERE c.NAME='Employee'");
                else
                    s.push_back("INSERT INTO OBJECTS (NAME, CLASSES_DB, CLASSES_ID, LEVEL_INDEX, STATE_FLAG, "
                                "PARENT_OBJECTS_DB, PARENT_OBJECTS_ID) SELECT " + values +
                                ", o.RPL_GUID_DB, o.RPL_GUID_ID FROM CLASSES c, OBJECTS o WHERE c.NAME='Employee' "
                                "AND o.NAME='" + r.parent + "'");
            }
            return s;
        }
        // id, parent, level index, name, recycled; of Employee, whose objects may stand under one another
        struct Row {
            int id, parent, order;
            const char* name;
            int state;
        };
        // Parent 0 means the top level. By level index it reads Beta, Gama, Alfa, under Alfa come
        // Dvacet, Pátý, Jedenadvacet, and under Pátý come Jednatřicet, Třicet. None of these
        // orders matches the insertion order, so a missing sort shows up.
        const Row rows[] = {{10, 0, 3, "Alfa", 0},  {11, 0, 1, "Beta", 0},  {12, 0, 2, "Smazaný", 1},
                            {13, 0, 2, "Gama", 0},  {5, 10, 2, "Pátý", 0},  {20, 10, 1, "Dvacet", 0},
                            {21, 10, 3, "Jedenadvacet", 0}, {30, 5, 1, "Třicet", 0}, {31, 5, 0, "Jednatřicet", 0}};
        for (const Row& r : rows) {
            s.push_back("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (" +
                        std::to_string(r.id) + ", 1, 2, '" + r.name + "', " + std::to_string(r.state) + ")");
            s.push_back("INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) VALUES (1, " +
                        std::to_string(r.id) + ", " + std::to_string(r.parent) + ", " + std::to_string(r.order) + ")");
        }
        return s;
    }
    // The alias "objs" and the password must match the ones SetUp logs in with.
    void PrepareDatabase() override { ListServerDatabase(server, "objs", database, kObjectsPassword, "SYSDBA"); }
    void SetUp() override {
        InitClientFolders();
        SchemaDefsSession::SetUp();
        // A fatal assertion in the base SetUp returns from that function alone, so the failure has
        // to be checked here before the server is used.
        if (HasFatalFailure()) return;
        SetOpenDatabases(&list);
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "objs", kObjectsPassword)) << ui.AllConsole();
        list.GetSession(&rec);
        session = list.FindByConnection(&rec, true);
        ASSERT_NE(session, nullptr);
        // With solution 1 active the window's requests carry SOL_ID=1, which the expected lines of
        // the tests spell out.
        if (v4) session->Solutions->SetActiveSolution(1);
        // The previous callback is copied before it is replaced, because the wrapper still needs
        // it to send. A command without parameters is recorded with a trailing space, as in
        // "getObjectChildren ".
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            return send(c, command, params, id);
        };
        const auto sendStream = rec.OnSendStream;
        rec.OnSendStream = [this, sendStream](TConnectionData* c, std::string_view stream, const std::string& command,
                                              const std::string& params, const std::string& id, int compression) {
            // A stream leaves its command line in sent and its bytes in streams, so the indexes of
            // the two vectors do not correspond.
            sent.push_back(command + " " + params);
            streams.emplace_back(stream);
            return sendStream(c, stream, command, params, id, compression);
        };
    }
    // The list dies with the fixture, so the global pointer to it is cleared first.
    void TearDown() override { SetOpenDatabases(nullptr); }

    // A window on the connection whose message boxes are recorded.
    std::unique_ptr<TfrmObjects4> OpenWindow() {
        auto window = std::make_unique<TfrmObjects4>();
        // Set before SetConnection, so that boxes raised while attaching are recorded too. The
        // answer is a fixed 1, and a detail follows the text after a line break.
        window->MessageBox = [this](uint8_t, const std::string& text, const std::string& detail) {
            boxes.push_back(detail.empty() ? text : text + "\n" + detail);
            return 1;
        };
        window->resize(900, 600);
        window->show();
        window->SetConnection(&rec);
        return window;
    }
    // Every request answered, nothing pending, awaited or loading, the connection idle.
    bool Settled(TfrmObjects4& w) {
        // SysEditLoaded is not among these conditions, so tests of the system edit page wait for
        // it separately.
        return WaitUntil([&] {
            return w.PendingCount <= 0 && w.PendingLevels.Count() == 0 && w.AwaitedLevels.Count() == 0 &&
                   !w.LoadingNode &&
                   !w.TimerRefreshing.isActive() && !ConnectionBusy(rec.Socket.get()) && !w.Refreshing &&
                   !w.TimerSysEditGroups.isActive();
        });
    }
    // The names of a level (the top level for nullptr).
    std::vector<std::string> Level(TfrmObjects4& w, PVirtualNode parent) {
        std::vector<std::string> names;
        for (PVirtualNode n = w.vstTree->GetFirstChild(parent); n; n = w.vstTree->GetNextSibling(n))
            names.push_back(w.NodeData(n)->Name);
        return names;
    }
    size_t Count(const std::string& line) const { return std::count(sent.begin(), sent.end(), line); }

    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
    std::vector<std::string> sent;
    std::vector<std::string> streams;
    std::vector<std::string> boxes;
};

}  // namespace kx::test
