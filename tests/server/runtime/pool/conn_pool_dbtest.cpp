// The connection pool with real connection workers on an installer-made
// database: request order per session, failures that answer, login
// failures, cancelling a session, the queue limit, idle trimming under an
// injected clock, a session logging in under load, connections that open
// all at once under load, and many sessions asking one request at a time
// through the server's main loop. The commands are a small table of the
// test's own so that each request's cost is under the test's control.
#include "server/runtime/pool/conn_pool.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <asio/executor_work_guard.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/schema_db.h"
#include "server/runtime/pool/dm_command_worker.h"
#include "server/runtime/pool/main_loop.h"
#include "server/runtime/pool/pool_balance.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Gates that hold a "slow" command until the test opens them.
class Gates {
public:
    std::shared_future<void> Get(const std::string& name) {
        std::lock_guard guard(lock_);
        return Entry(name).future;
    }
    // Opening an open gate changes nothing.
    void Open(const std::string& name) {
        std::lock_guard guard(lock_);
        Gate& gate = Entry(name);
        if (gate.open) return;
        gate.open = true;
        gate.promise.set_value();
    }

private:
    struct Gate {
        std::promise<void> promise;
        std::shared_future<void> future = promise.get_future().share();
        bool open = false;
    };
    Gate& Entry(const std::string& name) {
        auto& gate = gates_[name];
        if (!gate) gate = std::make_unique<Gate>();
        return *gate;
    }
    std::mutex lock_;
    std::map<std::string, std::unique_ptr<Gate>> gates_;
};

Gates gates;

const TWorkerCommandTable& TestCommands() {
    static const TWorkerCommandTable table = [] {
        TWorkerCommandTable t;
        t.Add("echo", [](TThrDMWorker& w) {
            return RunWorkerCommand(w, "echoed", [](TThrDMWorker& worker, TWorkerResult& r, std::string&) {
                r.ReplyText = worker.ParamText();
                return true;
            });
        });
        t.Add("slow", [](TThrDMWorker& w) {
            gates.Get(w.ParamText()).wait();
            return RunWorkerCommand(w, "slowDone", [](TThrDMWorker& worker, TWorkerResult& r, std::string&) {
                r.Stream = "data of " + worker.ParamText();
                return true;
            });
        });
        t.Add("fail", [](TThrDMWorker& w) {
            return RunWorkerCommand(w, "never", [](TThrDMWorker&, TWorkerResult& r, std::string& error) {
                r.Stream = "partial";
                error = "it failed";
                return false;
            });
        });
        t.Add("throw", [](TThrDMWorker&) -> bool { throw EKxError("thrown"); });
        // A failure reported while the command still runs; the pass then
        // ends as a success would (behind the gate) or with an exception.
        const auto failFirst = [](TThrDMWorker& w) {
            RunWorkerCommand(w, "never", [](TThrDMWorker&, TWorkerResult&, std::string& error) {
                error = "reported early";
                return false;
            });
        };
        t.Add("failThenFinish", [failFirst](TThrDMWorker& w) {
            failFirst(w);
            gates.Get(w.ParamText()).wait();
            return true;
        });
        t.Add("failThenThrow", [failFirst](TThrDMWorker& w) -> bool {
            failFirst(w);
            throw EKxError("thrown after the failure");
        });
        return t;
    }();
    return table;
}

struct Delivery {
    int session;
    std::string requestId, replyName, replyText, stream;
    int kind;
    bool connectOnly;
};

class TestHost : public TPoolHost {
public:
    struct Session {
        int id = 0;
        int64_t next = -1;
        int64_t delivered = -1;
        StringList params;
    };
    // Like the daemon's sessions: what the pool delivers (under its lock, on
    // a worker's thread or the caller's) runs on the main loop's thread, in
    // the order delivered; deliveries and closed belong to that thread.
    asio::io_context* io = nullptr;
    std::vector<Delivery> deliveries;
    std::map<TPoolSession, Session*> sessions;  // under sessionsLock
    std::mutex sessionsLock;
    // Like the daemon: a session whose connection cannot log in is closed
    // behind the failures of the requests that waited for it; what is
    // delivered to it afterwards never reaches its client.
    bool closeOnLoginFailure = false;
    std::set<TPoolSession> closed;
    int afterClose = 0;

