// The real KxSrv4 program in a temporary installation on a loopback port.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <regex>
#include <vector>

#include "common/files/registry_store.h"
#include "common/files/version_info.h"
#include "common/text/code_pages.h"
#include "server/runtime/daemon/version_texts.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/line_client.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::TLineClient;
using test::TServerProcess;
using test::TServerStart;

// Matches only the shape of the time stamp that opens a log entry, not its range: 99:99:99 would
// pass as well. The tests append the rest of the entry, such as ";0;" or ";2;" and its text.
const std::string kTime = "\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d";

// Reads the version from the very program file the tests start, so the expected text follows that
// binary. The text comes from the same BuildBannerText the test links in, so comparing with it
// alone would not notice a wrong layout; the first test therefore checks the shape with a pattern
// of its own as well.
std::string ExpectedBanner() { return BuildBannerText(TVersionInfo(TServerProcess::ProgramPath().string())); }

// Puts a backslash before each character that means something in a regex; "$&" in the replacement
// stands for the matched character. "4.1 (x)" becomes "4\.1 \(x\)". Without it the parentheses of
// the banner would be read as a group and the banner would not match itself.
std::string Escaped(const std::string& text) { return std::regex_replace(text, std::regex("[.^$|()\\[\\]{}*+?\\\\]"), "\\$&"); }

