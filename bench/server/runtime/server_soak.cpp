// Soak run of the real KxSrv4 over loopback (a program, not a test): many
// logged-in clients for a long time with a mix of daemon, pooled read and
// pooled write commands, some clients that never read their replies and
// some that disconnect in the middle of a request. Checks that the
// well-behaved clients get every reply in order, each read with its own
// session's value (none misrouted), samples the server's
// resident memory and afterwards that every answered write is in the
// database (isql-fb).
//
//   runtime_server_soak [--seconds 600] [--clients 200] [--deaf 10] [--quitters 5]
//                       [--deaf-interval-ms 100] [--reply-wait 60] [--measure] [--fbserver]
//                       [--quitters-read]
//
// --fbserver puts the database on a private Firebird server over TCP instead
// of the embedded engine.
// --quitters-read lets the quitting clients read their reply before they go
// (sessions that end after the request, to compare with those that leave
// in the middle of it).
// --measure instead logs the clients in, lets them open more pool
// connections and prints the memory per session and per connection.
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/fb_test_db.h"
#include "support/firebird_server.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace {

using namespace std::chrono;
using kx::test::TLineClient;
using kx::test::TServerProcess;

constexpr int kQuitterClientBase = 100000;

struct TOptions {
    int Seconds = 600;
    int Clients = 200;
    int Deaf = 10;
    int Quitters = 5;
    int DeafIntervalMs = 100;
    int ReplyWaitS = 60;
    bool Measure = false;
    bool FbServer = false;
    bool QuittersRead = false;
};

TOptions ParseOptions(int argc, char** argv) {
    TOptions o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const auto next = [&] {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return std::atoi(argv[++i]);
        };
        if (a == "--seconds") o.Seconds = next();
        else if (a == "--clients") o.Clients = next();
        else if (a == "--deaf") o.Deaf = next();
        else if (a == "--quitters") o.Quitters = next();
        else if (a == "--deaf-interval-ms") o.DeafIntervalMs = next();
        else if (a == "--reply-wait") o.ReplyWaitS = next();
        else if (a == "--measure") o.Measure = true;
        else if (a == "--fbserver") o.FbServer = true;
        else if (a == "--quitters-read") o.QuittersRead = true;
        else {
            std::fprintf(stderr, "unknown argument %s\n", a.c_str());
            std::exit(2);
        }
    }
    return o;
}

// ---- the server and its memory -----------------------------------------------------------

struct TProcMemory {
    long RssKb = 0;
    int Threads = 0;
    int Files = 0;
};

int CountOpenFiles(int pid) {
    std::error_code ec;
    int n = 0;
    for (std::filesystem::directory_iterator it("/proc/" + std::to_string(pid) + "/fd", ec), end; !ec && it != end;
         it.increment(ec))
        ++n;
    return n;
}

TProcMemory ReadProcMemory(int pid) {
    TProcMemory m;
    m.Files = CountOpenFiles(pid);
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) m.RssKb = std::atol(line.c_str() + 6);
        if (line.rfind("Threads:", 0) == 0) m.Threads = std::atoi(line.c_str() + 8);
    }
    return m;
}

constexpr char kSoakTable[] = "create table SOAK_WRITES (CLIENT_NO integer not null, SEQ integer not null);\ncommit;\n";

struct TSoakServer {
    std::unique_ptr<kx::test::TFirebirdServer> Firebird;  // with --fbserver
    TServerProcess Process;
    std::string Database;
    std::string Password = "masterkey";

    // An isql-fb script on the database, wherever it is.
    std::string Run(const std::string& script) const {
        if (Firebird) return Firebird->Isql(Database, script);
        return kx::test::FbTestDb(kx::test::FbTestDb::ExistingFile{}, Database).Run(script);
    }
};