    Session& At(TPoolSession s) {
        std::lock_guard guard(sessionsLock);
        return *sessions.at(s);
    }
    StringList ConnParams(TPoolSession s) override { return At(s).params; }
    int64_t NextRequestNumber(TPoolSession s) override { return ++At(s).next; }
    int64_t LastDeliveredNumber(TPoolSession s) override { return At(s).delivered; }
    void AdvanceDelivered(TPoolSession s) override { ++At(s).delivered; }
    uint32_t LastReceiveTick(TPoolSession) override { return 1; }
    void DeliverResult(TConnRequest& r, int kind) override {
        Delivery d{At(r.Session).id, r.RequestId, r.ReplyName, r.ReplyText, r.ResultStream, kind, r.ConnectOnly};
        Mail([this, session = r.Session, d = std::move(d)] {
            if (closed.count(session) != 0) {
                ++afterClose;
                return;
            }
            deliveries.push_back(d);
            if (delivered) delivered(session, deliveries.back());
        });
    }
    void KeyFailed(TPoolSession s) override {
        if (closeOnLoginFailure) Mail([this, s] { closed.insert(s); });
    }
    // Called after each delivery, on the main loop's thread.
    std::function<void(TPoolSession, const Delivery&)> delivered;
    std::shared_ptr<TThrBaseDMWorker> CreateWorker(StringList params, TPostToOwner post) override {
        return std::make_shared<TThrDMWorker>(std::move(post), std::move(params), TestCommands());
    }

private:
    void Mail(std::function<void()> call) {
        std::lock_guard guard(mailLock_);
        mail_.push_back(std::move(call));
        if (mailPosted_) return;
        mailPosted_ = true;
        asio::post(*io, [this] {
            std::deque<std::function<void()>> mail;
            {
                std::lock_guard guard(mailLock_);
                mail.swap(mail_);
                mailPosted_ = false;
            }
            for (const auto& call : mail) call();
        });
    }
    std::mutex mailLock_;
    std::deque<std::function<void()>> mail_;
    bool mailPosted_ = false;
};

class ConnPool : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new test::TempDir();
        database = test::CreateSchemaDatabase(dir->path());
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    TestHost::Session& NewSession(int id, const std::string& db = database) {
        auto s = std::make_unique<TestHost::Session>();
        s->id = id;
        s->params = {"ClientUFD=0", "GUI=1", "Alias=test", "Database=" + db, "UserName=SYSDBA",
                     "Password=masterkey", "Role=", "CharSet=WIN1250", "CommonDatabase=0"};
        {
            std::lock_guard guard(host.sessionsLock);
            host.sessions[s.get()] = s.get();
        }
        owned.push_back(std::move(s));
        return *owned.back();
    }

    // Runs the main loop until pred holds (or fails after a deadline).
    void RunUntil(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            io.restart();
            io.run_one_for(std::chrono::milliseconds(20));
        }
    }

    // Waits for the workers (their logins) while the main loop stands still,
    // so that the next pass finds all they did meanwhile at once.
    void WaitOffTheLoop(const std::function<bool()>& pred) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!pred()) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "timed out";
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::vector<Delivery> Of(int session) const {
        std::vector<Delivery> out;
        for (const Delivery& d : host.deliveries)
            if (d.session == session) out.push_back(d);
        return out;
    }

    static test::TempDir* dir;
    static std::string database;
    ConnPool() { host.io = &io; }

    asio::io_context io;
    TestHost host;
    std::vector<std::unique_ptr<TestHost::Session>> owned;
    int64_t clock = 0;
    TConnPool::TLimits limits = [] {
        TConnPool::TLimits l;
        l.TimerPeriodMs = 0;
        return l;
    }();
};

test::TempDir* ConnPool::dir = nullptr;
std::string ConnPool::database;

