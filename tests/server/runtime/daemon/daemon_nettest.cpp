// The daemon in this process on a loopback port, talked to over real
// sockets: greeting, line framing, data streams, stream frames, limits,
// session commands, inactivity, journals and the shutdown.
#include "server/runtime/daemon/tcp_daemon.h"

#include <gtest/gtest.h>

#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <regex>
#include <set>
#include <thread>

#include <sys/socket.h>

#include "common/streams/hk_streams.h"
#include "common/text/code_pages.h"
#include "server/runtime/daemon/command_hash.h"
#include "server/runtime/daemon/session_commands.h"
#include "support/line_client.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TLineClient;

// Runs a real daemon on a loopback port inside the test process and checks what its clients
// receive, what it logs and when it lets a session go. The fixture runs the daemon's io_context on
// a thread of its own, while the tests act as clients through blocking TLineClient sockets. A test
// starts the daemon, connects, reads the greeting, and then sends commands and reads replies.
// Small test commands produce the echoes, stream frames and journal lines the checks need. Live
// session state is read by posting a function to the daemon's thread, and the teardown stops the
// daemon before it joins that thread.
const std::string kJpeg = std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + std::string(3000, '\x55');
// Both payloads end in a long run of one byte and would shrink well, so one that arrives at full
// size was left unpacked on purpose. The JPEG head contains zero bytes, which is why its length of
// 11 is given explicitly; without it the string would end after the fourth byte.
const std::string kText = "Dobrý den, text, který se dobře zabalí. " + std::string(3000, 't');

// Letters repeat after 26 frames: 0 gives a, 25 gives z and 26 gives a again.
char FrameLetter(int i) { return static_cast<char>('a' + i % 26); }

// Builds a route for a line command that passes before login, so the tests can use it straight
// after the greeting.
TCommandRoute Route(std::string name, TLineHandler handler) {
    return TCommandRoute{.Name = std::move(name), .BeforeLogin = true, .OnLine = std::move(handler), .OnStream = {}};
}

void AddTestRoutes(TTcpDaemon& daemon) {
    TCommandRoutes& routes = daemon.Routes();
    routes.Add(Route("echo", [](TWSClientInstance& s, const TRequestLine& l) { s.SendReply("echoed", l.Params, l.RequestId); }));
    // A command whose name looks like a number. It shows that a leading -1 is read as the
    // command's name and not as a request id.
    routes.Add(Route("-1", [](TWSClientInstance& s, const TRequestLine& l) { s.SendReply("minusOne", l.Params, l.RequestId); }));
    // Holds all three kinds of line break, CR LF, LF and CR, each of which has to arrive as one
    // escaped break.
    routes.Add(Route("text", [](TWSClientInstance& s, const TRequestLine& l) { s.SendReply("text", "a\r\nb\nc\rd", l.RequestId); }));
    routes.Add(Route("sendStream", [](TWSClientInstance& s, const TRequestLine& l) {
        // Borrows the announcement parser to split a number from the text after it: "1 jpeg" gives
        // Size 1, used as the stream kind, and Params "jpeg".
        const TStreamAnnouncement kind = ParseStreamAnnouncement(l.Params);  // "<kind> <jpeg|text>"
        s.SendStream(kind.Params == "jpeg" ? kJpeg : kText, "blob " + kind.Params, static_cast<TStreamKind>(kind.Size),
                     l.RequestId);
    }));
    // With just a stream handler set, the number in the command's line announces how many bytes
    // follow. The handler runs once they have arrived and gets no request line, so it takes the
    // request id and parameters from the session's data.
    routes.Add(TCommandRoute{.Name = "upload", .BeforeLogin = true, .OnLine = {},
                             .OnStream = [](TWSClientInstance& s, std::string& data) {
                                 // The size reported is that of the data as handed over. For a
                                 // container that the session unpacked this is the unpacked size,
                                 // not the announced one.
                                 s.SendReply("uploaded", std::to_string(data.size()) + " " + s.Data().StreamParams + " " + data,
                                             s.Data().StreamRequestId);
                             }});
    // "<count> <size>": count stream frames of size bytes at once, each of
    // its own letter (as pool results that arrive together).
    routes.Add(Route("frames", [](TWSClientInstance& s, const TRequestLine& l) {
        // "30 1000000" gives Size 30, the number of frames, and Params "1000000", the bytes in
        // each. The frames are marked NeverPack so that a test knows how many bytes will travel.
        const TStreamAnnouncement a = ParseStreamAnnouncement(l.Params);
        for (int i = 0; i < a.Size; ++i)
            s.SendStream(std::string(std::stoul(a.Params), FrameLetter(i)), "frame", TStreamKind::NeverPack, l.RequestId);
    }));
    routes.Add(Route("journal", [](TWSClientInstance& s, const TRequestLine& l) {
        // The user name has to be set before the journal is opened, because the file is named
        // after it, as in NOVAK_1.log. On success error stays empty and the reply is the bare word
        // journal.
        s.LoginRec.UserName = l.Params;
        std::string error;
        s.SendReply(s.OpenJournal(error) ? "journal" : "commandFail", error, l.RequestId);
    }));
    // Journals its parameter text, then answers with the journal's file.
    routes.Add(Route("note", [](TWSClientInstance& s, const TRequestLine& l) {
        // The journal line is written before the reply is queued, and the reply carries the file
        // name so that a test can open the file itself.
        s.Daemon().WriteClientLog(l.Params, 0, &s, 0);
        s.SendReply("noted", s.Journal() ? s.Journal()->FileName() : "", l.RequestId);
    }));
    routes.Add(Route("fillJournal", [](TWSClientInstance& s, const TRequestLine& l) {
        const std::string line(1000, 'j');
        // 70 lines of 1000 letters come to over 70,000 bytes, enough to pass the size at which a
        // journal moves on, but only once. The file name sent back is therefore that of the second
        // file.
        for (int i = 0; i < 70; ++i) s.Daemon().WriteClientLog(line, 0, &s, 0);
        s.SendReply("filled", s.Journal() ? s.Journal()->FileName() : "", l.RequestId);
    }));
}

