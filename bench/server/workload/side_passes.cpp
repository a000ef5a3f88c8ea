/*
 * Times one command in two ways: through logged-in line-protocol clients, and directly on a pool
 * of database connections, one per thread. Both ways hand a pass function to Passes, which sets up
 * the page cache, sizes the passes and discards short ones, and Summary turns the collected rates
 * and latencies into figures. Request numbers live in o.Sent, under one key for the server and
 * another for the floor, and carry over from call to call. They are rounded up to even between
 * batches, because a request's parity has to match its user's group.
 */
#include "side_passes.h"

#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "server/runtime/closed_loop_clients.h"
#include "server/runtime/reply_check.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"

namespace kx::bench::workload {

namespace {

using namespace std::chrono;
using test::TLineClient;

[[noreturn]] void Failed(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::exit(1);
}

// Sorts the caller's latencies in place, so it must come after the last pass has been counted.
// With 200 latencies P50 is element 100 and P99 element 198. Without latencies both stay 0 and
// only the rate is set.
TSideFigures Summary(std::vector<double> rates, std::vector<double>& latencies) {
    TSideFigures f;
    f.Rate = Spread(std::move(rates));
    std::sort(latencies.begin(), latencies.end());
    if (latencies.empty()) return f;
    f.P50 = latencies[latencies.size() / 2];
    f.P99 = latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)];
    return f;
}

// A request's parity names its user's group.
size_t NextEven(size_t n) { return n + n % 2; }

// A quarter of the cores this process may run on, but no more than one thread per 25 clients: 16
// cores and 50 clients give min(4, 2) = 2. If the affinity can't be read it counts one core, and
// the lower bound lifts the resulting 0 to 1.
int LoadThreads(int clients) {
    cpu_set_t set;
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    return std::clamp(std::min(cores / 4, clients / 25), 1, clients);
}

// Runs one untimed round of a request per client, then passes timed
// passes of at least a second each; pass(perClient, latencies) returns its
// seconds. A pass that ended sooner (its size judged from a pass before
// it that ran on colder caches) does not count: it is run again, longer.
template <class Pass>
TSideFigures Passes(int passes, bool cold, const std::string& path, Pass&& pass) {
    std::vector<double> latencies, rates;
    if (cold)
        DropFromPageCache(path);
    else
        KeepInPageCache(path);
    // The untimed round serves only to size the first pass, so its latencies are thrown away.
    int perClient = PassRequestsPerClient(1, pass(1, latencies));
    latencies.clear();
    while (static_cast<int>(rates.size()) < passes) {
        // Dropped again before each cold pass, since the pass before it has read pages back in.
        if (cold) DropFromPageCache(path);
        const size_t before = latencies.size();
        const double seconds = pass(perClient, latencies);
        if (!PassLongEnough(seconds)) {
            // A short pass gives back the latencies it appended, so they enter neither the
            // percentiles nor a rate. No rate is pushed either, so the loop goes round once more.
            latencies.resize(before);
            perClient = PassRequestsPerClient(perClient, seconds);
            continue;
        }
        // The pass must append one latency per request, as the number of new ones is taken for the
        // request count.
        rates.push_back(static_cast<double>(latencies.size() - before) / seconds);
    }
    return Summary(std::move(rates), latencies);
}

// Pool sizes tried: 1 and even ones (see DrawRecords), up to the largest count.
std::vector<int> PoolSizes(const std::vector<int>& counts) {
    // The set sorts the sizes and merges doubles: counts of 10 and 50 give 1, 2, 4, 8, 10, 16, 32
    // and 50. The counts must not be empty, as the largest is read without a check.
    std::set<int> sizes(counts.begin(), counts.end());
    const int most = *std::max_element(counts.begin(), counts.end());
    for (int p : {1, 2, 4, 8, 16, 32})
        if (p <= most) sizes.insert(p);
    return {sizes.begin(), sizes.end()};
}

}  // namespace

std::string ReadReply(TLineClient& c, std::string& payload) {
    const std::string line = c.ReadLine(milliseconds(120000)).value_or("<nothing>");
    static const std::regex frame("^\\S+ (stream|mfStream) (\\d+)");
    std::smatch m;
    payload.clear();
    // In "7 stream 12 objectChildren" the second group is 12. Those bytes have to be taken off the
    // connection, or the next ReadLine would start inside the payload.
    if (std::regex_search(line, m, frame)) payload = c.ReadBytes(std::stoul(m[2])).value_or("");
    return line;
}

std::vector<std::unique_ptr<TLineClient>> LoggedInClerks(TOffice& o, const TClerkCommand& command, int clients) {
    std::vector<std::unique_ptr<TLineClient>> conns;
    size_t& sent = o.Sent[command.Name];
    for (int i = 0; i < clients; ++i) {
        auto c = std::make_unique<TLineClient>();
        const std::string& user = o.Db.Users[static_cast<size_t>(i) % o.Db.Users.size()];
        if (!c->Connect(o.Server.Port()) || !c->ReadLine()) Failed("no connection to the server");
        const std::string login = test::Ask(*c, "login database=" + Alias(user) + ",username=" + user +
                                                   ",password=" + test::kListedPassword + ",GUI=1");
        if (login.rfind("logged", 0) != 0) Failed(user + ": " + login);
        // sent is even here, so sent + i has the parity of i, and with it that of the user's place
        // in Users.
        c->Send("0 " + command.Texts[(sent + static_cast<size_t>(i)) % command.Texts.size()]);
        std::string payload;
        const std::string reply = ReadReply(*c, payload);
        const std::string error = ReplyError(reply, payload, command.Rows);
        // The added space lets an expected text that ends in a space match at the end of the line
        // too.
        if ((reply + " ").find(command.Reply) == std::string::npos || !error.empty())
            Failed(command.Name + ": " + (error.empty() ? reply : error));
        conns.push_back(std::move(c));
    }
    sent = NextEven(sent + static_cast<size_t>(clients));
    return conns;
}