void CreateDatabase(TSoakServer& s, bool onServer) {
    if (!onServer) {
        s.Database = kx::test::CreateSchemaDatabase(s.Process.Root());
        s.Run(kSoakTable);
        return;
    }
    s.Firebird = std::make_unique<kx::test::TFirebirdServer>();
    if (!s.Firebird->Start()) {
        std::fprintf(stderr, "the Firebird server did not start: %s\n", s.Firebird->Error().c_str());
        std::exit(1);
    }
    s.Password = s.Firebird->Password();
    s.Database = s.Firebird->DatabaseText(s.Firebird->DataDir() / "soak.fdb");
    std::string output;
    if (kx::test::RunSchemer({"--password", s.Password, "--log", s.Firebird->DataDir().string(), s.Database},
                             &output) != 0) {
        std::fprintf(stderr, "schemer failed: %s\n", output.c_str());
        std::exit(1);
    }
    s.Run(kSoakTable);
}

std::unique_ptr<TSoakServer> StartServer(const TOptions& o) {
    auto s = std::make_unique<TSoakServer>();
    CreateDatabase(*s, o.FbServer);
    kx::test::ListDatabase(s->Process, kx::test::FirebirdEntry("soak", s->Database, s->Password));
    // A Firebird root of one's own (other engine settings) reaches the server too.
    kx::test::TServerStart start;
    if (const char* root = std::getenv("KX_FIREBIRD_ROOT")) start.Env.push_back(std::string("KX_FIREBIRD_ROOT=") + root);
    if (!s->Process.Start(start)) {
        std::fprintf(stderr, "server did not start: %s\n", s->Process.Error().c_str());
        std::exit(1);
    }
    return s;
}

// ---- one client's exchange -------------------------------------------------------------------

// The server logs sessions in one after the other: a burst of logins waits.
bool Login(TLineClient& c, uint16_t port, const std::string& password) {
    constexpr auto kLoginWait = seconds(120);
    if (!c.Connect(port) || !c.ReadLine(kLoginWait)) return false;
    c.SendLine("login database=soak,username=SYSDBA,password=" + password);
    const auto reply = c.ReadLine(kLoginWait);
    return reply && reply->rfind("loggedIn", 0) == 0;
}

// What the pooled read of a client's step selects: its answer names the
// session and the request it belongs to.
std::string ReadTag(int client, long step) { return std::to_string(static_cast<long long>(client) * 1000000 + step % 1000000); }

// The text holds the number on its own (no digit on either side).
bool HoldsNumber(const std::string& text, const std::string& number) {
    for (size_t at = text.find(number); at != std::string::npos; at = text.find(number, at + 1)) {
        const bool before = at > 0 && std::isdigit(static_cast<unsigned char>(text[at - 1]));
        const size_t end = at + number.size();
        const bool after = end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]));
        if (!before && !after) return true;
    }
    return false;
}

// The three commands of the mix; the read selects its tag, the write inserts
// (client, seq).
std::string MixCommand(long step, int client, int seq) {
    switch (step % 3) {
    case 0: return "getDateTime";
    case 1: return "sqlSelectAsTXT select " + ReadTag(client, step) + " from rdb$database";
    default:
        return "sqlExec insert into SOAK_WRITES (CLIENT_NO, SEQ) values (" + std::to_string(client) + ", " +
               std::to_string(seq) + ")";
    }
}

enum class TReplyKind { Answer, Failure, Stray, Lost };

struct TReply {
    TReplyKind Kind = TReplyKind::Lost;
    std::string Id;
    std::string Line;
    std::string Payload;  // of a stream frame
};