TEST_F(ConnPool, ResultsComeBackInRequestOrderWhateverOrderTheyFinishIn) {
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1);
    pool.AddRequest(&s, "slow", "1", nullptr, "order-a");
    pool.AddRequest(&s, "echo", "2", nullptr, "two");
    pool.AddRequest(&s, "slow", "3", nullptr, "order-b");
    pool.AddRequest(&s, "echo", "4", nullptr, "four");
    // the quick ones finish, but wait behind the first
    RunUntil([&] { return pool.Counts(&s).Result == 2; });
    EXPECT_TRUE(host.deliveries.empty());
    gates.Open("order-b");
    RunUntil([&] { return pool.Counts(&s).Result == 3; });
    EXPECT_TRUE(host.deliveries.empty());
    gates.Open("order-a");
    RunUntil([&] { return host.deliveries.size() == 4; });
    const std::vector<std::string> ids = {"1", "2", "3", "4"};
    for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(host.deliveries[i].requestId, ids[i]);
    EXPECT_EQ(host.deliveries[0].replyName, "slowDone");
    EXPECT_EQ(host.deliveries[0].stream, "data of order-a");
    EXPECT_EQ(host.deliveries[1].replyText, "two");
}

TEST_F(ConnPool, FailuresAndUnknownCommandsAnswerWithoutHoldingLaterReplies) {
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1);
    pool.AddRequest(&s, "nope", "1", nullptr, "");
    pool.AddRequest(&s, "fail", "2", nullptr, "");
    pool.AddRequest(&s, "throw", "3", nullptr, "");
    pool.AddRequest(&s, "echo", "4", nullptr, "after");
    RunUntil([&] { return host.deliveries.size() == 4; });
    const auto& d = host.deliveries;
    EXPECT_EQ(d[0].replyName, "commandFail");
    EXPECT_EQ(d[0].replyText, "UnknownCommand: \"nope\"");
    EXPECT_EQ(d[0].kind, kPoolResult);
    EXPECT_EQ(d[1].replyName, "commandFail");
    EXPECT_EQ(d[1].replyText, "it failed");
    EXPECT_EQ(d[1].stream, "");
    EXPECT_EQ(d[1].kind, kPoolFailure);
    EXPECT_EQ(d[2].replyName, "commandException");
    EXPECT_EQ(d[2].replyText, "EKxError: thrown");
    EXPECT_EQ(d[3].replyText, "after");
}

// The reports of one pass reach the pool apart: the failure while the command
// runs, the end of the pass later. The connection serves the next request
// however the pass ends.
TEST_F(ConnPool, AConnectionWhoseCommandReportedItsFailureEarlyServesTheNextRequest) {
    limits.MaxConnections = 1;  // one connection, so the next request needs this one
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1);
    // the pass ends once its failure has been answered
    host.delivered = [](TPoolSession, const Delivery& d) {
        if (d.requestId == "1") gates.Open("early");
    };
    pool.AddRequest(&s, "failThenFinish", "1", nullptr, "early");
    pool.AddRequest(&s, "echo", "2", nullptr, "next");
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return host.deliveries.size() == 2; }));
    EXPECT_EQ(host.deliveries[0].replyName, "commandFail");
    EXPECT_EQ(host.deliveries[0].replyText, "reported early");
    EXPECT_EQ(host.deliveries[1].replyName, "echoed");
    EXPECT_EQ(host.deliveries[1].replyText, "next");
    EXPECT_EQ(pool.Counts(&s).Items, 1);
}

TEST_F(ConnPool, AConnectionThatCannotOpenFailsTheSessionsRequests) {
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1, (dir->path() / "missing.fdb").string());
    pool.AddRequest(&s, "echo", "1", nullptr, "x");
    pool.AddRequest(&s, "echo", "2", nullptr, "y");
    RunUntil([&] { return host.deliveries.size() == 3; });
    // The waiting requests first, with the reason; then the login failure.
    EXPECT_EQ(host.deliveries[0].requestId, "1");
    EXPECT_EQ(host.deliveries[0].replyName, "commandFail");
    EXPECT_NE(host.deliveries[0].replyText.find("ELoginException"), std::string::npos);
    EXPECT_EQ(host.deliveries[1].requestId, "2");
    EXPECT_TRUE(host.deliveries[2].connectOnly);
    EXPECT_EQ(host.deliveries[2].kind, kPoolFailure);
    EXPECT_NE(host.deliveries[2].replyText.find("ELoginException"), std::string::npos);
}