// A socket listening on a loopback port, so that the server cannot have it.
class TPortBlocker {
public:
    // The port in the address stays 0, so the kernel picks a free one at the bind, and getsockname
    // reads back which. The socket has to listen, not just be bound: a server that binds with
    // SO_REUSEADDR is refused for certain only where another socket listens.
    TPortBlocker() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(fd_, 1);
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    // Closing the socket gives the port back, so a blocker has to outlive the server run it is
    // meant to disturb.
    ~TPortBlocker() { ::close(fd_); }
    uint16_t Port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// Why the server could not listen on the port on all addresses (tried as the
// server binds, an address in TIME_WAIT reused): something on the machine
// holds it. Empty when the port is free.
std::string PortTakenReason(uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Without SO_REUSEADDR, connections of an earlier test run still in TIME_WAIT would make the
    // port look taken.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // A bind on all addresses also collides with a holder of the port on a single one, such as
    // 127.0.0.1.
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(port);
    // The error text is copied into the string before the close below, which may change errno.
    const std::string reason = ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 ? "" : std::strerror(errno);
    ::close(fd);
    return reason;
}

TEST(KxSrv4, GreetsWithItsBannerAndLogsItsStart) {
    TServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error();
    EXPECT_EQ(server.Banner(), ExpectedBanner());
    // Checks the banner without BuildBannerText: major version 4, three more numbers, one word,
    // then the platform.
    EXPECT_TRUE(std::regex_search(server.Banner(), std::regex("^Kartex4 4\\.\\d+\\.\\d+\\.\\d+ \\S+ \\(multi-platform\\), ")))
        << server.Banner();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    EXPECT_EQ(client.ReadLine(), "connected " + ExpectedBanner());
    client.SendLine("7 getSessionID");
    const std::string reply = client.ReadLine().value_or("");
    // The minus is optional because a session id may be negative. The 7 is the request's own
    // number, which the reply repeats.
    EXPECT_TRUE(std::regex_match(reply, std::regex("7 sessionID -?\\d+"))) << reply;
    // regex_match takes the whole log, so the start entry has to be the only one: a warning before
    // or after it fails the test.
    EXPECT_TRUE(std::regex_match(server.ReadLog(),
                                 std::regex(kTime + ";0;Server spuštěn \\[" + Escaped(ExpectedBanner()) + "\\]\r\n")))
        << server.ReadLog();
}

TEST(KxSrv4, ATakenPortEndsTheProgramWithTheReasonInItsLog) {
    // Holds its port until the end of the test, so the port is still taken when the server tries
    // to bind it.
    TPortBlocker blocker;
    TServerProcess server;
    TServerStart start;
    start.Port = blocker.Port();
    EXPECT_EQ(server.RunToEnd(start), 1);
    EXPECT_TRUE(std::regex_search(server.ReadLog(), std::regex(kTime + ";2;bind: Address already in use\r\n")))
        << server.ReadLog();
    // The start entry is for a server that really listens; one that failed to bind must not have
    // logged it.
    EXPECT_EQ(server.ReadLog().find("Server spuštěn"), std::string::npos);
}

// The program run by hand in a folder of its own (Bin, User, Common under
// root), its terminal's output caught.
test::ProcessResult RunByHand(const fs::path& root) {
    // The three folder variables keep the run inside the given root, away from any real
    // installation. LC_ALL=C keeps system error texts in English, as the callers compare them.
    return test::RunProcess({TServerProcess::ProgramPath().string()},
                            {"KX_PROGRAM_DIR=" + (root / "Bin").string(), "KX_USER_DIR=" + (root / "User").string(),
                             "KX_COMMON_DIR=" + (root / "Common").string(), "LC_ALL=C"},
                            std::chrono::seconds(60));
}

// A second server started by hand on the port of a running one, in that
// one's folder or in a folder of its own: it ends with exit code 1, its
// terminal says why, and so does its log, the first server's log included;
// the first one serves on.
TEST(KxSrv4, ASecondServerOnAPortInUseSaysWhyOnItsTerminalAndInItsLog) {
    TServerProcess first;
    ASSERT_TRUE(first.Start()) << first.Error();
    const std::string port = std::to_string(first.Port());
    const std::string reason = "bind: Address already in use";

    // The same root means the same settings file, hence the same port, and the same log, which is
    // why the refusal is looked for in the first server's log.
    const test::ProcessResult same = RunByHand(first.Root());
    EXPECT_EQ(same.exitCode, 1) << same.output;
    EXPECT_NE(same.output.find(reason), std::string::npos) << same.output;
    EXPECT_NE(same.output.find("127.0.0.1:" + port), std::string::npos) << same.output;
    EXPECT_TRUE(std::regex_search(first.ReadLog(), std::regex(kTime + ";2;" + reason + "\r\n"))) << first.ReadLog();

    test::TempDir other;
    for (const char* dir : {"Bin", "User", "Common"}) fs::create_directories(other / dir);
    // This folder has its own settings, naming the first server's address and port, so only the
    // port is shared and the refusal goes to this folder's log.
    test::WriteFile(other / "Bin" / "ProductSrv.ini", "[Server]\nPort=" + port + "\nAddr=127.0.0.1\n");
    const test::ProcessResult beside = RunByHand(other.path());
    EXPECT_EQ(beside.exitCode, 1) << beside.output;
    EXPECT_NE(beside.output.find(reason), std::string::npos) << beside.output;
    const std::string log = test::ReadFile(other / "Common" / "Logs" / "KxSrv4.log");
    EXPECT_TRUE(std::regex_search(log, std::regex(kTime + ";2;" + reason + "\r\n"))) << log;

    // The first server still greets and stops cleanly, its log whole.
    TLineClient client;
    ASSERT_TRUE(client.Connect(first.Port()));
    EXPECT_EQ(client.ReadLine(), "connected " + ExpectedBanner());
    EXPECT_EQ(first.Stop(), 0);
    // The failed start wrote into this log while the first server was using it; the first server's
    // closing entry must still arrive as the last one.
    EXPECT_TRUE(std::regex_search(first.ReadLog(), std::regex(";0;Ukončení serveru end\r\n$"))) << first.ReadLog();
}

TEST(KxSrv4, ASettingsFileThatCannotBeReadEndsTheStartWithTheReasonInItsLog) {
    TServerProcess server;
    TServerStart start;
    // Leaves the name ProductSrv.ini free for the folder created below.
    start.WriteSettings = false;
    // A folder in its place: it exists, and no read of it succeeds (even for root).
    fs::create_directories(server.ProgramDir() / "ProductSrv.ini");
    EXPECT_EQ(server.RunToEnd(start), 1);
    const std::string log = server.ReadLog();
    EXPECT_NE(log.find("ProductSrv.ini"), std::string::npos) << log;
    EXPECT_NE(log.find("does not start without its settings"), std::string::npos) << log;
    EXPECT_EQ(log.find("Server spuštěn"), std::string::npos) << log;
    // The server must not have removed the folder or put a settings file of its own in its place.
    EXPECT_TRUE(fs::is_directory(server.ProgramDir() / "ProductSrv.ini"));
}

// The parameter is the number of the signal to send.
class KxSrv4StopTest : public testing::TestWithParam<int> {};

TEST_P(KxSrv4StopTest, ASignalStopsTheServerCleanly) {
    TServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    ASSERT_TRUE(client.ReadLine().has_value());
    EXPECT_EQ(server.Stop(GetParam()), 0);
    // The client did nothing to end its connection, so the close it sees comes from the server's
    // stop.
    EXPECT_TRUE(client.WaitForClose());
    // The two entries must follow each other directly and end the log; anything logged between
    // them fails the test.
    EXPECT_TRUE(std::regex_search(server.ReadLog(), std::regex(kTime + ";0;Ukončení serveru begin\r\n" + kTime +
                                                               ";0;Ukončení serveru end\r\n$")))
        << server.ReadLog();
}

// Every value other than SIGTERM is named "SIGINT", so a third signal needs a name of its own
// here: gtest does not accept two tests of one name in a suite.
INSTANTIATE_TEST_SUITE_P(Signals, KxSrv4StopTest, testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "SIGTERM" : "SIGINT"; });

