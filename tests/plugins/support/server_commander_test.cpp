// The command channel without a server: what fails at once fails before the
// call returns, and the client is asked for the connection only while none
// is known.
#include <gtest/gtest.h>

#include <cstring>

#include "plugins/support/host_entries.h"
#include "plugins/support/plugin_exports.h"
#include "plugins/support/plugin_hooks.h"
#include "plugins/support/server_commander.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// The text ConnectionAnswer hands out, as name=value lines separated by CR LF. A plain function
// pointer carries no state, so the answer and the counter have to be globals; each test that needs
// an answer sets it before the commander asks.
std::string gConnectionAnswer;
// Counts the requests of type 0, those that ask for the connection. SetUp sets it back to zero.
int gTypeZeroRequests = 0;

// The same text goes out for every type, but only type 0 is counted.
int32_t ConnectionAnswer(int32_t type, char* buffer) {
    if (type == 0) ++gTypeZeroRequests;
    std::strcpy(buffer, gConnectionAnswer.c_str());
    return 0;
}

class ServerCommanderAlone : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        InitPlugInSupport();
        gTypeZeroRequests = 0;
        // The callback is handed over as text, as its address in decimal digits. The commander's
        // question for the connection then ends in ConnectionAnswer.
        const std::string text =
            "APP_MainRequest=" + std::to_string(reinterpret_cast<uintptr_t>(&ConnectionAnswer));
        InitPlugIn(nullptr, nullptr, nullptr, text.c_str());
        commander.OnNoConnection = [this](TServerCommander&) { ++noConnection; };
    }
    // commander is a member, so its destructor runs after this, when the support has already been
    // initialised again.
    void TearDown() override { InitPlugInSupport(); }
    TServerCommander commander;
    int noConnection = 0;
};

TEST_F(ServerCommanderAlone, AnEmptyCommandFailsBeforeTheCallReturns) {
    gConnectionAnswer = "TCP_Connection=0";
    // Each name goes through both SendCommand and ExecCommand. The empty name fails before a
    // connection is looked for; "getDateTime" fails because the id in the answer is 0.
    for (const char* name : {"", "getDateTime"}) {  // empty; no connection
        std::string reply;
        EXPECT_FALSE(commander.SendCommand(name, "", nullptr, "", [&](TTCPCommand& c) { reply = c.ReplyName; }));
        EXPECT_EQ(reply, "commandFail") << name;
        TTCPCommand sync;
        EXPECT_FALSE(commander.ExecCommand(name, "", "", sync));
        EXPECT_EQ(sync.ReplyName, "commandFail");
    }
    // Two calls with "getDateTime" give 2; the two calls with an empty name add nothing.
    EXPECT_EQ(noConnection, 2);  // only the named command needed a connection
}

TEST_F(ServerCommanderAlone, TheConnectionIdIsAskedOnlyWhileNoneIsCached) {
    gConnectionAnswer = "TCP_Connection=0\r\nTCP_Socket=0";
    EXPECT_EQ(commander.GetConnectionID(), "0");
    EXPECT_EQ(commander.GetConnectionID(), "0");
    // An id of "0" isn't kept, so both calls asked.
    EXPECT_EQ(gTypeZeroRequests, 2);
    gConnectionAnswer = "TCP_Connection=17\r\nTCP_Socket=0";
    EXPECT_EQ(commander.GetConnectionID(), "17");
    EXPECT_EQ(commander.GetConnectionID(), "17");
    // The first call that got 17 was the third request; the second one took the id from the cache.
    EXPECT_EQ(gTypeZeroRequests, 3);
    // Forgets the cached id, so the next call asks again although the answer is unchanged, which
    // makes the fourth request.
    commander.ResetConnection();
    EXPECT_EQ(commander.GetConnectionID(), "17");
    EXPECT_EQ(gTypeZeroRequests, 4);
}