// Owns the daemon, the io_context and the thread that runs it. Tests wait on sockets in their own
// thread, so the daemon needs another one to make progress.
class DaemonTest : public testing::Test {
protected:
    // Takes the settings a test cares about and overwrites the address, the port and the two input
    // limits. Routes are added and the port is read before the thread starts, so neither can race
    // with the daemon's own work. A failed start returns without a thread, which TearDown allows
    // for.
    void StartDaemon(TDaemonSettings settings = {}) {
        // Port 0 lets the system choose a free port, so test runs side by side do not collide. The
        // real number is read back after the start.
        settings.Port = "0";
        settings.Addr = "127.0.0.1";
        // Small limits let a test pass them cheaply: a line of 300 letters or an announced stream
        // of 2000 bytes is enough.
        settings.MaxLineLength = 200;
        settings.MaxStreamSize = 1000;
        // The environment can run the whole suite with another number of threads, but a test that
        // sets its own number keeps it.
        if (const char* threads = std::getenv("KX_TEST_IO_THREADS"); threads && settings.IOThreads == 0)
            settings.IOThreads = std::atoi(threads);
        daemon_ = std::make_unique<TTcpDaemon>(io_, settings, StringList{"Server.LogPath=" + temp_.str()},
                                               "Test banner", "Test version");
        AddSessionCommands(daemon_->Routes());
        AddTestRoutes(*daemon_);
        ASSERT_TRUE(daemon_->Start()) << test::ReadFile(temp_ / "Logs" / "KxSrv4.log");
        port_ = daemon_->ListeningPort();
        thread_ = std::thread([this] { io_.run(); });
    }

    // Runs f on the daemon's thread and waits for it.
    template <typename F>
    auto OnIo(F f) {
        // The task's type follows what f returns, void included, so the same helper serves both
        // actions and queries. An exception thrown by f comes out of get in the test's thread.
        std::packaged_task<decltype(f())()> task(std::move(f));
        auto result = task.get_future();
        // The task is passed by reference although it lives on this stack; that works because get
        // holds the function here until the task has run. Calling OnIo from the daemon's own
        // thread would wait for itself.
        asio::post(io_, [&task] { task(); });
        return result.get();
    }

    void TearDown() override {
        // The thread is not joinable when the start failed or was never asked for; posting to it
        // would then wait for a task that nobody runs.
        if (!thread_.joinable()) return;
        // Some tests have already stopped the daemon themselves, so Stop has to bear a second
        // call.
        OnIo([this] { daemon_->Stop(); });
        // The guard must go before the join. While it exists, run does not return even when
        // nothing is left to do, and join would hang.
        work_.reset();
        thread_.join();
    }

