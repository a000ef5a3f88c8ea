#pragma once
// The schema editors' server fixture: the pickers' database (4.x, or 3.x) on solution 1
// with the session's rights read as after login, a class whose stored link
// has an array kind the client does not know, and a second server entry for
// the clerk, who has no designer role.
#include <gtest/gtest.h>

#include "client/ui/pickers/class_picker_server.h"
#include "support/qt/qt_wait.h"

namespace kx::test {

class SchemaEditorServer : public ClassPickerServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        std::vector<std::string> s = ClassPickerServer::SeedStatements();
        if (!v4) return s;
        // A class whose stored property link has an array kind the client does not know.
        s.push_back("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 3, 'Odd')");
        s.push_back("INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, FLAG_ARRAY) VALUES (1, 3, -2, 7)");
        return s;
    }
    void PrepareDatabase() override {
        ClassPickerServer::PrepareDatabase();
        ListServerDatabase(server, "pick_clerk", database, kPickPassword, "CLERK");
    }

    // The editor once everything it asked for came; null when it did not.
    template <class T>
    static T* WaitLoaded(T* editor, TConnectionRec* connection) {
        if (!editor) return nullptr;
        return WaitUntil([&] {
                   return editor->PendingReplies == 0 && editor->pMain->isEnabled() &&
                          !ConnectionBusy(connection->Socket.get());
               })
                   ? editor
                   : nullptr;
    }

    // The session's rights as the main window reads them after login.
    static void LoadRights(TKartexOpenDatabase* session, TConnectionRec& connection) {
        session->LoadDBInfo();
        ASSERT_TRUE(WaitUntil([&] { return !(session->LoadFlags & slDbInfo) && !ConnectionBusy(connection.Socket.get()); }));
    }
    void SetUp() override {
        ClassPickerServer::SetUp();
        if (HasFatalFailure()) return;
        LoadRights(list.FindByConnection(&rec, true), rec);
    }

    // A session of the clerk on solution 1, which the client lets edit (the
    // server is the one that knows the clerk has no designer role); it
    // leaves the list before its connection goes.
    struct TClerkSession {
        TClerkSession(SchemaEditorServer& fixture, TConnectionsManager& manager, TConnectionRec& connection)
            : list(fixture.list), rec(connection) {
            if (!LoginOnLoopback(manager, connection, fixture.server.Port(), "pick_clerk", kPickPassword, "CLERK"))
                return;
            TKartexOpenDatabase* session = list.GetSession(&connection);
            if (!session) return;
            LoadRights(session, connection);
            session->Solutions->SetActiveSolution(1);
            session->DbInfo.SecurityLevel = 2;
            Ready = true;
        }
        ~TClerkSession() { list.RemoveSession(&rec); }
        TKartexOpenDatabaseList& list;
        TConnectionRec& rec;
        bool Ready = false;
    };
};

}  // namespace kx::test