TEST_F(ConnPool, TheRequestsThatWaitedForAFailedConnectionAreAnsweredBeforeItsSessionCloses) {
    host.closeOnLoginFailure = true;
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& failing = NewSession(1, (dir->path() / "missing.fdb").string());
    TestHost::Session& fine = NewSession(2);
    for (const std::string id : {"1", "2", "3"}) {
        pool.AddRequest(&failing, "echo", id, nullptr, "x");
        pool.AddRequest(&fine, "echo", id, nullptr, "y");
    }
    RunUntil([&] {
        const TConnPool::TCounts left = pool.Counts(&failing);
        return host.closed.count(&failing) != 0 && left.Request + left.Result + left.Connect == 0 && Of(2).size() == 3;
    });
    const std::vector<Delivery> answered = Of(1);
    ASSERT_EQ(answered.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(answered[i].requestId, std::to_string(i + 1));
        EXPECT_EQ(answered[i].replyName, "commandFail");
        EXPECT_EQ(answered[i].kind, kPoolFailure);
    }
    EXPECT_TRUE(answered[3].connectOnly);
    EXPECT_EQ(host.afterClose, 0);
}

TEST_F(ConnPool, BalancingOpensNoConnectionsBeyondThePoolsLimit) {
    limits.MaxConnections = 3;
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1);
    pool.AddRequest(&s, "echo", "0", nullptr, "first");
    RunUntil([&] { return host.deliveries.size() == 1; });
    // Eight waiting requests ask for nine connections; the session has one.
    for (int i = 1; i <= 8; ++i) pool.AddRequest(&s, "slow", std::to_string(i), nullptr, "limit");
    RunUntil([&] {
        const TConnPool::TCounts c = pool.Counts(&s);
        return c.Running > 0 && c.Connect == 0 && c.Preparing == 0 && c.Items == c.Idle + c.Running;
    });
    EXPECT_EQ(pool.Counts(&s).Items, 3);
    gates.Open("limit");
    RunUntil([&] { return host.deliveries.size() == 9; });
    for (size_t i = 0; i < host.deliveries.size(); ++i) EXPECT_EQ(host.deliveries[i].requestId, std::to_string(i));
}

TEST_F(ConnPool, RequestsBeforeTheFirstConnectionAskForNoMoreConnectionsThanThePoolsLimit) {
    limits.MaxConnections = 3;
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& flooding = NewSession(1);
    for (int i = 1; i <= 8; ++i) pool.AddRequest(&flooding, "echo", std::to_string(i), nullptr, "x");
    TestHost::Session& later = NewSession(2);
    pool.AddRequest(&later, "echo", "1", nullptr, "y");
    RunUntil([&] { return host.deliveries.size() == 9; });
    EXPECT_EQ(pool.Counts(&flooding).Items, 3);
    EXPECT_EQ(pool.Counts(&later).Items, 1);  // its first connection is never held back
}

TEST_F(ConnPool, CancellingASessionInTheMiddleOfASlowRequestLeavesNothingBehind) {
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& gone = NewSession(1);
    TestHost::Session& stays = NewSession(2);
    pool.AddRequest(&gone, "slow", "1", nullptr, "cancel-a");
    pool.AddRequest(&gone, "echo", "2", nullptr, "queued");
    RunUntil([&] { return pool.Counts(&gone).Running == 1; });
    std::string progress;
    EXPECT_TRUE(pool.CancelClient(&gone, progress));
    EXPECT_EQ(progress, "7");
    const TConnPool::TCounts left = pool.Counts(&gone);
    EXPECT_EQ(left.Items + left.Connect + left.Request + left.Running + left.Result, 0);
    pool.AddRequest(&stays, "echo", "9", nullptr, "still served");
    RunUntil([&] { return Of(2).size() == 1; });
    gates.Open("cancel-a");
    pool.AddRequest(&stays, "echo", "10", nullptr, "again");
    RunUntil([&] { return Of(2).size() == 2; });
    EXPECT_TRUE(Of(1).empty());
}