TSideFigures ServerFigures(TOffice& o, const TClerkCommand& command, int clients, bool cold) {
    auto conns = LoggedInClerks(o, command, clients);
    size_t& sent = o.Sent[command.Name];
    const int threads = LoadThreads(clients);
    std::vector<std::unique_ptr<TClosedLoopClients>> loads;
    for (int t = 0; t < threads; ++t) {
        std::vector<int> fds;
        // Contiguous shares: 10 clients on 3 threads give 0-2, 3-5 and 6-9. The loads get bare
        // descriptors, so conns has to outlive them.
        const size_t from = conns.size() * t / threads, to = conns.size() * (t + 1) / threads;
        for (size_t i = from; i < to; ++i) fds.push_back(conns[i]->Fd());
        loads.push_back(std::make_unique<TClosedLoopClients>(fds, command.Texts, sent + from, conns.size(),
                                                             command.Rows ? TReplyForm::Rows : TReplyForm::Lines));
    }
    const TSideFigures figures =
        Passes(kPasses, cold, o.Db.Path, [&](int perClient, std::vector<double>& latencies) {
            // Runs for the untimed round and for discarded passes as well, since their requests
            // use up numbers too.
            sent += static_cast<size_t>(perClient) * conns.size();
            return RunClosedLoopPass(loads, perClient, latencies);
        });
    sent = NextEven(sent);
    return figures;
}

std::map<int, TSideFigures> FloorFigures(TOffice& o, const TClerkCommand& command, const std::vector<int>& counts,
                                         bool cold, std::vector<std::string>& statements) {
    const std::vector<int> sizes = PoolSizes(counts);
    std::vector<std::unique_ptr<TFloorConn>> conns;
    // The requests made so far; the next pass goes on from there.
    size_t& next = o.Sent["floor " + command.Name];
    // Exactly the pool's attachments: an idle one in the same process holds
    // pages that each write would make it give up.
    const auto resize = [&](int pool) {
        // Shrinking destroys the last connections; growing adds new ones with the users in turns.
        conns.resize(std::min(conns.size(), static_cast<size_t>(pool)));
        for (int t = static_cast<int>(conns.size()); t < pool; ++t) {
            conns.push_back(
                std::make_unique<TFloorConn>(o.Db.Path, o.Db.Users[static_cast<size_t>(t) % o.Db.Users.size()]));
            command.Floor(*conns.back(), next + static_cast<size_t>(t));  // prepares its statements
        }
        // Moves on by the whole pool even when no connection was added, which merely skips some
        // numbers.
        next = NextEven(next + static_cast<size_t>(pool));
    };
    resize(1);
    statements = conns.front()->Texts();
    const auto pass = [&](int pool, int perThread, std::vector<double>& latencies) {
        resize(pool);
        // With a pool of 4, thread 1 takes next + 1, next + 5, next + 9: threads don't share
        // numbers, and an even pool keeps a thread on its user's parity. The resize stays outside,
        // so connecting isn't timed.
        const double seconds = RunThreadPass(
            pool, perThread,
            [&](int t, int n) { command.Floor(*conns[t], next + static_cast<size_t>(n) * pool + t); }, latencies);
        next = NextEven(next + static_cast<size_t>(pool) * perThread);
        return seconds;
    };
    std::map<int, TSpread> tried;
    for (int pool : sizes)
        tried[pool] = Passes(1, cold, o.Db.Path, [&](int perThread, std::vector<double>& latencies) {
                          return pass(pool, perThread, latencies);
                      }).Rate;
    std::printf("floor pools of %s%s, one pass each:", command.Name.c_str(), cold ? " (cold)" : "");
    for (const auto& [size, rate] : tried) std::printf(" %d: %.0f/s", size, rate.Median);
    std::printf("\n");
    std::map<int, TSideFigures> best;
    std::map<int, TSideFigures> measured;  // by pool size
    for (int clients : counts) {
        int pool = 1;
        // Size 1 was tried whatever the counts, so the search has a start. Only a strictly better
        // rate replaces it: 900, 1700 and 1700/s at sizes 1, 2 and 4 pick 2.
        for (const auto& [size, rate] : tried)
            if (size <= clients && rate.Median > tried[pool].Median) pool = size;
        // Client counts that pick the same pool share one measurement.
        if (!measured.count(pool)) {
            measured[pool] = Passes(kPasses, cold, o.Db.Path, [&](int perThread, std::vector<double>& latencies) {
                return pass(pool, perThread, latencies);
            });
            measured[pool].Pool = pool;
        }
        best[clients] = measured[pool];
    }
    return best;
}

}  // namespace kx::bench::workload
