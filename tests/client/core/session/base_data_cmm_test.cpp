// The requester base: registration, sending through the record, waiting and
// processing states, cancel, answers routed by id.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/core/connections/connection_data.h"
#include "client/core/session/open_databases.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// The requester keeps what it is given and notes its State during each command. The record is made
// before "boom" throws, so the failing call is noted as well.
class Recorder : public TBaseDataCMM {
public:
    std::string ClassName() const override { return "TRecorder"; }
    void ProcessCommand(TPrcResponse& r) override {
        commands.push_back(r.Event + "|" + r.Params);
        statesSeen.push_back(State);
        if (r.Event == "boom") throw ERequesterError("handler failed");
    }
    void ProcessStream(TPrcResponse& r) override { streams.push_back(r.Stream); }
    std::vector<std::string> commands, streams;
    std::vector<int> statesSeen;
};

// No server takes part: the two send functions note what would go out, and answers are dispatched
// by hand. The calls are synchronous, so a test can check the outcome as soon as Answer returns.
class RequesterTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        InitConnectionRec(
            rec, nullptr,
            [this](TConnectionData*, const std::string& c, const std::string& p, const std::string& id) {
                sent.push_back(id + " " + c + " " + p);
                // The member is read at the time of the call, so a test can make later sends fail
                // by changing sendResult.
                return sendResult;
            },
            [this](TConnectionData*, std::string_view s, const std::string& c, const std::string&,
                   const std::string& id, int compression) {
                // The parameters of a stream are not noted, only its id, command, content and
                // compression.
                sent.push_back(id + " " + c + " " + std::string(s) + " " + std::to_string(compression));
                return sendResult;
            });
    }
    // An answer as the reply reader hands it over.
    void Answer(const std::string& id, const std::string& event, const std::string& params = {}) {
        TPrcResponse r;
        r.Event = event;
        r.Params = params;
        r.RequesterId = id;
        rec.Socket->DispatchCommandResponse(r, id);
    }
    TConnectionRec rec;
    std::vector<std::string> sent;
    int sendResult = srQueued;
};

// Attaching gives the requester an id and one handler entry. Detaching removes the entry but
// leaves the id text in place.
TEST_F(RequesterTest, AttachingRegistersUnderTheClassName) {
    Recorder r;
    r.SetConnection(&rec);
    EXPECT_EQ(r.RequesterId, "1");
    ASSERT_EQ(rec.Socket->Handlers.size(), 1u);
    EXPECT_EQ(rec.Socket->Handlers[0].ClassName, "TRecorder");
    EXPECT_EQ(rec.Socket->Handlers[0].Flag, kRequesterReportsErrors);
    r.SetConnection(&rec);  // the same connection: nothing happens
    EXPECT_EQ(rec.Socket->Handlers.size(), 1u);
    r.SetConnection(nullptr);
    EXPECT_TRUE(rec.Socket->Handlers.empty());
    EXPECT_EQ(r.RequesterId, "1");
}

// Two sends raise PendingCount to 2 and each answer takes one off. OnResponse fires both times,
// but OnFinished only when the count reaches 0.
TEST_F(RequesterTest, TwoCommandsTwoAnswers) {
    Recorder r;
    int finished = 0, responses = 0;
    r.OnFinished = [&](TBaseDataCMM&) { ++finished; };
    r.OnResponse = [&](TBaseDataCMM&) { ++responses; };
    r.SetConnection(&rec);
    EXPECT_EQ(r.SendCommand("getA", "x=1"), srQueued);
    EXPECT_EQ(r.SendCommand("getB", ""), srQueued);
    EXPECT_EQ(sent, (std::vector<std::string>{"1 getA x=1", "1 getB "}));
    EXPECT_EQ(r.State, rsWaiting);
    EXPECT_EQ(r.PendingCount, 2);

    Answer("1", "a", "1");
    // One answer is still due, so the state returns to waiting and not to idle.
    EXPECT_EQ(r.State, rsWaiting);
    EXPECT_EQ(finished, 0);
    Answer("1", "b");
    EXPECT_EQ(r.State, rsIdle);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(responses, 2);
    EXPECT_EQ(r.commands, (std::vector<std::string>{"a|1", "b|"}));
    // The handler sees the processing state both times; waiting or idle is set after it returns.
    EXPECT_EQ(r.statesSeen, (std::vector<int>{rsProcessing, rsProcessing}));
}

// Takes the notifications it knows while it waits for nothing.
class Listener : public Recorder {
public:
    // The return value tells the base whether the notification was taken. The state is noted too,
    // and its 0 in the expected texts is the idle state.
    bool ProcessNotification(TPrcResponse& r) override {
        notifications.push_back(r.Event + "|" + r.Params + "|" + std::to_string(State));
        return r.Event == "known";
    }
    std::vector<std::string> notifications;
};