TEST_F(ConnPool, ARefusedRequestIsAnsweredInItsTurn) {
    limits.MaxQueued = 1;
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1);
    EXPECT_TRUE(pool.AddRequest(&s, "echo", "1", nullptr, "a"));
    EXPECT_FALSE(pool.AddRequest(&s, "echo", "2", nullptr, "b"));
    RunUntil([&] { return host.deliveries.size() == 2; });
    EXPECT_EQ(host.deliveries[0].replyText, "a");
    EXPECT_EQ(host.deliveries[1].replyName, "commandFail");
    pool.AddRequest(&s, "echo", "3", nullptr, "c");
    RunUntil([&] { return host.deliveries.size() == 3; });
    EXPECT_EQ(host.deliveries[2].replyText, "c");
}

TEST_F(ConnPool, IdleConnectionsAreTrimmedAfterTheQuietPeriodButNeverABusyOne) {
    TConnPool pool(io, host, limits, [this] { return clock; });
    TestHost::Session& s = NewSession(1);
    for (int i = 0; i < 5; ++i) pool.AddRequest(&s, "echo", std::to_string(i), nullptr, "x");
    RunUntil([&] { return host.deliveries.size() == 5; });
    // The rest of the requested connections open. "Not preparing" is not
    // enough: a connection just created, or one whose thread is still
    // leaving its login, is neither preparing nor idle.
    RunUntil([&] {
        const auto c = pool.Counts(&s);
        return c.Connect == 0 && c.Idle == c.Items;
    });
    const int before = pool.Counts(&s).Items;
    ASSERT_GT(before, 2);
    clock += 599999;
    pool.TimerPass();
    EXPECT_EQ(pool.Counts(&s).Items, before);
    clock += 1;
    pool.TimerPass();
    EXPECT_EQ(pool.Counts(&s).Items, before - PoolIdleRemovals(before));
}

// A session that logs in while other sessions keep ten or more requests
// running gets its first connection: queued requests wait until the running
// ones drain below the limit for new connections. Here eleven busy sessions
// each keep one request running and send the next as soon as it is
// answered, so that the count never falls below ten by itself.
TEST_F(ConnPool, ASessionLoggingInUnderLoadGetsItsConnection) {
    constexpr int kBusy = 11;
    limits.MaxConnections = kBusy + 1;  // balancing adds none, as with many sessions
    TConnPool pool(io, host, limits, [this] { return clock; });
    std::map<int, int> answered;
    const auto gate = [](int session, int round) {
        return "busy-" + std::to_string(session) + "-" + std::to_string(round);
    };
    host.delivered = [&](TPoolSession session, const Delivery& d) {
        if (d.connectOnly || d.session > kBusy) return;
        const int round = ++answered[d.session];
        pool.AddRequest(session, "slow", std::to_string(round), nullptr, gate(d.session, round));
    };
    // However the test ends, no worker stays behind a gate: the pool waits for its workers.
    struct TOpenAll {
        std::function<void()> open;
        ~TOpenAll() { open(); }
    } openAll{[&] {
        for (int i = 1; i <= kBusy; ++i)
            for (int round = 0; round <= 3; ++round) gates.Open(gate(i, round));
    }};
    for (int i = 1; i <= kBusy; ++i) pool.AddRequest(&NewSession(i), "slow", "0", nullptr, gate(i, 0));
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return pool.Counts().Running == kBusy; }));
    TestHost::Session& late = NewSession(kBusy + 1);
    pool.AddConnectRequests(&late, 1);  // as after its login
    pool.AddRequest(&late, "echo", "1", nullptr, "late");
    for (int round = 0; round < 3; ++round) {
        for (int i = 1; i <= kBusy; ++i) {
            gates.Open(gate(i, round));
            ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return answered[i] == round + 1; }));
        }
    }
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return Of(kBusy + 1).size() == 1; }));
    EXPECT_EQ(Of(kBusy + 1)[0].replyText, "late");
}