    // Also reads the greeting, so that the next line a test reads is the reply to its own command.
    void Connect(TLineClient& client) {
        ASSERT_TRUE(client.Connect(port_));
        ASSERT_EQ(client.ReadLine(), "connected Test banner");
    }

    std::string Log() const { return test::ReadFile(temp_ / "Logs" / "KxSrv4.log"); }

    // Polls done (on the daemon's thread) until it holds or the wait ends.
    template <typename F>
    bool WaitFor(F done, std::chrono::milliseconds wait = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + wait;
        // The condition is tried before the clock is looked at, so it is tested at least once
        // however short the wait. It runs on the daemon's thread, and between two tries the daemon
        // can get on with its work.
        while (!OnIo(done)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::yield();
        }
        return true;
    }
    size_t ClientCount() { return OnIo([this] { return daemon_->Clients().size(); }); }

    // Declared first and so destroyed last: the daemon is gone before its log directory is. In the
    // same way the daemon is destroyed before the io_context it uses.
    test::TempDir temp_;
    asio::io_context io_;
    // Keeps run from returning while the daemon has nothing to do, for instance after Stop has
    // ended the last session.
    asio::executor_work_guard<asio::io_context::executor_type> work_ = asio::make_work_guard(io_);
    std::unique_ptr<TTcpDaemon> daemon_;
    std::thread thread_;
    uint16_t port_ = 0;
};

// One burst of input and the replies it must cause, in order. The replies are written in UTF-8,
// and a line that gets no answer simply has no entry.
struct FramingCase {
    const char* what;
    std::string send;  // sent in one packet
    std::vector<std::string> replies;
};

class DaemonFramingTest : public DaemonTest, public testing::WithParamInterface<FramingCase> {};

TEST_P(DaemonFramingTest, RepliesInOrder) {
    StartDaemon();
    TLineClient client;
    Connect(client);
    const FramingCase& c = GetParam();
    ASSERT_TRUE(client.Send(c.send));
    // Replies travel in windows-1250; the cases give their texts.
    for (const std::string& expected : c.replies) EXPECT_EQ(client.ReadLine(), Utf8ToCp1250(expected)) << c.what;
    // The session still answers afterwards.
    ASSERT_TRUE(client.SendLine("99 echo end"));
    // Also catches a surplus reply: if the case had caused one more line than expected, that line
    // would be read here instead.
    EXPECT_EQ(client.ReadLine(), "99 echoed end") << c.what;
}

// Most cases put a second command behind the one under test, to show where reading resumes. In "3
// upload 5 name=x" the five bytes are "ab\r\nc", so "4 echo next" begins directly after the c,
// with no line break between. A refused announcement takes no bytes: after "9 upload 2000 big" the
// very next text is read as a command. The tests are named by index, because the descriptions
// contain characters that a test name may not have.
INSTANTIATE_TEST_SUITE_P(
    Lines, DaemonFramingTest,
    testing::Values(
        FramingCase{"-1 is no request id", "-1 getGui\r\n", {"minusOne getGui"}},
        FramingCase{"getGui answers without id", "12 getGui\r\n", {"gui inactive"}},
        FramingCase{"command names ignore case", "12 SETGUI Active\r\n", {"gui active"}},
        FramingCase{"line breaks in a reply travel as \\n", "5 text\r\n", {"5 text a\\nb\\nc\\nd"}},
        FramingCase{"blank lines get no reply", "   \r\n\r\n1 echo z\r\n", {"1 echoed z"}},
        FramingCase{"a lone LF or CR does not end a line", "2 echo a\nb\rc\r\n", {"2 echoed a\\nb\\nc"}},
        FramingCase{"data and the next command in one packet", "3 upload 5 name=x\r\nab\r\nc4 echo next\r\n",
                    {"3 uploaded 5 name=x ab\\nc", "4 echoed next"}},
        FramingCase{"an empty announced stream", "7 upload 0 name=x\r\n8 echo still\r\n",
                    {"7 commandFail Data stream cannot be empty!", "8 echoed still"}},
        FramingCase{"an announcement that is not a number", "7 upload x\r\n", {"7 commandFail Data stream cannot be empty!"}},
        FramingCase{"a stream over the limit is refused and the next line read at once",
                    "9 upload 2000 big\r\n10 echo y\r\n",
                    {"9 commandFail Datový proud je příliš velký: 2000 bajtů (nejvýše 1000 bajtů).", "10 echoed y"}},
        FramingCase{"a line over the limit is refused", "11 " + std::string(300, 'x') + "\r\n12 echo ok\r\n",
                    {"11 commandFail Příkazový řádek je příliš dlouhý (nejvýše 200 bajtů).", "12 echoed ok"}},
        FramingCase{"commands without a route need a login", "12 getObject a=1\r\n",
                    {"12 commandFail Nejprve je nutné se přihlásit."}},
        FramingCase{"a data announcement refused by the gate leaves the bytes as lines", "13 updateLocks 9\r\n14 echo x\r\n",
                    {"13 commandFail Nejprve je nutné se přihlásit.", "14 echoed x"}}),
    [](const auto& info) { return std::to_string(info.index); });

