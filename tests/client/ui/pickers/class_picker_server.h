#pragma once
// A logged-in connection to the real KxSrv4 on the seeded 4.x database, on
// solution 1, that records every command the windows send.
#include <gtest/gtest.h>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "common/files/password_form.h"
#include "common/files/folders.h"
#include "support/folder_roots.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx::test {

inline const char* const kPickPassword = "pick-pw";

class ClassPickerServer : public SchemaDefsSession {
protected:
    ClassPickerServer() : manager(&ui) {}
    TestFolderRoots roots;
    void PrepareDatabase() override { ListServerDatabase(server, "pick", database, kPickPassword, "SYSDBA"); }
    void SetUp() override {
        // The pickers keep their last place in the user's desktops folder:
        // each test a folder of its own, never one that other tests share.
        InitClientFolders();
        SchemaDefsSession::SetUp();
        if (HasFatalFailure()) return;
        SetOpenDatabases(&list);
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "pick", kPickPassword)) << ui.AllConsole();
        // The session of the connection, on solution 1.
        list.GetSession(&rec);
        TKartexOpenDatabase* session = list.FindByConnection(&rec, true);
        ASSERT_NE(session, nullptr);
        session->Solutions->SetActiveSolution(1);
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            sent.push_back(command + " " + params);
            return send(c, command, params, id);
        };
    }
    void TearDown() override { SetOpenDatabases(nullptr); }

    // A failure of a window's request reaches the window before the server's answer.
    void DispatchFailure(const std::string& requesterId) {
        TPrcResponse failure;
        failure.Event = "classSelectFailed";
        failure.Params = "Access denied";
        failure.RequesterId = requesterId;
        rec.Socket->DispatchCommandResponse(failure, requesterId);
    }

    RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;  // outlives the sessions of the list, which detach from it
    TKartexOpenDatabaseList list;
    std::vector<std::string> sent;
};

}  // namespace kx::test