// Ten connections that finish opening between two passes of a loaded main
// loop, while an eleventh is still to be opened: they dispatch no more
// than the limit for dispatching while connections open, so the eleventh can
// still be started (it needs fewer running than the limit for new ones) and
// every session's request runs. Dispatching all ten at once put the running
// count at the limit for new connections: the connection balancing then asked
// for could not be made, and while it waited nothing was dispatched either,
// so the eleventh request waited beside its open connection until running
// requests ended.
TEST_F(ConnPool, ConnectionsOpenedAllAtOnceLeaveRoomForTheOnesStillOpening) {
    constexpr int kBusy = 11;
    limits.MaxConnections = kBusy + 1;  // room for one more for balancing
    TConnPool pool(io, host, limits, [this] { return clock; });
    const auto gate = [](int session) { return "held-" + std::to_string(session); };
    struct TOpenAll {
        std::function<void()> open;
        ~TOpenAll() { open(); }
    } openAll{[&] {
        for (int i = 1; i <= kBusy; ++i) gates.Open(gate(i));
    }};
    for (int i = 1; i <= kBusy; ++i) pool.AddRequest(&NewSession(i), "slow", "0", nullptr, gate(i));
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return pool.Counts().Items == kBusy; }));
    // A connection that opens takes its session's request at once, on its
    // worker: no more than the limit for dispatching while others open.
    ASSERT_NO_FATAL_FAILURE(WaitOffTheLoop([&] {
        const TConnPool::TCounts c = pool.Counts();
        return c.Idle + c.Running == limits.MaxPreparing;
    }));
    EXPECT_LE(pool.Counts().Running, limits.MaxRunningForDispatch);
    ASSERT_NO_FATAL_FAILURE(RunUntil([&] { return pool.Counts().Running == kBusy; })) << [&] {
        const TConnPool::TCounts c = pool.Counts();
        return "items " + std::to_string(c.Items) + ", idle " + std::to_string(c.Idle) + ", preparing " +
               std::to_string(c.Preparing) + ", connect " + std::to_string(c.Connect) + ", queued " +
               std::to_string(c.Request) + ", running " + std::to_string(c.Running);
    }();
    EXPECT_EQ(pool.Counts().Request, 0);
}

// Sessions that each send their next request as soon as the last one is
// answered, through the server's own main loop: the hand-off between the
// loop and the workers (spinning, polling and sleeping on both sides) loses
// no request. Answers that never come show as a session left short when the
// deadline stops the loop.
TEST_F(ConnPool, EveryRequestOfSessionsAskingOneAtATimeIsAnswered) {
    constexpr int kSessions = 16;
    constexpr int kRequests = 500;
    const std::vector<std::string> mix = {"echo", "echo", "fail", "echo", "throw", "echo", "failThenThrow", "echo"};
    TConnPool pool(io, host, limits, [this] { return clock; });
    std::map<int, int> answered;
    std::map<int, std::string> wrong;
    int finished = 0;
    const auto send = [&](TPoolSession session, int n) {
        pool.AddRequest(session, mix[static_cast<size_t>(n) % mix.size()], std::to_string(n), nullptr,
                        std::to_string(n));
    };
    // Each reply is its own request's: an echo of its number, a failure of
    // the kind its command gives.
    const auto expected = [&](int n) -> std::string {
        const std::string& command = mix[static_cast<size_t>(n) % mix.size()];
        if (command == "echo") return "echoed " + std::to_string(n);
        if (command == "throw") return "commandException";
        return "commandFail";
    };
    host.delivered = [&](TPoolSession session, const Delivery& d) {
        if (d.connectOnly) return;
        const int n = answered[d.session]++;
        const std::string got = d.replyName == "echoed" ? "echoed " + d.replyText : d.replyName;
        if ((d.requestId != std::to_string(n) || got != expected(n)) && wrong[d.session].empty())
            wrong[d.session] = "request " + std::to_string(n) + " answered as " + d.requestId + " " + got;
        if (n + 1 < kRequests) send(session, n + 1);
        else if (++finished == kSessions) io.stop();
    };
    for (int i = 1; i <= kSessions; ++i) send(&NewSession(i), 0);
    auto work = asio::make_work_guard(io);
    asio::steady_timer deadline(io, std::chrono::seconds(120));
    deadline.async_wait([&](const std::error_code& error) {
        if (!error) io.stop();
    });
    RunMainLoop(io);
    for (int i = 1; i <= kSessions; ++i) {
        EXPECT_EQ(answered[i], kRequests) << "session " << i << ": " << pool.Counts(owned[i - 1].get()).Running
                                          << " running, " << pool.Counts(owned[i - 1].get()).Request << " queued";
        EXPECT_EQ(wrong[i], "") << "session " << i;
    }
}

}  // namespace
}  // namespace kx
