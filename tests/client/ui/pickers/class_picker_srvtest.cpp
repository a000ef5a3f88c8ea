// The class picker offscreen against the real KxSrv4 on a 4.x database:
// the root's children request, the server's classes listed, OK returning
// the focused key (the database root: an empty key).
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>

#include "client/core/client_test_helpers.h"
#include "client/core/connection_data.h"
#include "client/core/connections_manager.h"
#include "client/core/open_databases.h"
#include "client/ui/pickers/class_popup.h"
#include "common/files/password_form.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_defs_session.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

const char* const kPickPassword = "pick-pw";

class ClassPickerServer : public test::SchemaDefsSession {
protected:
    ClassPickerServer() : manager(&ui) {}
    void PrepareDatabase() override { test::ListServerDatabase(server, "pick", database, kPickPassword, "SYSDBA"); }
    void SetUp() override {
        SchemaDefsSession::SetUp();
        if (HasFatalFailure()) return;
        SetOpenDatabases(&list);
        manager.CheckDBList = false;
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        ASSERT_EQ(manager.ConnectDatabase(rec), 0);
        ASSERT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = "pick";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText(kPickPassword);
        manager.Login(rec, false);
        ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn || rec.LoginState == lsLoginFailed; }));
        ASSERT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole();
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

    std::vector<std::string> RootChildren(TfrmClassPopup& window) {
        std::vector<std::string> names;
        PVirtualNode root = window.vstTree->GetFirst();
        for (PVirtualNode n = root ? window.vstTree->GetFirstChild(root) : nullptr; n;
             n = window.vstTree->GetNextSibling(n))
            names.push_back(window.NodeClass(n)->Name);
        return names;
    }

    test::RecordingUi ui;
    TConnectionsManager manager;
    TKartexOpenDatabaseList list;
    TConnectionRec rec;
    std::vector<std::string> sent;
};

TEST_P(ClassPickerServer, TheRootListsTheServersClasses) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    ASSERT_EQ(window.GetSolId(), 1);
    window.ResetTree({});
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 0; }));
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "getClassChildren SOL_ID=1");
    std::vector<std::string> expected =
        IsqlValues("select NAME from CLASSES where SOL_ID=1 and PARENT_ID is null order by NAME");
    EXPECT_EQ(RootChildren(window), expected);
    EXPECT_FALSE(expected.empty());
}

TEST_P(ClassPickerServer, AFailedChildrenRequestCanBeOpenedAgain) {
    TfrmClassPopup window;
    window.SetConnection(&rec);
    window.ResetTree({});
    ASSERT_EQ(window.PendingCount(), 1u);
    // The failure reaches the window before the server's answer.
    TPrcResponse failure;
    failure.Event = "classSelectFailed";
    failure.Params = "Access denied";
    failure.RequesterId = window.RequesterId;
    rec.Socket->DispatchCommandResponse(failure, window.RequesterId);
    EXPECT_EQ(window.PendingCount(), 0u);
    PVirtualNode root = window.vstTree->GetFirst();
    EXPECT_FALSE(window.vstTree->Expanded(root));
    // The late answer finds nothing pending; opening again loads the children.
    window.RequestChildren(root);
    ASSERT_TRUE(WaitUntil([&] { return window.PendingCount() == 0 && !RootChildren(window).empty(); }));
    EXPECT_EQ(RootChildren(window),
              IsqlValues("select NAME from CLASSES where SOL_ID=1 and PARENT_ID is null order by NAME"));
}

struct OkCase {
    const char* what;
    bool pickChild;
};

TEST_P(ClassPickerServer, OkReturnsTheFocusedKey) {
    const std::string personId = IsqlValue("select CLASS_ID from CLASSES where SOL_ID=1 and NAME='Person'");
    for (const OkCase c : {OkCase{"the root", false}, OkCase{"a class", true}}) {
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfrmClassPopup*>(QApplication::activeModalWidget());
            ASSERT_NE(window, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return window->PendingCount() == 0; }));
            if (c.pickChild) {
                PVirtualNode root = window->vstTree->GetFirst();
                for (PVirtualNode n = window->vstTree->GetFirstChild(root); n; n = window->vstTree->GetNextSibling(n))
                    if (window->NodeClass(n)->Name == "Person") window->vstTree->SetFocusedNode(n);
            }
            window->sbOK->click();
        });
        const TRPL_KEY key = SelectClassKey(&rec, {0, 0}, nullptr, "Třída");
        if (c.pickChild)
            EXPECT_EQ(std::to_string(key.ID), personId) << c.what;
        else
            EXPECT_TRUE(IsEmptyKey(key)) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Gen, ClassPickerServer, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