TEST_F(RequesterTest, AnAnswerWhileIdleIsOfferedAsANotificationAndNeverThrows) {
    Recorder plain;
    plain.SetConnection(&rec);
    int pluginCalls = 0;
    // The lambda captures nothing, so the unary plus can turn it into a plain function pointer,
    // which the handler entry stores as void*. Its counter therefore travels as the separate data
    // pointer.
    const auto plugin = [](void* calls, const std::string&, const std::string&) { ++*static_cast<int*>(calls); };
    // The entry uses the same id as the attached requester, which shows that an answer nobody took
    // there still goes on to the plugin handlers.
    rec.Socket->PluginHandlers.push_back({reinterpret_cast<void*>(+plugin), &pluginCalls, "1"});
    EXPECT_NO_THROW(Answer("1", "surprise", "x"));  // nobody takes it: dropped
    EXPECT_TRUE(plain.commands.empty());
    EXPECT_EQ(plain.State, rsIdle);
    EXPECT_EQ(pluginCalls, 1);  // the answer still reached the other handlers
    plain.SetConnection(nullptr);
    rec.Socket->PluginHandlers.clear();

    Listener r;
    int finished = 0;
    r.OnFinished = [&](TBaseDataCMM&) { ++finished; };
    r.SetConnection(&rec);
    // The id is read instead of assumed, because the first requester has already used one on this
    // connection.
    const std::string id = r.RequesterId;
    Answer(id, "known", "a=1");
    // The listener declines this one. It is then dropped without becoming a command or finishing
    // anything.
    Answer(id, "strange", "b=2");
    EXPECT_EQ(r.notifications, (std::vector<std::string>{"known|a=1|0", "strange|b=2|0"}));
    EXPECT_TRUE(r.commands.empty());
    EXPECT_EQ(r.State, rsIdle);
    EXPECT_EQ(finished, 0);

    // A second answer to one command arrives after the requester went idle.
    r.SendCommand("get", "");
    Answer(id, "first");
    // The first answer used up the single pending command, so this one takes the notification
    // path. The count stays at 0 instead of going negative, and OnFinished does not fire again.
    Answer(id, "second");
    EXPECT_EQ(r.commands, std::vector<std::string>{"first|"});
    EXPECT_EQ(r.notifications.back(), "second||0");
    EXPECT_EQ(r.PendingCount, 0);
    EXPECT_EQ(finished, 1);
}

// Letter case does not matter, as COMMANDWARNING shows. Merely containing the word is not enough:
// "failures" is not a failure.
TEST(FailureAnswerTest, FailuresByName) {
    for (const char* name : {"commandFail", "COMMANDWARNING", "commandException", "sqlTxtFailed", "templateUploadFail"})
        EXPECT_TRUE(IsFailureAnswer(name)) << name;
    for (const char* name : {"themeDeleted", "newObject", "failures", ""}) EXPECT_FALSE(IsFailureAnswer(name)) << name;
}

TEST_F(RequesterTest, AFailingHandlerStillFinishesTheAnswer) {
    Recorder r;
    r.SetConnection(&rec);
    r.SendCommand("x", "");
    // The exception reaches the caller, yet the answer is still counted as done. Otherwise the
    // requester would stay in the processing state and wait for an answer that has already come.
    EXPECT_THROW(Answer("1", "boom"), ERequesterError);
    EXPECT_EQ(r.State, rsIdle);
    EXPECT_EQ(r.PendingCount, 0);
}

// Cancelling moves the requester from id 1 to id 2 while keeping a single handler entry. A late
// answer to id 1 finds no receiver, and later sends use the new id.
TEST_F(RequesterTest, CancelDropsTheAnswersOfWhatWasSent) {
    Recorder r;
    r.SetConnection(&rec);
    r.SendCommand("slow", "");
    r.Cancel();
    EXPECT_EQ(r.State, rsIdle);
    EXPECT_EQ(r.PendingCount, 0);
    EXPECT_EQ(r.RequesterId, "2");
    EXPECT_EQ(rec.Socket->Handlers.size(), 1u);
    Answer("1", "late");
    EXPECT_TRUE(r.commands.empty());
    r.SendCommand("next", "");
    Answer("2", "fresh");
    EXPECT_EQ(r.commands, std::vector<std::string>{"fresh|"});
}

