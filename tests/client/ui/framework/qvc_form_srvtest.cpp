// Windows and frames as requesters against the real KxSrv4 on loopback,
// on databases of both generations: the ids they get, re-attachment, the
// pending-request bracket, answers routed by id and a frame moved between
// two connections.
#include <gtest/gtest.h>

#include <QPointer>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/qvc_frame.h"
#include "common/files/password_form.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {

// Records answers for the tests. The object name set in the constructor becomes the second half of
// "TfrmX: frmX", the name under which the connection lists the window.
class TfrmX : public TQVC_Form {
    Q_OBJECT
public:
    TfrmX() { setObjectName("frmX"); }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void ProcessCommand(TPrcResponse& r) override {
        answers.push_back(r.Event);
        // Taken while the answer is being handled, which shows that the count drops only
        // afterwards: two sends give 2, then 1.
        pendingSeen.push_back(PendingCount);
    }
    std::vector<std::string> answers;
    std::vector<int> pendingSeen;
};

class TfraX : public TQVC_Frame {
    Q_OBJECT
public:
    TfraX() { setObjectName("fraX"); }
    void ProcessCommand(TPrcResponse& r) override { answers.push_back(r.Event); }
    std::vector<std::string> answers;
};

namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Starts a server with one database of the tested generation. The order of the members matters,
// because they are destroyed in reverse: the session list goes first, then the connection records,
// then the manager, and last the ui that the manager was given by address.
class BaseFormServer : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    BaseFormServer() : manager(&ui) {}

    void SetUp() override {
        v4 = GetParam() == SchemaGeneration::V4;
        test::SchemaDbOptions options;
        options.generation = GetParam();
        const std::string database = test::CreateSchemaDatabase(server.Root(), options);
        // DEMO is the alias that Open logs in with later.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        // A fatal failure in SetUp makes GoogleTest skip the test body, but TearDown still runs.
        ASSERT_TRUE(server.Start()) << server.Error();
        manager.CheckDBList = false;
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(cache.str());
        SetOpenDatabases(&list);
    }

    // Clears the global pointer while the list it points to still exists.
    void TearDown() override { SetOpenDatabases(nullptr); }

    // A new logged-in connection and its active session.
    TConnectionRec& Open() {
        // Each record has its own allocation, so a reference returned earlier stays valid when a
        // second Open makes the vector grow.
        TConnectionRec& rec = *recs.emplace_back(std::make_unique<TConnectionRec>());
        manager.InitRecord(rec);
        rec.Server = "127.0.0.1";
        rec.Port = std::to_string(server.Port());
        // The checks in this method are EXPECT and not ASSERT, because ASSERT returns without a
        // value and this method has to return a reference.
        EXPECT_EQ(manager.ConnectDatabase(rec), 0);
        EXPECT_TRUE(WaitUntil([&] { return IsConnected(rec.Socket.get()); })) << ui.AllConsole();
        rec.Alias = "DEMO";
        rec.UserName = "SYSDBA";
        rec.Password = ScrambleText("masterkey");
        manager.Login(rec, false);
        // Waits for any end of the login, not just for success, so a rejected login fails on the
        // next line with the logs instead of running into the timeout.
        EXPECT_TRUE(WaitUntil([&] { return rec.LoginState != lsLoggingIn; })) << ui.AllConsole();
        EXPECT_EQ(rec.LoginState, lsLoggedIn) << ui.AllConsole() << server.ReadLog();
        // The result is not needed here; Session looks the same connection up in the list later.
        list.GetSession(&rec);
        return rec;
    }

    TKartexOpenDatabase* Session(TConnectionRec& rec) { return list.FindByConnection(&rec, true); }

    // A 4.x window needs a current solution.
    void ChooseSolution(TConnectionRec& rec, int solId = 5) {
        // Does nothing on 3.x, so the tests can call it for both generations.
        if (v4) Session(rec)->Solutions->SetActiveSolution(solId);
    }

    // Gives an empty string for an id that is not registered; the tests compare with "" to prove
    // that an id is gone.
    static std::string NameOf(const TConnectionRec& rec, const std::string& id) {
        for (const TRequesterEntry& e : rec.Socket->Handlers)
            if (e.RequesterId == id) return e.ClassName;
        return {};
    }

    test::TServerProcess server;
    test::TempDir cache;
    test::RecordingUi ui;
    TConnectionsManager manager;
    std::vector<std::unique_ptr<TConnectionRec>> recs;
    TKartexOpenDatabaseList list;
    bool v4 = false;
};