TEST(KxSrv4, SigtermEndsTheServerAfterAGraceEvenForAClientThatDoesNotRead) {
    TServerProcess server;
    TSrvDatabaseEntry entry = test::FirebirdEntry("long", "/nowhere/long.fdb");
    entry.Description = std::string(200000, 'd');  // every database list this long
    test::ListDatabase(server, entry);
    TServerStart start;
    start.ServerLines = "DisconnectInactive=0\n";
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient stuck;
    ASSERT_TRUE(stuck.Connect(server.Port()));
    ASSERT_TRUE(stuck.ReadLine().has_value());
    std::string burst;
    // Each reply carries the 200,000-character description, so 100 of them are far more than the
    // socket buffers take, and replies are still unsent when the signal comes.
    for (int i = 0; i < 100; ++i) burst += std::to_string(i) + " getDBList\r\n";  // 20 MB of replies
    ASSERT_TRUE(stuck.Send(burst));
    // The first reply shows the commands taken; the client reads no more.
    const std::string header = stuck.ReadLine().value_or("");
    ASSERT_TRUE(std::regex_match(header, std::regex("0 stream \\d+ dblist"))) << header;
    // Exit code 0 is expected although most replies were never delivered: the stop may not wait
    // for the client without end.
    EXPECT_EQ(server.Stop(SIGTERM), 0);
    EXPECT_TRUE(std::regex_search(server.ReadLog(), std::regex(";0;Ukončení serveru end\r\n$"))) << server.ReadLog();
}

// The highest descriptor number of a process and how many it holds.
struct TDescriptors {
    int highest = -1;
    int count = 0;
};

// Linux lists each open descriptor of a process in /proc/<pid>/fd as an entry named by its number.
// The result is a snapshot, so the process should be idle while it is taken.
TDescriptors OpenDescriptors(int pid) {
    TDescriptors held;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd")) {
        held.highest = std::max(held.highest, std::stoi(entry.path().filename().string()));
        ++held.count;
    }
    return held;
}

// Counts without overlap, as each search goes on behind the last hit: "aa" is found once in "aaa".
// The text looked for must not be empty, or the search would stay in place and never end.
size_t Occurrences(const std::string& text, const std::string& what) {
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++count;
    return count;
}