// Reads one reply: a line, with the payload of a stream frame.
TReply ReadReply(TLineClient& c, seconds wait) {
    static const std::regex frame("^(\\S+) (stream|mfStream) (\\d+)");
    TReply r;
    const auto line = c.ReadLine(duration_cast<milliseconds>(wait));
    if (!line) return r;
    r.Line = *line;
    r.Id = line->substr(0, line->find(' '));
    std::smatch m;
    if (std::regex_search(*line, m, frame)) {
        auto payload = c.ReadBytes(std::stoul(m[3]), duration_cast<milliseconds>(wait));
        if (!payload) return r;
        r.Payload = std::move(*payload);
    }
    const bool numbered = !r.Id.empty() && std::all_of(r.Id.begin(), r.Id.end(), ::isdigit);
    const bool failed = line->find(" commandFail") != std::string::npos ||
                        line->find(" commandException") != std::string::npos;
    r.Kind = !numbered ? TReplyKind::Stray : failed ? TReplyKind::Failure : TReplyKind::Answer;
    return r;
}

// ---- what the clients count ------------------------------------------------------------------

struct TTally {
    std::atomic<long> Answered{0};
    std::atomic<long> Failures{0};
    std::atomic<long> Lost{0};
    std::atomic<long> OutOfOrder{0};
    std::atomic<long> Misrouted{0};  // a read answered with another request's value
    std::atomic<long> Late{0};  // after the reply wait, within four times more
    std::atomic<long> Stray{0};
    std::atomic<long> Reconnects{0};
    std::atomic<long> DeafSent{0};
    std::atomic<long> QuitterCycles{0};
    std::atomic<long> LoginFailures{0};
    std::atomic<long> SessionsEnded{0};  // loginFail THR_POOL_LOGIN_FAIL
    std::atomic<long> SlowestMs{0};      // of the replies that came
    std::atomic<long> LostByStep[3] = {0, 0, 0};  // getDateTime, pooled select, pooled insert
    std::mutex NotesLock;
    std::vector<std::string> Notes;  // the first problems, for the report

    void Took(double seconds) {
        const long ms = static_cast<long>(seconds * 1000);
        for (long was = SlowestMs.load(); ms > was && !SlowestMs.compare_exchange_weak(was, ms);) {
        }
    }

    void Note(const std::string& text) {
        std::lock_guard guard(NotesLock);
        if (Notes.size() < 40) Notes.push_back(text);
    }
};

struct TWrites {
    std::mutex Lock;
    std::map<int, std::set<int>> Answered;  // client -> answered seqs
    void Add(int client, int seq) {
        std::lock_guard guard(Lock);
        Answered[client].insert(seq);
    }
};

struct TRun {
    TRun(const TOptions& options, uint16_t port, std::string password)
        : Options(options), Port(port), Password(std::move(password)) {}

    const TOptions& Options;
    uint16_t Port;
    std::string Password;
    steady_clock::time_point Start = steady_clock::now();
    std::atomic<bool> Stop{false};
    TTally Tally;
    TWrites Writes;

    double Elapsed() const { return duration<double>(steady_clock::now() - Start).count(); }
};