// Takes the byte count from the header and reads exactly that many: "4 stream 3000 blob text"
// reads 3000 bytes. Failures come back as text, so the caller's comparison fails and shows the
// reason instead of a bare mismatch.
std::string ReadFrame(TLineClient& client, const std::string& header) {
    const std::regex pattern("(\\d+) stream (\\d+) (.*)");
    std::smatch m;
    if (!std::regex_match(header, m, pattern)) return "bad header: " + header;
    return client.ReadBytes(std::stoul(m[2])).value_or("(short)");
}

// Three things decide about packing: whether the session asked for compressed streams, whether the
// content is already a JPEG, and the kind of the stream. The steps change one of them at a time.
TEST_F(DaemonTest, StreamFramesArePackedByKindAndSession) {
    StartDaemon();
    TLineClient client;
    Connect(client);
    client.SendLine("4 sendStream 1 text");
    std::string header = client.ReadLine().value_or("");
    EXPECT_EQ(header, "4 stream " + std::to_string(kText.size()) + " blob text");
    EXPECT_EQ(ReadFrame(client, header), kText) << "no packing without compressed streams";

    // Sent without a request id, so the reply has none either.
    client.SendLine("setCompressedStreams active");
    EXPECT_EQ(client.ReadLine(), "compressedStreams active");
    client.SendLine("5 sendStream 1 jpeg");
    header = client.ReadLine().value_or("");
    EXPECT_EQ(header, "5 stream " + std::to_string(kJpeg.size()) + " blob jpeg") << "a JPEG is compressed already";
    EXPECT_EQ(ReadFrame(client, header), kJpeg);

    client.SendLine("6 sendStream 1 text");
    header = client.ReadLine().value_or("");
    const std::string packed = ReadFrame(client, header);
    THKStreams container;
    // Loading must succeed before the container is looked into; packed data that is no container
    // would otherwise make the checks below meaningless.
    ASSERT_NO_THROW(container.LoadFromStream(packed));
    ASSERT_EQ(container.Count(), 1);
    EXPECT_EQ(container.Name(0), "1");
    EXPECT_EQ(container.Data(0), kText);
    EXPECT_LT(packed.size(), kText.size());

    client.SendLine("7 sendStream 3 text");
    header = client.ReadLine().value_or("");
    EXPECT_EQ(ReadFrame(client, header), kText) << "kind 3 is never packed";
}

TEST_F(DaemonTest, ReceivedContainersAreUnpackedForCompressedSessions) {
    StartDaemon();
    TLineClient client;
    Connect(client);
    // The same container is uploaded twice, before and after compressed streams are switched on,
    // so the session's mode is the only thing that can change the outcome.
    const std::string packed = PackStream("hello");
    client.Send("1 upload " + std::to_string(packed.size()) + " p=1\r\n" + packed);
    const std::string raw = client.ReadLine().value_or("");
    // Compares just the beginning of the reply, up to the parameters. Packed bytes need not
    // survive being sent as a text line, but the size shows that they were not unpacked.
    EXPECT_EQ(raw.rfind("1 uploaded " + std::to_string(packed.size()) + " p=1 ", 0), 0u) << "taken as it is: " << raw;
    client.SendLine("setCompressedStreams ACTIVE");
    EXPECT_EQ(client.ReadLine(), "compressedStreams active");
    client.Send("2 upload " + std::to_string(packed.size()) + " p=2\r\n" + packed);
    // The handler now sees the 5 bytes of hello, although the line announced the size of the
    // container.
    EXPECT_EQ(client.ReadLine(), "2 uploaded 5 p=2 hello");
    // Stands for a container that cannot be unpacked. The command after it checks that its 31
    // bytes were consumed as data and that the session goes on.
    const std::string corrupt = "&" + std::string(30, '\x07');
    client.Send("3 upload " + std::to_string(corrupt.size()) + "\r\n" + corrupt + "4 echo after\r\n");
    EXPECT_EQ(client.ReadLine(), "3 commandFail File is corrupt.");
    EXPECT_EQ(client.ReadLine(), "4 echoed after");
    EXPECT_NE(Log().find(";2;Unpack Stream: ECorruptFile: File is corrupt. [User: , IP:127.0.0.1] "), std::string::npos)
        << Log();
}