std::vector<std::string> gHandlerCalls;
// Gives out the id "7", which has to come back in the unregister call; that shows the commander
// returns the id it was given.
void FakeRegister(std::string& requesterId, TConnectionData*, TPluginCommandProc, void*, TPluginStreamProc, void*) {
    requesterId = "7";
    gHandlerCalls.push_back("register");
}
void FakeUnregister(TConnectionData*, TPluginCommandProc, void*, TPluginStreamProc, void*, const std::string& id) {
    gHandlerCalls.push_back("unregister|" + id);
}
// Only records. Nothing is ever answered, so a first command stays outstanding and a second one
// stays in the queue.
void FakeSend(TConnectionData*, const std::string& command, const std::string&, const std::string&) {
    gHandlerCalls.push_back("send|" + command);
}

TEST_F(ServerCommanderAlone, AConnectionThatGoesAwayTakesTheHandlersAndTheQueueWithIt) {
    gHandlerCalls.clear();
    HostEntries().TCP_RegisterProcessCommandAndStream = &FakeRegister;
    HostEntries().TCP_UnregisterProcessCommandAndStream = &FakeUnregister;
    HostEntries().TCP_SendCommand = &FakeSend;
    // The socket number is read as an address: 4096 here is the pointer that ConnectionGone gets
    // below. The fakes never follow it, so it need not lead to an object.
    gConnectionAnswer = "TCP_Connection=3\r\nTCP_Socket=4096";
    std::vector<std::string> replies;
    const auto record = [&](TTCPCommand& c) { replies.push_back(c.Name + "|" + c.ReplyName); };
    EXPECT_TRUE(commander.SendCommand("getVersion", "", nullptr, "", record));
    EXPECT_TRUE(commander.SendCommand("getDateTime", "", nullptr, "", record));
    // A pointer other than the commander's own socket must change nothing.
    commander.ConnectionGone(reinterpret_cast<TConnectionData*>(8192));  // another socket
    EXPECT_TRUE(commander.Registered());
    commander.ConnectionGone(reinterpret_cast<TConnectionData*>(4096));
    EXPECT_FALSE(commander.Registered());
    // Only getVersion was sent. Failing it must not let getDateTime go out, so no second send
    // stands before or after the unregistering.
    EXPECT_EQ(gHandlerCalls, (std::vector<std::string>{"register", "send|getVersion", "unregister|7"}));
    // Both the outstanding and the queued command end with commandFail, in the order they were
    // given.
    EXPECT_EQ(replies, (std::vector<std::string>{"getVersion|commandFail", "getDateTime|commandFail"}));
}

// KeepingRegister stores the commander's reply procedure and its data here, so the test can
// deliver a reply itself in the client's place.
TPluginCommandProc gReplyProc = nullptr;
void* gReplyData = nullptr;
void KeepingRegister(std::string& requesterId, TConnectionData*, TPluginCommandProc proc, void* data,
                     TPluginStreamProc, void*) {
    requesterId = "9";
    gReplyProc = proc;
    gReplyData = data;
}

TEST_F(ServerCommanderAlone, AReplyStillQueuedWhenTheCommanderGoesIsDropped) {
    HostEntries().TCP_RegisterProcessCommandAndStream = &KeepingRegister;
    HostEntries().TCP_UnregisterProcessCommandAndStream = &FakeUnregister;
    HostEntries().TCP_SendCommand = &FakeSend;
    gConnectionAnswer = "TCP_Connection=3\r\nTCP_Socket=4096";
    // On the heap, so that it can be destroyed in the middle of the test; the fixture's own
    // commander takes no part.
    auto doomed = std::make_unique<TServerCommander>();
    int handled = 0;
    ASSERT_TRUE(doomed->SendCommand("getVersion", "", nullptr, "", [&](TTCPCommand&) { ++handled; }));
    // SendCommand must have registered its handlers by the time it returns, or there would be
    // nothing to deliver the reply to.
    ASSERT_NE(gReplyProc, nullptr);
    gReplyProc(gReplyData, "version", "4.0");  // its handling waits for the event loop
    doomed.reset();                            // as when the library unloads
    // A handling left in the event queue would run here, after its commander is gone. The
    // handler's count must stay at 0.
    test::DrainEvents();
    EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace kx