TEST_F(RequesterTest, TheBannerReachesTheFirstRequesterOnly) {
    Recorder first, second;
    first.SetConnection(&rec);
    second.SetConnection(&rec);
    // The banner carries no requester id, so it is given to the first registered requester as a
    // command, although that one is idle and has sent nothing.
    Answer("", "connected", "KxSrv4 4.0");
    EXPECT_EQ(first.commands, std::vector<std::string>{"connected|KxSrv4 4.0"});
    EXPECT_TRUE(second.commands.empty());
    EXPECT_EQ(first.State, rsIdle);
    Answer("", "somethingElse");  // other answers without id are not for requesters
    EXPECT_EQ(first.commands.size(), 1u);
}

// A refused send leaves nothing pending, but OnFinished still fires once, so an owner waiting for
// the end is not left hanging.
TEST_F(RequesterTest, ARefusedCommandIsNotWaitedFor) {
    Recorder r;
    int finished = 0;
    r.OnFinished = [&](TBaseDataCMM&) { ++finished; };
    r.SetConnection(&rec);
    sendResult = srRefused;
    EXPECT_EQ(r.SendCommand("getObjectProperty", ""), srRefused);
    EXPECT_EQ(r.State, rsIdle);
    EXPECT_EQ(r.PendingCount, 0);
    EXPECT_EQ(finished, 1);
    Recorder detached;
    // Without a connection the send is refused in the same way instead of failing on a null
    // record.
    EXPECT_EQ(detached.SendCommand("x", ""), srRefused);
    EXPECT_EQ(detached.State, rsIdle);
}

TEST_F(RequesterTest, StreamsGoThroughTheRecordWithTheConnectionsCompression) {
    Recorder r;
    r.SetConnection(&rec);
    r.SendStream("data", "upload", "n=1");
    EXPECT_EQ(sent, std::vector<std::string>{"1 upload data 0"});
    // The answer is built by hand because the fixture's helper dispatches commands only; streams
    // are routed by StreamRequesterId.
    TPrcResponse answer;
    answer.Event = "stream";
    answer.StreamRequesterId = "1";
    answer.Stream = "bytes";
    rec.Socket->DispatchStreamResponse(answer, "1");
    EXPECT_EQ(r.streams, std::vector<std::string>{"bytes"});
    EXPECT_EQ(r.State, rsIdle);
}

// The progress item lives from the send to the last answer, labelled with the class name and the
// command.
TEST_F(RequesterTest, ProgressItemsFollowTheState) {
    TBaseProgressManager progress;
    Recorder r;
    r.SetConnection(&rec, &progress);
    r.SendCommand("x", "");
    EXPECT_EQ(progress.GetCount(), 1);
    ASSERT_TRUE(r.ProgressItem);
    EXPECT_EQ(r.ProgressItem->OwnerName, "TRecorder");
    EXPECT_EQ(r.ProgressItem->Text, "x");
    Answer("1", "done");
    EXPECT_EQ(progress.GetCount(), 0);
    EXPECT_FALSE(r.ProgressItem);
}

TEST_F(RequesterTest, CanProceedAndAbstractExecute) {
    Recorder r;
    EXPECT_TRUE(r.DoCanProceed(1, 2));
    // Without a callback the answer is yes. Once set, the callback decides through its reference
    // argument: 1 > 2 is false, so the second call says no.
    r.OnCanProceed = [](TBaseDataCMM&, bool& proceed, int a, int b) { proceed = a > b; };
    EXPECT_FALSE(r.DoCanProceed(1, 2));
    EXPECT_THROW(r.Execute(), ERequesterError);
}

TEST_F(RequesterTest, DatabaseRequestersFindTheirSession) {
    TKartexOpenDatabaseList list;
    // The list is reached through a global pointer and is local to this test, so the pointer must
    // be reset before the test ends.
    SetOpenDatabases(&list);
    TKartexOpenDatabase* session = list.Add(std::make_unique<TKartexOpenDatabase>(&rec));
    session->Solutions->SetActiveSolution(7);
    TKODDataCMM r;
    r.SetConnection(&rec);
    // The session is in the list for this connection but not active yet, so it is not handed out.
    EXPECT_EQ(r.Session, nullptr);  // not ready
    r.SetConnection(nullptr);
    session->SetActive(true);
    r.SetConnection(&rec);
    EXPECT_EQ(r.Session, session);
    EXPECT_EQ(r.SolId, "7");
    session->Solutions->SetActiveSolution(8);
    // Attaching to the same connection does not register again, but the active solution is still
    // read anew, so 8 replaces 7.
    r.SetConnection(&rec);  // read again on every call
    EXPECT_EQ(r.SolId, "8");
    r.SetConnection(nullptr);
    EXPECT_EQ(r.Session, nullptr);
    EXPECT_EQ(r.SolId, "");
    SetOpenDatabases(nullptr);
}

}  // namespace
}  // namespace kx