TEST(KxSrv4, OutOfDescriptorsItWaitsToAcceptAndServesTheOpenSessions) {
    TServerProcess server;
    ASSERT_TRUE(server.Start()) << server.Error();
    TLineClient open;
    ASSERT_TRUE(open.Connect(server.Port()));
    ASSERT_TRUE(open.ReadLine().has_value());
    // Leave the server room for a few more descriptors only.
    const TDescriptors held = OpenDescriptors(server.Pid());
    rlimit limit{};
    ASSERT_EQ(::prlimit(server.Pid(), RLIMIT_NOFILE, nullptr, &limit), 0);
    // The limit bounds descriptor numbers, not how many are open, so gaps below the highest count
    // as room. With 0 to 11 open, highest is 11 and count 12: the limit becomes max(12, 14) = 14,
    // leaving 12 and 13. With 12 open and the highest 20 it becomes 21, leaving 9 gaps. There is
    // room for at least two clients either way.
    limit.rlim_cur = static_cast<rlim_t>(std::max(held.highest + 1, held.count + 2));
    ASSERT_EQ(::prlimit(server.Pid(), RLIMIT_NOFILE, &limit, nullptr), 0);
    const size_t room = limit.rlim_cur - static_cast<rlim_t>(held.count);
    std::vector<std::unique_ptr<TLineClient>> admitted, waiting;
    for (size_t i = 0; i < room; ++i) {
        admitted.push_back(std::make_unique<TLineClient>());
        ASSERT_TRUE(admitted.back()->Connect(server.Port()));
        // Waiting for each greeting makes sure the server has accepted this client and spent a
        // descriptor on it before the next one comes.
        ASSERT_TRUE(admitted.back()->ReadLine().has_value()) << i;
    }
    for (size_t i = 0; i < room; ++i) {  // these wait in the listener's backlog
        waiting.push_back(std::make_unique<TLineClient>());
        // The kernel completes the connection before the server accepts it, so Connect succeeds
        // here although no descriptor is left.
        ASSERT_TRUE(waiting.back()->Connect(server.Port()));
    }
    const std::string shortage = "Too many open files";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // WaitExit serves as a short pause between two looks at the log.
    while (server.ReadLog().find(shortage) == std::string::npos && std::chrono::steady_clock::now() < deadline)
        server.WaitExit(std::chrono::milliseconds(20));
    ASSERT_NE(server.ReadLog().find(shortage), std::string::npos) << server.ReadLog();
    // These twenty exchanges show that the session opened earlier is served during the shortage,
    // and give the server time in which repeated reports would pile up in the log.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(open.SendLine(std::to_string(i) + " getSessionID"));
        const std::string reply = open.ReadLine().value_or("");
        EXPECT_TRUE(std::regex_match(reply, std::regex(std::to_string(i) + " sessionID -?\\d+"))) << reply;
    }
    EXPECT_LE(Occurrences(server.ReadLog(), shortage), 2u) << "reported once, not at every refused attempt";
    // Descriptors free again: the waiting clients get in.
    admitted.clear();
    // As many clients left as are waiting, so the freed descriptors are enough for all of them.
    for (const auto& client : waiting) EXPECT_EQ(client->ReadLine(), "connected " + ExpectedBanner());
    EXPECT_NE(server.ReadLog().find(";0;Accepting connections again after "), std::string::npos) << server.ReadLog();
}

TEST(KxSrv4, WithoutASettingsFileItListensOnTheDefaultPort) {
    // Another server on the machine (the one scripts/run.sh starts, say) would
    // answer in place of ours.
    if (const std::string reason = PortTakenReason(4050); !reason.empty())
        GTEST_SKIP() << "port 4050 is taken on this machine (" << reason << "): the default port cannot be tested";
    TServerProcess server;
    TServerStart start;
    start.WriteSettings = false;
    server.Spawn(start);
    // Port 4050 on all addresses, unless something else holds it: then the
    // server says so and ends.
    const auto deadline = std::chrono::steady_clock::now() + TServerProcess::kStartWait;
    bool greeted = false;
    // Ends on the right greeting, on the server's exit or at the deadline. Early attempts may come
    // before the server listens, so a failed connect is simply tried again.
    while (!greeted && server.Running() && std::chrono::steady_clock::now() < deadline) {
        TLineClient client;
        // Comparing the banner keeps a different program that answers on the port from passing for
        // this server.
        if (client.Connect(4050)) greeted = client.ReadLine(std::chrono::seconds(5)) == "connected " + ExpectedBanner();
        if (!greeted) server.WaitExit(std::chrono::milliseconds(20));
    }
    // The port was free when checked above but may have been taken since, so a clean refusal, exit
    // code 1 with the reason logged, passes too.
    if (greeted) {
        EXPECT_EQ(server.Stop(), 0);
    } else {
        EXPECT_EQ(server.WaitExit(), 1);
        EXPECT_NE(server.ReadLog().find(";2;bind: Address already in use"), std::string::npos) << server.ReadLog();
    }
    EXPECT_TRUE(fs::exists(server.LogFile())) << "the log lies under the all-users folder";
}