TEST_F(DaemonTest, SessionIdsFollowStartTimeAndConnectionNumber) {
    StartDaemon();
    TLineClient first, second;
    // Waiting for the first greeting before the second client connects fixes the connection
    // numbers as 1 and 2.
    Connect(first);
    Connect(second);
    first.SendLine("1 getSessionID");
    second.SendLine("2 GetSessionId");
    EXPECT_EQ(first.ReadLine(), "1 sessionID " + std::to_string(MakeSessionID(daemon_->StartTime(), 1)));
    EXPECT_EQ(second.ReadLine(), "2 sessionID " + std::to_string(MakeSessionID(daemon_->StartTime(), 2)));
}

TEST_F(DaemonTest, DisconnectAnswersWithTheDurationAndCloses) {
    StartDaemon();
    TLineClient client;
    Connect(client);
    // Two commands in one send: the second is already on its way when the first one closes the
    // session.
    client.SendLine("disconnect\r\n1 echo lost");
    // The reply contains Czech letters in windows-1250 and is converted, since the pattern below
    // is written in UTF-8.
    const std::string reply = Cp1250ToUtf8(client.ReadLine().value_or(""));
    EXPECT_TRUE(std::regex_match(reply, std::regex("disconnected \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d, "
                                                   "doba připojení 0:00:\\d+,\\d+")))
        << reply;
    EXPECT_TRUE(client.WaitForClose());
}

TEST_F(DaemonTest, AnIdleSessionIsAbortedAfterTheInactivityLimit) {
    TDaemonSettings settings;
    // The client sends nothing after the greeting, so this short limit is what ends its session.
    settings.InactivityLimitMs = 150;
    StartDaemon(settings);
    TLineClient idle;
    Connect(idle);
    EXPECT_TRUE(idle.WaitForClose());
    // The session leaves the list on its own thread, after its socket closed.
    EXPECT_TRUE(WaitFor([this] { return daemon_->Clients().empty(); }));
}

TEST_F(DaemonTest, StopEndsEverySessionAndLogsTheShutdown) {
    StartDaemon();
    TLineClient a, b;
    Connect(a);
    Connect(b);
    OnIo([this] { daemon_->Stop(); });
    EXPECT_TRUE(a.WaitForClose());
    EXPECT_TRUE(b.WaitForClose());
    EXPECT_FALSE(OnIo([this] { return daemon_->Active(); }));
    const std::string log = Log();
    // A dot in the pattern does not match a line break, so each ".*" covers the start of one line.
    // The three entries must therefore follow each other directly, with the end entry last in the
    // log.
    EXPECT_TRUE(std::regex_search(log, std::regex(";0;Server spuštěn \\[Test banner\\]\r\n.*;0;Ukončení serveru begin\r\n"
                                                  ".*;0;Ukončení serveru end\r\n$")))
        << log;
    TLineClient late;
    // Shows that the listening socket is closed too, not just the sessions.
    EXPECT_FALSE(late.Connect(port_));
}