TEST_P(BaseFormServer, WindowsGetTheNextIdUnderClassAndComponentName) {
    TConnectionRec& rec = Open();
    ChooseSolution(rec);
    TfrmX a, b;
    // Asking for the next id does not use it up: the window registered right after gets this very
    // value.
    const std::string next = rec.Socket->NewRequesterId();
    a.SetConnection(&rec);
    ASSERT_EQ(a.GetConnection(), &rec);
    EXPECT_EQ(a.RequesterId, next);
    EXPECT_EQ(NameOf(rec, a.RequesterId), "TfrmX: frmX");
    b.SetConnection(&rec);
    EXPECT_EQ(std::stoi(b.RequesterId), std::stoi(a.RequesterId) + 1);
    EXPECT_EQ(NameOf(rec, b.RequesterId), "TfrmX: frmX");
    EXPECT_EQ(a.OpenDatabase, Session(rec));
    EXPECT_EQ(a.GetDbVersion(), v4 ? 4 : 3);

    // The same connection and solution: nothing changes.
    const std::string id = a.RequesterId;
    // SetConnection compares the solution as well as the connection. With both unchanged the id
    // stays, while a new solution leads to a new id further down.
    a.SetConnection(&rec);
    EXPECT_EQ(a.RequesterId, id);

    std::string fragment = "x";
    a.AddSolIdParam(0, fragment);
    // The fragment is replaced, not extended: "x" becomes ",SOL_ID=5" for position 0, and that in
    // turn becomes "SOL_ID=5," for position 1. On 3.x the text is left as it was.
    EXPECT_EQ(fragment, v4 ? ",SOL_ID=5" : "x");
    a.AddSolIdParam(1, fragment);
    EXPECT_EQ(fragment, v4 ? "SOL_ID=5," : "x");

    if (v4) {
        // Another solution on the same connection: registered again, old id gone.
        ChooseSolution(rec, 6);
        a.SetConnection(&rec);
        // Ids go up by one within the connection and are not reused at once: if a had 7 and b has
        // 8, a is now 9.
        EXPECT_EQ(std::stoi(a.RequesterId), std::stoi(b.RequesterId) + 1);
        EXPECT_EQ(a.SolId, 6);
        EXPECT_EQ(NameOf(rec, id), "");
    }
    a.SetConnection(nullptr);
    EXPECT_EQ(a.GetConnection(), nullptr);
    EXPECT_EQ(NameOf(rec, a.RequesterId), "");
}

// It closes for good: nothing of it is left among the windows.
TEST_P(BaseFormServer, On4xAWindowWithoutASolutionCloses) {
    TConnectionRec& rec = Open();
    // The window deletes itself when it closes, so it must live on the heap. QPointer turns null
    // when that happens and can be tested without touching freed memory.
    QPointer<TfrmX> form = new TfrmX;
    form->show();
    form->SetConnection(&rec);
    if (!v4) {
        EXPECT_EQ(form->GetConnection(), &rec);
        // On 3.x no solution is needed and the window stays open, so the test has to delete it.
        delete form.data();
        return;
    }
    EXPECT_EQ(form->GetConnection(), nullptr);
    EXPECT_EQ(form->OpenDatabase, nullptr);
    // The connection is already dropped when SetConnection returns, but the deletion may need the
    // event loop, hence the wait.
    EXPECT_TRUE(WaitUntil([&] { return form.isNull(); }));
}

TEST_P(BaseFormServer, TwoSendsShareOneProgressItemUntilBothAnswers) {
    TConnectionRec& rec = Open();
    ChooseSolution(rec);
    TfrmX form;
    form.SetConnection(&rec);
    EXPECT_EQ(form.SendCommand("isUserAdmin", ""), srQueued);
    EXPECT_EQ(form.SendCommand("isUserAdmin", ""), srQueued);
    EXPECT_EQ(form.PendingCount, 2);
    ASSERT_NE(form.ProgressItem, nullptr);
    EXPECT_EQ(form.ProgressItem->State, TProgressState::OpenProcess);
    // The second send joins the item opened by the first, so the manager holds one item for two
    // pending requests.
    EXPECT_EQ(form.ProgressManager->GetCount(), 1);

    ASSERT_TRUE(WaitUntil([&] { return form.answers.size() == 2; })) << ui.AllConsole();
    EXPECT_EQ(form.pendingSeen, (std::vector<int>{2, 1}));
    EXPECT_EQ(form.ProgressItem, nullptr);
    EXPECT_EQ(form.PendingCount, 0);
    EXPECT_EQ(form.ProgressManager->GetCount(), 0);

    // A line the connection refuses opens nothing.
    EXPECT_EQ(form.SendCommand("", ""), srRefused);
    EXPECT_EQ(form.ProgressItem, nullptr);
    EXPECT_EQ(form.PendingCount, 0);
}