// A client that sends one request at a time and checks every reply.
void WellBehaved(TRun& run, int client) {
    TLineClient c;
    bool connected = false;
    int seq = 0;
    for (long step = 0; !run.Stop; ++step) {
        if (!connected) {
            connected = Login(c, run.Port, run.Password);
            if (!connected) {
                ++run.Tally.LoginFailures;
                run.Tally.Note("client " + std::to_string(client) + " could not log in at " +
                               std::to_string(run.Elapsed()) + " s");
                if (run.Stop) return;
                continue;
            }
        }
        const std::string id = std::to_string(step + 1);
        const bool write = step % 3 == 2;
        if (write) ++seq;
        const std::string command = MixCommand(static_cast<int>(step), client, seq);
        const double sentAt = run.Elapsed();
        c.SendLine(id + " " + command);
        TReply r = ReadReply(c, seconds(run.Options.ReplyWaitS));
        bool ending = false;
        while (r.Kind == TReplyKind::Stray) {
            // The server ends a session whose pool cannot connect; the
            // requests sent before still get their replies.
            ending = r.Line.rfind("loginFail", 0) == 0;
            if (ending) ++run.Tally.SessionsEnded;
            else ++run.Tally.Stray;
            run.Tally.Note("client " + std::to_string(client) + " line \"" + r.Line + "\" waiting for " + id);
            r = ReadReply(c, seconds(run.Options.ReplyWaitS));
        }
        if (ending) {
            c.Close();
            connected = false;
            ++run.Tally.Reconnects;
        }
        if (r.Kind == TReplyKind::Lost && c.Connected()) {
            // Late is not lost: wait longer, and say how late it was.
            r = ReadReply(c, seconds(4 * run.Options.ReplyWaitS));
            if (r.Kind != TReplyKind::Lost) {
                ++run.Tally.Late;
                run.Tally.Note("client " + std::to_string(client) + " reply to \"" + id + " " + command.substr(0, 40) +
                               "\" sent at " + std::to_string(sentAt) + " s came " +
                               std::to_string(run.Elapsed() - sentAt) + " s later");
            }
        }
        if (r.Kind == TReplyKind::Lost) {
            ++run.Tally.Lost;
            ++run.Tally.LostByStep[step % 3];
            run.Tally.Note("client " + std::to_string(client) + " no reply to \"" + id + " " + command.substr(0, 40) +
                           "\" sent at " + std::to_string(sentAt) + " s");
            c.Close();
            connected = false;
            ++run.Tally.Reconnects;
            continue;
        }
        run.Tally.Took(run.Elapsed() - sentAt);
        if (r.Id != id) {
            ++run.Tally.OutOfOrder;
            run.Tally.Note("client " + std::to_string(client) + " sent " + id + ", got \"" + r.Line + "\"");
        } else if (step % 3 == 1 && r.Kind == TReplyKind::Answer &&
                   !HoldsNumber(r.Payload, ReadTag(client, step))) {
            ++run.Tally.Misrouted;
            run.Tally.Note("client " + std::to_string(client) + " read " + ReadTag(client, step) + ", got \"" +
                           r.Payload.substr(0, 200) + "\"");
        }
        if (r.Kind == TReplyKind::Failure) {
            ++run.Tally.Failures;
            run.Tally.Note("client " + std::to_string(client) + " failure \"" + r.Line + "\" for " +
                           command.substr(0, 40));
            continue;
        }
        ++run.Tally.Answered;
        if (write && r.Line == id + " rowsAffected 1") run.Writes.Add(client, seq);
    }
}

// Writes without ever blocking for long: a server that stops reading a
// client must not hang the soak.
bool SendSome(int fd, const std::string& bytes, const std::atomic<bool>& stop) {
    size_t sent = 0;
    while (sent < bytes.size() && !stop) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return sent == bytes.size();
}

// A client that sends requests at a steady pace and never reads a reply.
void Deaf(TRun& run, int client) {
    TLineClient c;
    if (!Login(c, run.Port, run.Password)) {
        ++run.Tally.LoginFailures;
        return;
    }
    for (long step = 0; !run.Stop; ++step) {
        const std::string line = std::to_string(step + 1) + " " + MixCommand(static_cast<int>(step), client, -1) + "\r\n";
        if (!SendSome(c.Fd(), line, run.Stop)) {
            run.Tally.Note("deaf client " + std::to_string(client) + " disconnected by the server at " +
                           std::to_string(run.Elapsed()) + " s");
            return;
        }
        ++run.Tally.DeafSent;
        std::this_thread::sleep_for(milliseconds(run.Options.DeafIntervalMs));
    }
}