TEST_F(DaemonTest, AClientReadingLateGetsEveryReplyInOrderWhileItsCommandsWait) {
    TDaemonSettings settings;
    settings.MaxQueuedOutput = 64 * 1024;
    StartDaemon(settings);
    TLineClient client;
    Connect(client);
    constexpr int kRequests = 200;
    constexpr size_t kSize = 100000;  // 20 MB in all: more than the sockets hold
    std::string burst;
    // One frame per command, so that the server can pause between two commands. A single command
    // with 200 frames would queue them all in one turn.
    for (int i = 0; i < kRequests; ++i) burst += std::to_string(i) + " frames 1 " + std::to_string(kSize) + "\r\n";
    ASSERT_TRUE(client.Send(burst));
    ASSERT_TRUE(WaitFor([this] { return !daemon_->Clients().empty() && daemon_->Clients().front()->InputPaused(); }))
        << "the server stops taking commands of a client that does not read";
    const size_t queued = OnIo([this] { return daemon_->Clients().front()->QueuedOutput(); });
    // The bound is checked between commands, so one that starts just below 65,536 bytes may still
    // add its whole frame of 100,000. The 64 bytes leave room for the frame's header line.
    EXPECT_LE(queued, settings.MaxQueuedOutput + kSize + 64) << "one frame beyond the bound at most";
    for (int i = 0; i < kRequests; ++i) {
        const std::string header = client.ReadLine().value_or("");
        ASSERT_EQ(header, std::to_string(i) + " stream " + std::to_string(kSize) + " frame");
        // Each command asks for a single frame, whose index is 0, so all of them consist of the
        // letter a.
        ASSERT_EQ(client.ReadBytes(kSize), std::string(kSize, FrameLetter(0))) << i;
    }
    // With its output drained the session has to take commands again; one left paused would not
    // answer.
    ASSERT_TRUE(client.SendLine("999 echo done"));
    EXPECT_EQ(client.ReadLine(), "999 echoed done");
}

TEST_F(DaemonTest, AClientThatSendsAndNeverReadsHasAFewHundredKBOfRepliesHeldUntilTheTimeOutEndsIt) {
    TDaemonSettings settings;  // the bound as it comes
    settings.OutputStallMs = 500;
    StartDaemon(settings);
    EXPECT_LE(settings.MaxQueuedOutput, 512u * 1024);
    TLineClient stuck;
    ASSERT_TRUE(stuck.Connect(port_, 4096));
    // Connect of the fixture is not used here, because the client needs its own buffer size.
    ASSERT_EQ(stuck.ReadLine(), "connected Test banner");
    // Commands it has to answer before a login, each answer longer than the
    // command, sent until the sockets take no more.
    std::string lines;
    for (int i = 0; i < 100000; ++i) lines += "x\r\n";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The flags make send return at once when the buffers are full, and keep a closed connection
    // from raising a signal. After a partial send the text starts again from its beginning, which
    // at worst joins two pieces into another unknown command.
    while (::send(stuck.Fd(), lines.data(), lines.size(), MSG_DONTWAIT | MSG_NOSIGNAL) > 0)
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server reads on";
    // EAGAIN means that the buffers are full because the server stopped reading. An error from a
    // closed connection would mean that the session had ended too early.
    ASSERT_EQ(errno, EAGAIN);
    EXPECT_TRUE(WaitFor([this] { return daemon_->Clients().empty(); }));
    // The log names what the server held for the client when it let it go.
    const std::string log = Log();
    std::smatch held;
    ASSERT_TRUE(std::regex_search(log, held, std::regex(";2;Unread output of (\\d+) bytes passes the limit of 262144 bytes "
                                                        "and the client has read none of it for 500 ms; the client is "
                                                        "disconnected \\[User: , IP:127\\.0\\.0\\.1\\]")))
        << log;
    // The amount in the log must lie between 262,145 and 262,244 bytes: past the bound, since that
    // is what starts the stall, but by no more than one short refusal.
    EXPECT_GT(std::stoul(held[1]), settings.MaxQueuedOutput);
    EXPECT_LE(std::stoul(held[1]), settings.MaxQueuedOutput + 100) << "one reply beyond the bound at most";
    EXPECT_TRUE(stuck.WaitForClose());
}

TEST_F(DaemonTest, AClientThatReadsNoneOfItsFullOutputForTheTimeOutIsDisconnectedAndLogged) {
    TDaemonSettings settings;
    settings.MaxQueuedOutput = 64 * 1024;
    settings.OutputStallMs = 300;
    StartDaemon(settings);
    TLineClient reader, stuck;
    Connect(reader);
    // 30 MB: more than the sockets hold (the stuck client's own buffer kept
    // small), so most of it waits in the server.
    ASSERT_TRUE(stuck.Connect(port_, 64 * 1024));
    // 30 frames of 1,000,000 bytes. This client does not even read its greeting, so it counts as
    // having read nothing.
    ASSERT_TRUE(stuck.SendLine("2 frames 30 1000000"));
    ASSERT_TRUE(reader.SendLine("1 frames 1 20000000"));
    // The bound here is 65,536 bytes and the frame has 20,000,000. A frame is not refused for its
    // size; being over the bound matters only when the client stops reading.
    ASSERT_EQ(reader.ReadLine(), "1 stream 20000000 frame") << "a single frame far over the bound still goes";
    // Read in parts: a client that takes its output stays, however long
    // its output is over the bound.
    std::string frame;
    while (frame.size() < 20000000) {
        const auto part = reader.ReadBytes(std::min<size_t>(1000000, 20000000 - frame.size()));
        ASSERT_TRUE(part) << frame.size();
        frame += *part;
    }
    EXPECT_EQ(frame, std::string(20000000, 'a'));
    // One session left means that the stalled client was dropped while the reading one, which had
    // also been over the bound, was kept.
    EXPECT_TRUE(WaitFor([this] { return daemon_->Clients().size() == 1; }));
    EXPECT_TRUE(stuck.WaitForClose());
    const std::string log = Log();
    EXPECT_TRUE(std::regex_search(log, std::regex(";2;Unread output of \\d+ bytes passes the limit of 65536 bytes and the "
                                                  "client has read none of it for 300 ms; the client is disconnected "
                                                  "\\[User: , IP:127\\.0\\.0\\.1\\]")))
        << log;
    ASSERT_TRUE(reader.SendLine("3 echo still"));
    EXPECT_EQ(reader.ReadLine(), "3 echoed still");
}