TEST_P(BaseFormServer, AnswersToAnotherIdAreNotTheWindows) {
    TConnectionRec& rec = Open();
    ChooseSolution(rec);
    TfrmX a, b;
    a.SetConnection(&rec);
    b.SetConnection(&rec);

    // Sent by a under b's id: the answer is b's.
    a.SendCommand("isUserAdmin", "", b.RequesterId);
    ASSERT_TRUE(WaitUntil([&] { return b.answers.size() == 1; })) << ui.AllConsole();
    EXPECT_TRUE(a.answers.empty());
    // The count belongs to the sender and falls with an answer under its own id. This answer went
    // to b, so a still waits for one.
    EXPECT_EQ(a.PendingCount, 1);
    ASSERT_NE(a.ProgressItem, nullptr);

    // Handed an answer of b's directly, a does nothing with it.
    TPrcResponse foreign(rec.Socket.get(), {}, {}, {}, false, "", b.RequesterId, "isUserAdmin", akEventParams);
    a.OnCommandResponse(foreign);
    EXPECT_TRUE(a.answers.empty());
    EXPECT_EQ(a.PendingCount, 1);
    EXPECT_EQ(a.ProgressItem->State, TProgressState::OpenProcess);

    // Detaching ends the bracket.
    a.SetConnection(nullptr);
    EXPECT_EQ(a.ProgressItem, nullptr);
    EXPECT_EQ(a.PendingCount, 0);
}

// The frame's cases stand on the same server fixture.
class BaseFrameServer : public BaseFormServer {};

TEST_P(BaseFrameServer, AFrameMovedToAnotherConnectionLeavesTheFirst) {
    TConnectionRec& first = Open();
    TConnectionRec& second = Open();
    ChooseSolution(first);
    ChooseSolution(second);
    TfraX frame;
    frame.SetConnection(&first);
    const std::string oldId = frame.RequesterId;
    EXPECT_EQ(NameOf(first, oldId), "TfraX: fraX");
    // A frame reads the current solution as a window does; without solutions, on 3.x, the value is
    // 0.
    EXPECT_EQ(frame.SolId, v4 ? 5 : 0);
    std::string fragment;
    FrameAddSolIdParam(frame, 0, fragment);
    EXPECT_EQ(fragment, v4 ? ",SOL_ID=5" : "");

    // The same connection keeps the id.
    frame.SetConnection(&first);
    EXPECT_EQ(frame.RequesterId, oldId);

    frame.SetConnection(&second);
    EXPECT_EQ(NameOf(first, oldId), "");
    EXPECT_EQ(NameOf(second, frame.RequesterId), "TfraX: fraX");
    EXPECT_EQ(frame.OpenDatabase, Session(second));

    // An answer to the old id on the first connection reaches nobody; the
    // recorder's later answer on the same connection shows it has passed.
    test::Recorder recorder;
    recorder.SetConnection(&first);
    // Sent through the first connection directly with the old id, since the frame itself now sends
    // on the second one.
    first.OnSendCommand(first.Socket.get(), "isUserAdmin", "", oldId);
    recorder.SendCommand("isUserAdmin", "");
    ASSERT_TRUE(WaitUntil([&] { return recorder.commands.size() == 1; })) << ui.AllConsole();
    EXPECT_TRUE(frame.answers.empty());

    frame.SendCommand("isUserAdmin", "");
    ASSERT_TRUE(WaitUntil([&] { return frame.answers.size() == 1; })) << ui.AllConsole();
    recorder.SetConnection(nullptr);
}

// Makes the test names end in V3 or V4 instead of a running number.
std::string GenerationName(const ::testing::TestParamInfo<SchemaGeneration>& info) {
    return info.param == SchemaGeneration::V4 ? "V4" : "V3";
}
INSTANTIATE_TEST_SUITE_P(Generations, BaseFormServer, ::testing::Values(SchemaGeneration::V3, SchemaGeneration::V4),
                         GenerationName);
// GoogleTest instantiates each parameterised suite by its own name; the line for the base fixture
// does not cover the derived one.
INSTANTIATE_TEST_SUITE_P(Generations, BaseFrameServer, ::testing::Values(SchemaGeneration::V3, SchemaGeneration::V4),
                         GenerationName);

}  // namespace
}  // namespace kx

#include "qvc_form_srvtest.moc"