// A client that logs in, sends a pooled request and goes away before the
// reply (after it with --quitters-read), again and again (half of the times
// with a reset).
void Quitter(TRun& run, int client) {
    std::mt19937 random(static_cast<unsigned>(client));
    for (int seq = 1; !run.Stop; ++seq) {
        TLineClient c;
        if (!Login(c, run.Port, run.Password)) {
            ++run.Tally.LoginFailures;
            continue;
        }
        c.SendLine("1 " + MixCommand(1 + seq % 2, kQuitterClientBase + client, seq));
        if (run.Options.QuittersRead) c.ReadLine(seconds(run.Options.ReplyWaitS));
        else std::this_thread::sleep_for(microseconds(random() % 5000));
        if (seq % 2 == 0) {
            linger hard{1, 0};
            ::setsockopt(c.Fd(), SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        }
        c.Close();
        ++run.Tally.QuitterCycles;
        std::this_thread::sleep_for(milliseconds(100));
    }
}

// ---- memory samples --------------------------------------------------------------------------

struct TMemoryLog {
    TProcMemory First, Peak, Last;
    std::vector<std::pair<int, TProcMemory>> Series;  // every 10 s
};

void SampleMemory(TRun& run, int pid, TMemoryLog& log) {
    log.First = ReadProcMemory(pid);
    for (int tick = 1; !run.Stop; ++tick) {
        std::this_thread::sleep_for(seconds(1));
        const TProcMemory m = ReadProcMemory(pid);
        log.Last = m;
        log.Peak.RssKb = std::max(log.Peak.RssKb, m.RssKb);
        log.Peak.Threads = std::max(log.Peak.Threads, m.Threads);
        log.Peak.Files = std::max(log.Peak.Files, m.Files);
        if (tick % 10 != 0) continue;
        log.Series.emplace_back(tick, m);
        std::printf("%5d s  answered %8ld  failures %4ld  lost %3ld  out of order %3ld  slowest %5.1f s  rss %6ld MB  "
                    "threads %4d  files %4d\n",
                    tick, run.Tally.Answered.load(), run.Tally.Failures.load(), run.Tally.Lost.load(),
                    run.Tally.OutOfOrder.load(), run.Tally.SlowestMs.load() / 1000.0, m.RssKb / 1024, m.Threads,
                    m.Files);
        std::fflush(stdout);
    }
}

// ---- the writes afterwards ---------------------------------------------------------------

// (client, seq) pairs of the well-behaved clients found in the table.
std::set<std::pair<int, int>> StoredWrites(const TSoakServer& server) {
    const std::string out = server.Run("set heading off;\nselect CLIENT_NO, SEQ from SOAK_WRITES where CLIENT_NO < " +
                                   std::to_string(kQuitterClientBase) + ";\n");
    std::set<std::pair<int, int>> stored;
    std::istringstream in(out);
    for (int client, seq; in >> client >> seq;) stored.emplace(client, seq);
    return stored;
}

long MissingWrites(TRun& run, const TSoakServer& server, long& answered) {
    const auto stored = StoredWrites(server);
    long missing = 0;
    answered = 0;
    for (const auto& [client, seqs] : run.Writes.Answered) {
        for (int seq : seqs) {
            ++answered;
            if (stored.count({client, seq}) == 0) {
                ++missing;
                run.Tally.Note("write " + std::to_string(client) + "/" + std::to_string(seq) + " answered, not stored");
            }
        }
    }
    return missing;
}

// The error lines of the server log (level 2), counted by their text
// without the time.
void PrintServerErrors(const std::string& log) {
    std::map<std::string, int> errors;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t level = line.find(';');
        if (level == std::string::npos || line.compare(level, 3, ";2;") != 0) continue;
        std::string text = line.substr(level + 3, 100);
        const size_t user = text.find(" [User:");
        ++errors[user == std::string::npos ? text : text.substr(0, user)];
    }
    for (const auto& [text, count] : errors) std::printf("server log error x%d: %s\n", count, text.c_str());
}

// ---- the two modes -------------------------------------------------------------------------