TEST_F(DaemonTest, StopLetsSessionsSendWhatTheyHaveQueuedForAGraceThenAbortsThem) {
    TDaemonSettings settings;
    settings.InactivityLimitMs = 0;  // nothing else would ever end a client that does not read
    StartDaemon(settings);
    TLineClient reader, stuck;
    Connect(reader);
    Connect(stuck);
    ASSERT_TRUE(stuck.SendLine("1 frames 40 500000"));  // 20 MB: more than the sockets hold
    // Reading the first header proves that the command was handled and its frames queued. Without
    // this wait Stop could arrive first, and there would be nothing to send.
    ASSERT_EQ(stuck.ReadLine(), "1 stream 500000 frame");
    ASSERT_TRUE(reader.SendLine("2 frames 1 3000000"));
    ASSERT_EQ(reader.ReadLine(), "2 stream 3000000 frame");
    OnIo([this] { daemon_->Stop(); });
    // These bytes are read after Stop has returned, so closing the sockets at once would cut them
    // short.
    EXPECT_EQ(reader.ReadBytes(3000000), std::string(3000000, 'a')) << "a reading client gets what was queued";
    EXPECT_TRUE(reader.WaitForClose());
    // The stuck client reads nothing more, so its session can end only when the grace runs out.
    // The wait has to be longer than that grace.
    EXPECT_TRUE(WaitFor([this] { return daemon_->Clients().empty(); }));
    EXPECT_TRUE(stuck.WaitForClose());
}

