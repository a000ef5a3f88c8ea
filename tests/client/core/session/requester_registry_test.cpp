// The requester registries of a connection's socket: ids, dispatch by id,
// each handler procedure once per answer, plug-in handlers, stream starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/connections/connection_data.h"
#include "client/core/net/response_handler.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// Two classes of requester: each class's method is one handler procedure.
struct Window {
    std::vector<std::string> seen;
    void OnAnswer(TPrcResponse& r) { seen.push_back(r.Event + "|" + r.Params); }
};
struct Object {
    std::vector<std::string> seen;
    void OnAnswer(TPrcResponse& r) { seen.push_back(r.Event); }
};

// One log serves as the data pointer of both plug-in callbacks, so a single object shows what a
// plug-in got through commands and through streams.
struct PluginLog {
    std::vector<std::string> events;
    std::vector<std::string> streams;
};
// Plug-in handlers are plain functions, so the receiver travels as an untyped pointer. The cast
// holds as long as the pointer given at registration is a PluginLog that outlives the
// registration.
void PluginCommand(void* data, const std::string& event, const std::string& params) {
    static_cast<PluginLog*>(data)->events.push_back(event + "|" + params);
}
// The multi-file flag shows up as a suffix: name doc, stream bytes and mf true are logged as
// "doc|bytes|mf".
void PluginStream(void* data, const std::string& name, const std::string& stream, bool mf) {
    static_cast<PluginLog*>(data)->streams.push_back(name + "|" + stream + (mf ? "|mf" : ""));
}

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { test::QtApp(); }
    TConnectionData socket;
};

TEST_F(RegistryTest, IdsAreOneAboveTheLargestNumericId) {
    EXPECT_EQ(socket.NewRequesterId(), "1");
    // The entries are pushed straight into the lists to fix their ids. The largest number counts
    // across command handlers and plug-in stream handlers alike: 3, 7 and 0 for "abc" give 7 + 1 =
    // 8.
    socket.Handlers.push_back({{}, "3", 0, "A"});
    socket.PluginStreamHandlers.push_back({nullptr, nullptr, "7"});
    socket.Handlers.push_back({{}, "abc", 0, "B"});  // not a number: counts 0
    EXPECT_EQ(socket.NewRequesterId(), "8");
    // With a number passed in, the largest id plays no part: 5 comes back as "-5" although 7 is in
    // use.
    EXPECT_EQ(socket.NewRequesterId(5), "-5");

    Window w;
    const std::string id = socket.RegisterRequester("TW", 0, MakeHandler<&Window::OnAnswer>(&w), {});
    EXPECT_EQ(id, "8");
    // Removal takes the id together with the same handler pair that was registered, here a command
    // handler and an empty stream handler.
    socket.UnregisterRequester(id, MakeHandler<&Window::OnAnswer>(&w), {});
    EXPECT_EQ(socket.NewRequesterId(), "8");  // the freed largest id is given again
}

TEST_F(RegistryTest, AnAnswerGoesToItsIdOnly) {
    Window a, b;
    const std::string ida = socket.RegisterRequester("TW: a", 0, MakeHandler<&Window::OnAnswer>(&a), {});
    const std::string idb = socket.RegisterRequester("TW: b", 0, MakeHandler<&Window::OnAnswer>(&b), {});
    TPrcResponse r;
    r.Event = "objectProperty";
    r.Params = "\"key=1,2\"";
    socket.DispatchCommandResponse(r, idb);
    EXPECT_TRUE(a.seen.empty());
    ASSERT_EQ(b.seen.size(), 1u);
    EXPECT_EQ(b.seen[0], "objectProperty|\"key=1,2\"");
    socket.DispatchCommandResponse(r, "99");  // nobody
    EXPECT_EQ(b.seen.size(), 1u);
    (void)ida;
}

TEST_F(RegistryTest, AnAnswerWithoutIdReachesEachProcedureOnce) {
    Window w1, w2;
    Object o;
    PluginLog plugin;
    socket.RegisterRequester("TW: 1", 0, MakeHandler<&Window::OnAnswer>(&w1), {});
    socket.RegisterRequester("TW: 2", 0, MakeHandler<&Window::OnAnswer>(&w2), {});
    socket.RegisterRequester("TO", 1, MakeHandler<&Object::OnAnswer>(&o), {});
    socket.RegisterCommandAndStreamHandlers(&PluginCommand, &plugin, &PluginStream, &plugin);
    // The same functions with the same data pointer are registered a second time on purpose, under
    // a second requester entry. The plug-in must still log the event once.
    socket.RegisterCommandAndStreamHandlers(&PluginCommand, &plugin, &PluginStream, &plugin);
    TPrcResponse r;
    r.Event = "connected";
    r.Params = "KxSrv4";
    socket.DispatchCommandResponse(r, "");
    EXPECT_EQ(w1.seen.size(), 1u);  // first of its procedure
    EXPECT_TRUE(w2.seen.empty());
    EXPECT_EQ(o.seen.size(), 1u);
    EXPECT_EQ(plugin.events, std::vector<std::string>{"connected|KxSrv4"});
}