TEST(KxSrv4, SpeaksTheLanguageOfTheUserSettings) {
    TServerProcess server;
    // The language comes from Product.ini in the user folder, not from the server's own
    // ProductSrv.ini.
    test::WriteFile(server.UserDir() / "Bin" / "Product.ini", "[Misc]\nLanguage=english.xml\n");
    TServerStart start;
    start.CopyLanguages = true;
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    // Takes the greeting off the stream, so that the next line read is the reply to the command.
    client.ReadLine();
    client.SendLine("3 getObject");
    EXPECT_EQ(client.ReadLine(), "3 commandFail You have to log in first.");
    EXPECT_EQ(server.Stop(), 0);
    EXPECT_NE(server.ReadLog().find(";0;Server started [" + ExpectedBanner() + "]"), std::string::npos)
        << server.ReadLog();
    EXPECT_NE(server.ReadLog().find(";0;Server shutdown end"), std::string::npos) << server.ReadLog();
}

TEST(KxSrv4, TheLineLimitComesFromTheSettingsFile) {
    TServerProcess server;
    TServerStart start;
    start.ServerLines = "MaxLineLength=64\n";
    ASSERT_TRUE(server.Start(start)) << server.Error();
    TLineClient client;
    ASSERT_TRUE(client.Connect(server.Port()));
    client.ReadLine();
    // The first line has 102 bytes against a limit of 64. Its number 5 still comes back in the
    // refusal, and the rest of the line must be thrown away up to its end: otherwise the leftover
    // would be taken for a command and the second reply would not be the one to getGui.
    client.Send("5 " + std::string(100, 'x') + "\r\ngetGui\r\n");
    // The text is UTF-8 in this source but windows-1250 on the wire.
    EXPECT_EQ(client.ReadLine(), Utf8ToCp1250("5 commandFail Příkazový řádek je příliš dlouhý (nejvýše 64 bajtů)."));
    EXPECT_EQ(client.ReadLine(), "gui inactive");
}

TEST(KxSrv4, InstallWritesTheServiceUnitAndUninstallRemovesIt) {
    TServerProcess server;
    const fs::path units = server.Root() / "units";
    TServerStart start;
    // Sends the unit file into the temporary folder instead of the machine's systemd folder. The
    // same start is used for the uninstall below, which has to look in the same place.
    start.Env = {"KX_SYSTEMD_DIR=" + units.string()};
    start.Args = {"/INSTALL", "/SILENT"};
    EXPECT_EQ(server.RunToEnd(start), 0);
    const fs::path unit = units / "KxServer4Service.service";
    ASSERT_TRUE(fs::exists(unit));
    const std::string text = test::ReadFile(unit);
    // The unit names the program by its resolved path, so the expected one goes through canonical
    // too; a symlink in the build path would otherwise make them differ.
    EXPECT_NE(text.find("ExecStart=\"" + fs::canonical(TServerProcess::ProgramPath()).string() + "\"\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("Environment=\"KX_PROGRAM_DIR=" + server.ProgramDir().string() + "\"\n"), std::string::npos) << text;
    // A descriptor for every client, in this unit and in the packaged one.
    EXPECT_NE(text.find("\nLimitNOFILE=524288\n"), std::string::npos) << text;
    const std::string packaged = test::ReadFile(fs::path(KX_SOURCE_DIR) / "packaging" / "kartex4-server.service");
    EXPECT_NE(packaged.find("\nLimitNOFILE=524288\n"), std::string::npos) << packaged;

    // The autostart value of the program goes too.
    {
        // Points the registry calls of the test process at the server's Common folder, where the
        // uninstall will look. The setting lasts only to the end of this block.
        test::ScopedEnv common("KX_COMMON_DIR", server.CommonDir().string());
        ASSERT_TRUE(RegWriteStringEx(TRegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run",
                                     "KxServer4", "/x/KxSrv4"));
    }
    // The switches are written with a dash and in small letters here, with a slash and capitals at
    // the install, so both forms are covered.
    start.Args = {"-uninstall", "-silent"};
    EXPECT_EQ(server.RunToEnd(start), 0);
    EXPECT_FALSE(fs::exists(unit));
    test::ScopedEnv common("KX_COMMON_DIR", server.CommonDir().string());
    // "gone" is the default handed in, returned when the value does not exist; had the value
    // survived, "/x/KxSrv4" would come back.
    EXPECT_EQ(RegReadStringEx(TRegRoot::LocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run", "KxServer4",
                              "gone"),
              "gone");
}

}  // namespace
}  // namespace kx