// Sessions spread over several threads, all busy at once: each gets its
// own replies, every one of them, in the order it asked.
TEST_F(DaemonTest, SessionsOnSeveralThreadsEachGetTheirOwnRepliesInOrder) {
    TDaemonSettings settings;
    settings.IOThreads = 4;
    StartDaemon(settings);
    constexpr int kClients = 12;
    constexpr int kRequests = 300;
    // One entry per client, and each thread writes just its own, so no lock is needed. The test
    // looks at them after all threads have been joined.
    std::vector<std::string> faults(kClients);
    std::vector<std::thread> threads;
    for (int c = 0; c < kClients; ++c) {
        threads.emplace_back([this, c, &faults] {
            TLineClient client;
            // Reports through faults, since an ASSERT in this thread would leave the lambda but
            // not stop the test.
            if (!client.Connect(port_) || !client.ReadLine()) {
                faults[c] = "no greeting";
                return;
            }
            std::string burst;
            for (int i = 0; i < kRequests; ++i)
                burst += std::to_string(i) + " echo " + std::to_string(c) + "-" + std::to_string(i) + "\r\n";
            if (!client.Send(burst)) faults[c] = "not sent";
            for (int i = 0; i < kRequests && faults[c].empty(); ++i) {
                // Client number and request number are both in the text: client 3 expects "7
                // echoed 3-7" for its request 7. A reply from another session or out of order
                // would differ.
                const std::string expected = std::to_string(i) + " echoed " + std::to_string(c) + "-" + std::to_string(i);
                const std::string reply = client.ReadLine().value_or("<nothing>");
                if (reply != expected) faults[c] = "reply " + std::to_string(i) + ": " + reply;
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (int c = 0; c < kClients; ++c) EXPECT_EQ(faults[c], "") << "client " << c;
    // Counts the connections accepted since the start, which stays at 12 even when sessions have
    // already ended.
    EXPECT_EQ(OnIo([this] { return daemon_->ConnectionCounter(); }), kClients);
}

// Sessions of one user opening their journals at the same moment, on
// several threads: each gets a file of its own.
TEST_F(DaemonTest, SessionsOfOneUserOpeningJournalsAtOnceEachGetTheirOwn) {
    TDaemonSettings settings;
    settings.IOThreads = 4;
    StartDaemon(settings);
    constexpr int kClients = 16;
    std::vector<std::unique_ptr<TLineClient>> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.push_back(std::make_unique<TLineClient>());
        Connect(*clients.back());
    }
    // All requests are sent before any reply is read, so the sessions open their journals at the
    // same time. Waiting for each reply in turn would hide a clash over a file name.
    for (auto& client : clients) ASSERT_TRUE(client->SendLine("1 journal NOVAK"));
    for (int c = 0; c < kClients; ++c) EXPECT_EQ(clients[c]->ReadLine(), "1 journal") << "client " << c;
    std::set<std::string> files;
    for (auto& client : clients) {
        client->SendLine("2 note mine");
        const std::string reply = client->ReadLine().value_or("");
        files.insert(reply.substr(std::string("2 noted ").size()));
    }
    // The set drops repeated names, so two sessions sharing one journal would leave fewer than 16.
    EXPECT_EQ(files.size(), static_cast<size_t>(kClients));
}

// A turn's journal lines are written before that turn's replies go out: a
// client that has its answer finds the line on disk.
TEST_F(DaemonTest, AJournalLineIsOnDiskOnceItsReplyHasArrived) {
    StartDaemon();
    TLineClient client;
    Connect(client);
    client.SendLine("1 journal NOVAK");
    ASSERT_EQ(client.ReadLine(), "1 journal");
    for (int i = 0; i < 20; ++i) {
        const std::string text = "line " + std::to_string(i);
        client.SendLine(std::to_string(i) + " note " + text);
        const std::string reply = client.ReadLine().value_or("");
        const std::string prefix = std::to_string(i) + " noted ";
        ASSERT_EQ(reply.substr(0, prefix.size()), prefix);
        // Reads the file straight away, without polling, because the order of writing and replying
        // is what is being tested. The line break in the search text shows that the line was
        // written to its end.
        EXPECT_NE(test::ReadFile(reply.substr(prefix.size())).find(";0;0;" + text + "\r\n"), std::string::npos) << i;
    }
}

TEST_F(DaemonTest, JournalsContinueInTheNextFileOnceFull) {
    StartDaemon();
    TLineClient client;
    Connect(client);
    client.SendLine("1 journal NOVAK");
    EXPECT_EQ(client.ReadLine(), "1 journal");
    client.SendLine("2 fillJournal");
    const std::string current = client.ReadLine().value_or("");
    EXPECT_TRUE(current.ends_with("/NOVAK_2.log")) << current;
    // The reply still begins with "2 filled ", which is cut off before the rest is used as a path.
    // The first journal lies in the same directory as the second.
    const fs::path first = fs::path(current.substr(std::string("2 filled ").size())).parent_path() / "NOVAK_1.log";
    // A journal moves on after the line that takes it past 65,530 bytes, so it is larger than that
    // by less than one line. 1100 bytes allow for the 1000 letters and what the log puts before
    // them.
    EXPECT_GT(fs::file_size(first), 65530u);
    EXPECT_LT(fs::file_size(first), 65530u + 1100u);
}

TEST_F(DaemonTest, ATakenPortLeavesTheDaemonInactiveWithTheReasonLogged) {
    StartDaemon();
    TDaemonSettings settings;
    // The port the fixture's daemon is listening on at this moment, so binding it again must fail.
    settings.Port = std::to_string(port_);
    settings.Addr = "127.0.0.1";
    asio::io_context io;
    // A directory of its own keeps the second daemon's log apart from the first one's.
    test::TempDir temp;
    TTcpDaemon second(io, settings, StringList{"Server.LogPath=" + temp.str()}, "b", "v");
    // The failure is told by the return value, and the reason can be read in the log only.
    EXPECT_FALSE(second.Start());
    EXPECT_FALSE(second.Active());
    EXPECT_NE(test::ReadFile(temp / "Logs" / "KxSrv4.log").find(";2;bind: Address already in use"), std::string::npos);
}

}  // namespace
}  // namespace kx