// A handler that unregisters itself and registers another while it runs.
struct Juggler {
    TConnectionData* socket = nullptr;
    std::string id;
    Window* other = nullptr;
    int calls = 0;
    void OnAnswer(TPrcResponse&) {
        ++calls;
        // The requester removes itself before the other one is added, so the list it is being
        // called from both shrinks and grows during the dispatch.
        socket->UnregisterRequester(id, MakeHandler<&Juggler::OnAnswer>(this), {});
        socket->RegisterRequester("TW", 0, MakeHandler<&Window::OnAnswer>(other), {});
    }
};

TEST_F(RegistryTest, HandlersMayChangeTheRegistryWhileTheyRun) {
    Window late;
    Juggler j{&socket, {}, &late};
    j.id = socket.RegisterRequester("TJ", 0, MakeHandler<&Juggler::OnAnswer>(&j), {});
    TPrcResponse r;
    r.Event = "connected";
    // The empty id makes this a broadcast. The juggler is gone after its first call, so the
    // repeated scan does not call it again, while the newly added window still gets the same
    // answer.
    socket.DispatchCommandResponse(r, "");
    EXPECT_EQ(j.calls, 1);
    EXPECT_EQ(late.seen.size(), 1u);  // the scan starts again after each call
}

TEST_F(RegistryTest, StreamsGoToStreamHandlersAndPlugins) {
    Window w;
    PluginLog plugin;
    // The command handler is left empty, so this window is registered for streams alone.
    const std::string id = socket.RegisterRequester("TW", 0, {}, MakeHandler<&Window::OnAnswer>(&w));
    const std::string pid = socket.RegisterCommandAndStreamHandlers(&PluginCommand, &plugin, &PluginStream, &plugin);
    TPrcResponse r;
    r.Event = "stream";
    r.StreamName = "doc";
    r.Stream = "bytes";
    r.IsMfStream = true;
    // Both registrations are live here. The plug-in's id must keep the stream from the window, and
    // the window's id below must deliver it there.
    socket.DispatchStreamResponse(r, pid);
    EXPECT_TRUE(w.seen.empty());
    EXPECT_EQ(plugin.streams, std::vector<std::string>{"doc|bytes|mf"});
    socket.DispatchStreamResponse(r, id);
    EXPECT_EQ(w.seen.size(), 1u);
    // Removal names both functions and both data pointers as registered, and clears the plug-in
    // from the command list and the stream list in one call.
    socket.UnregisterCommandAndStreamHandlers(pid, &PluginCommand, &plugin, &PluginStream, &plugin);
    EXPECT_TRUE(socket.PluginHandlers.empty());
    EXPECT_TRUE(socket.PluginStreamHandlers.empty());
}

TEST_F(RegistryTest, RequesterFlags) {
    Window w;
    const std::string id = socket.RegisterRequester("TW", 0, MakeHandler<&Window::OnAnswer>(&w), {});
    EXPECT_EQ(socket.GetRequesterFlag(id), 0);
    EXPECT_EQ(socket.GetRequesterFlag(""), 1);
    EXPECT_EQ(socket.GetRequesterFlag("42"), 1);  // unknown ids report nothing themselves
}

TEST_F(RegistryTest, DataBlockAnnouncements) {
    socket.ReceivedLine = "mfStream";
    // The announcement text is the size, a space and the name: "1000 report.pdf" gives 1000 bytes
    // and report.pdf. Whether the block counts as a multi-file stream comes from ReceivedLine, so
    // that is set first.
    EXPECT_TRUE(socket.BeginDataBlock("1000 report.pdf", "5"));
    EXPECT_FALSE(socket.LineMode);
    EXPECT_EQ(socket.TransferState, jsGetStream);
    EXPECT_EQ(socket.AnnouncedBytes, 1000);
    EXPECT_EQ(socket.StreamName, "report.pdf");
    EXPECT_EQ(socket.StreamRequesterId, "5");
    EXPECT_TRUE(socket.IsMfStream);
    EXPECT_TRUE(ConnectionBusy(&socket));
    // Ending the block puts the socket back to reading lines and makes the connection free for the
    // next command.
    socket.EndDataBlock();
    EXPECT_TRUE(socket.LineMode);
    EXPECT_FALSE(ConnectionBusy(&socket));

    socket.ReceivedLine = "stream";
    // Zero, text without a number, a negative size and an empty text are all refused. The socket
    // must stay in line mode, or the next lines would be taken as block data.
    for (const char* text : {"0", "abc", "-5 x", ""}) {
        EXPECT_FALSE(socket.BeginDataBlock(text, "5")) << text;
        EXPECT_TRUE(socket.LineMode);
        EXPECT_EQ(socket.TransferState, jsNone);
    }
    // A false announcement of a huge size claims no memory up front.
    EXPECT_TRUE(socket.BeginDataBlock("2000000000", "5"));
    // The limit is 64 * 1048576 = 67108864 bytes, far below the 2000000000 announced, so the
    // buffer has to grow with the data received.
    EXPECT_LT(socket.ReceiveStream.capacity(), size_t{64} << 20);
}

}  // namespace
}  // namespace kx