int Soak(const TOptions& o) {
    auto server = StartServer(o);
    TRun run(o, server->Process.Port(), server->Password);
    const int pid = server->Process.Pid();
    std::printf("soak: %d clients (%d never reading, %d quitting) for %d s, server pid %d, database %s\n", o.Clients,
                o.Deaf, o.Quitters, o.Seconds, pid, server->Database.c_str());
    TMemoryLog memory;
    std::thread sampler(SampleMemory, std::ref(run), pid, std::ref(memory));
    std::vector<std::thread> clients;
    const int wellBehaved = std::max(0, o.Clients - o.Deaf - o.Quitters);
    for (int i = 0; i < wellBehaved; ++i) clients.emplace_back(WellBehaved, std::ref(run), i);
    for (int i = 0; i < o.Deaf; ++i) clients.emplace_back(Deaf, std::ref(run), wellBehaved + i);
    for (int i = 0; i < o.Quitters; ++i) clients.emplace_back(Quitter, std::ref(run), i);
    std::this_thread::sleep_for(seconds(o.Seconds));
    run.Stop = true;
    for (auto& t : clients) t.join();
    sampler.join();
    long answeredWrites = 0;
    const long missing = MissingWrites(run, *server, answeredWrites);
    const TTally& t = run.Tally;
    std::printf("\nwell-behaved clients %d: answered %ld, failure replies %ld, lost %ld, late %ld, out of order %ld, "
                "misrouted %ld, stray lines %ld, reconnects %ld, login failures %ld, sessions ended by loginFail %ld\n",
                wellBehaved, t.Answered.load(), t.Failures.load(), t.Lost.load(), t.Late.load(), t.OutOfOrder.load(),
                t.Misrouted.load(), t.Stray.load(),
                t.Reconnects.load(), t.LoginFailures.load(), t.SessionsEnded.load());
    std::printf("lost by command: getDateTime %ld, pooled select %ld, pooled insert %ld; slowest reply %.1f s\n",
                t.LostByStep[0].load(), t.LostByStep[1].load(), t.LostByStep[2].load(), t.SlowestMs.load() / 1000.0);
    std::printf("never-reading clients %d: requests sent %ld; quitting clients %d: cycles %ld\n", o.Deaf,
                t.DeafSent.load(), o.Quitters, t.QuitterCycles.load());
    std::printf("server memory: rss first %ld MB, peak %ld MB, last %ld MB; threads first %d, peak %d, last %d\n",
                memory.First.RssKb / 1024, memory.Peak.RssKb / 1024, memory.Last.RssKb / 1024, memory.First.Threads,
                memory.Peak.Threads, memory.Last.Threads);
    std::printf("writes: answered %ld, missing from the database %ld\n", answeredWrites, missing);
    std::printf("server files open: peak %d\n", memory.Peak.Files);
    for (const std::string& note : run.Tally.Notes) std::printf("  %s\n", note.c_str());
    server->Process.Stop();
    PrintServerErrors(server->Process.ReadLog());
    const bool ok = t.Lost == 0 && t.OutOfOrder == 0 && t.Misrouted == 0 && t.Stray == 0 && missing == 0;
    std::printf("%s\n", ok ? "soak passed" : "soak FAILED");
    return ok ? 0 : 1;
}

// Waits until the server's threads and memory have not changed for three
// seconds (connections still logging in change the memory).
TProcMemory Settled(int pid) {
    TProcMemory last = ReadProcMemory(pid);
    for (int still = 0; still < 6;) {
        std::this_thread::sleep_for(milliseconds(500));
        const TProcMemory m = ReadProcMemory(pid);
        still = m.Threads == last.Threads && std::labs(m.RssKb - last.RssKb) < 1024 ? still + 1 : 0;
        last = m;
    }
    return last;
}

// The database's user attachments other than the counting one: the
// sessions' own and the pool's connections.
int CountAttachments(const TSoakServer& server) {
    const std::string select =
        "select count(*) as N from mon$attachments where mon$system_flag = 0 and mon$attachment_id <> "
        "current_connection;";
    const auto rows = server.Firebird
                          ? server.Firebird->Query(server.Database, select)
                          : kx::test::FbTestDb(kx::test::FbTestDb::ExistingFile{}, server.Database).Query(select);
    return rows.empty() ? -1 : std::atoi(rows[0].at("N").c_str());
}

// Resident memory of the process's anonymous mappings, grouped by mapping
// size: thread stacks, allocator arenas and engine pools show apart.
void PrintAnonymousMappings(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::map<long, std::pair<int, long>> bySize;  // size kB -> count, rss kB
    long size = 0;
    bool anonymous = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first.find('-') != std::string::npos && first.back() != ':') {
            std::string perms, offset, dev, inode, name;
            fields >> perms >> offset >> dev >> inode >> name;
            anonymous = name.empty();
        } else if (first == "Size:") {
            fields >> size;
        } else if (first == "Rss:" && anonymous) {
            long rss = 0;
            fields >> rss;
            auto& entry = bySize[size];
            ++entry.first;
            entry.second += rss;
        }
    }
    std::vector<std::pair<long, long>> top;  // rss, size
    for (const auto& [sz, entry] : bySize) top.emplace_back(entry.second, sz);
    std::sort(top.rbegin(), top.rend());
    for (size_t i = 0; i < top.size() && i < 8; ++i)
        std::printf("    anonymous mappings of %ld kB: %d, resident %ld MB\n", top[i].second, bySize[top[i].second].first,
                    top[i].first / 1024);
}

int MeasureMemory(const TOptions& o) {
    auto server = StartServer(o);
    const int pid = server->Process.Pid();
    std::printf("server pid %d\n", pid);
    const TProcMemory idle = Settled(pid);
    std::vector<std::unique_ptr<TLineClient>> clients;
    for (int i = 0; i < o.Clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        if (!Login(*c, server->Process.Port(), server->Password)) return 1;
        clients.push_back(std::move(c));
    }
    const TProcMemory loggedIn = Settled(pid);
    const int loggedInPool = CountAttachments(*server) - o.Clients;
    PrintAnonymousMappings(pid);
    // Four requests at once make the pool open more connections per session.
    for (int round = 0; round < 3; ++round) {
        for (auto& c : clients)
            for (int i = 0; i < 4; ++i) c->SendLine(std::to_string(i + 1) + " sqlSelect select 1 from rdb$database");
        for (auto& c : clients)
            for (int i = 0; i < 4; ++i) ReadReply(*c, seconds(o.ReplyWaitS));
    }
    const TProcMemory grown = Settled(pid);
    PrintAnonymousMappings(pid);
    const int grownAttachments = CountAttachments(*server);
    const int poolConnections = grownAttachments - o.Clients;
    const double perSession = static_cast<double>(loggedIn.RssKb - idle.RssKb) / o.Clients / 1024;
    const int moreConnections = poolConnections - loggedInPool;
    std::printf("idle: rss %ld MB, threads %d\n", idle.RssKb / 1024, idle.Threads);
    std::printf("%d sessions logged in, %d pool connections: rss %ld MB, threads %d -> %.2f MB per session with its "
                "first connection\n",
                o.Clients, loggedInPool, loggedIn.RssKb / 1024, loggedIn.Threads, perSession);
    std::printf("after bursts of 4 requests: %d pool connections, rss %ld MB, threads %d -> %.2f MB per further "
                "connection\n",
                poolConnections, grown.RssKb / 1024, grown.Threads,
                moreConnections > 0 ? static_cast<double>(grown.RssKb - loggedIn.RssKb) / moreConnections / 1024 : 0.0);
    clients.clear();
    const TProcMemory after = Settled(pid);
    std::printf("all sessions gone: rss %ld MB, threads %d\n", after.RssKb / 1024, after.Threads);
    server->Process.Stop();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const TOptions options = ParseOptions(argc, argv);
    return options.Measure ? MeasureMemory(options) : Soak(options);
}
