/*
 * Reads the engine's monitoring tables before and after a run of single requests and divides the
 * growth of each total by the number of requests. The floor run executes a command's statements on
 * one connection, the server run sends its texts through one logged-in client, and both go through
 * the same reading and division, so their figures compare. Both take their request numbers from
 * the office's Sent map and move them on, so a later run of the same side continues behind them.
 */
#include "engine_counters.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "fbclient/fb_statement.h"
#include "server/runtime/reply_check.h"
#include "side_passes.h"
#include "support/line_client.h"

namespace kx::bench::workload {

namespace {

// An attachment's I/O and record counts hang on its one MON$STAT_ID, so the joins give one row per
// attachment and count(*) counts attachments.
const char* const kCountersSql =
    "select count(*), sum(i.MON$PAGE_FETCHES), sum(i.MON$PAGE_MARKS), sum(i.MON$PAGE_READS), "
    "sum(i.MON$PAGE_WRITES), sum(r.MON$RECORD_IDX_READS), sum(r.MON$RECORD_SEQ_READS) "
    "from MON$ATTACHMENTS a join MON$IO_STATS i on i.MON$STAT_ID=a.MON$STAT_ID "
    "join MON$RECORD_STATS r on r.MON$STAT_ID=a.MON$STAT_ID where a.MON$ATTACHMENT_ID<>CURRENT_CONNECTION";

// Requests must be above zero; PrintCounters returns early otherwise. Totals are differenced:
// 1,000 fetches before and 1,600 after 20 requests give 30 each.
TEngineCounters PerRequest(const TEngineCounters& before, const TEngineCounters& after, int requests) {
    const double n = requests;
    TEngineCounters c;
    c.Fetches = (after.Fetches - before.Fetches) / n;
    c.Marks = (after.Marks - before.Marks) / n;
    c.PageReads = (after.PageReads - before.PageReads) / n;
    c.PageWrites = (after.PageWrites - before.PageWrites) / n;
    c.IndexedReads = (after.IndexedReads - before.IndexedReads) / n;
    c.SequentialReads = (after.SequentialReads - before.SequentialReads) / n;
    // A level, not a running total, so the later reading is taken as it stands, as are the two
    // gaps below.
    c.Attachments = after.Attachments;
    // With 500 before and 521 after 20 requests, (521 - 500 - 1) / 20 gives 1 per request.
    c.Transactions = (after.Transactions - before.Transactions - 1) / n;  // the reader's own
    c.ActiveGap = after.ActiveGap;
    c.InterestingGap = after.InterestingGap;
    return c;
}

}  // namespace

TEngineCounters ReadEngineCounters(const std::string& path) {
    TFbDirect monitor(path, "WIN1250");
    monitor.Start();
    TFbStatement s(monitor.Db(), monitor.Tr(), kCountersSql);
    TEngineCounters c;
    s.Run({}, [&](const auto&, const auto&) {
        c.Attachments = s.IntColumn(0);
        // In the order of the select list, one column on, since column 0 is the count.
        double* columns[] = {&c.Fetches, &c.Marks, &c.PageReads, &c.PageWrites, &c.IndexedReads, &c.SequentialReads};
        for (int i = 0; i < 6; ++i) *columns[i] = static_cast<double>(s.IntColumn(i + 1));
    });
    // Run in the same transaction, so the gaps belong to the same snapshot as the sums.
    TFbStatement gap(monitor.Db(), monitor.Tr(),
                     "select MON$NEXT_TRANSACTION - MON$OLDEST_ACTIVE, MON$NEXT_TRANSACTION - MON$OLDEST_TRANSACTION, "
                     "MON$NEXT_TRANSACTION "
                     "from MON$DATABASE");
    gap.Run({}, [&](const auto&, const auto&) {
        c.ActiveGap = gap.IntColumn(0);
        c.InterestingGap = gap.IntColumn(1);
        c.Transactions = static_cast<double>(gap.IntColumn(2));
    });
    monitor.Commit();
    return c;
}

TEngineCounters FloorCountersPerRequest(TOffice& o, const TClerkCommand& command, int requests) {
    TFloorConn conn(o.Db.Path, o.Db.Users[0]);
    size_t& next = o.Sent["floor " + command.Name];
    // Run ahead of the first reading, so that the cost of preparing stays out of the figures.
    command.Floor(conn, next);  // prepares its statements
    next += 2;
    const TEngineCounters before = ReadEngineCounters(o.Db.Path);
    // Even requests only: the user's group reads the records they name.
    for (int n = 1; n <= requests; ++n, next += 2) command.Floor(conn, next);
    // The connection is still open here; its counts would leave the sums with it.
    return PerRequest(before, ReadEngineCounters(o.Db.Path), requests);
}

TEngineCounters ServerCountersPerRequest(TOffice& o, const TClerkCommand& command, int requests) {
    auto clients = LoggedInClerks(o, command, 1);
    test::TLineClient& c = *clients.front();
    size_t& sent = o.Sent[command.Name];
    const TEngineCounters before = ReadEngineCounters(o.Db.Path);
    // The id n restarts at 1 while sent runs on, in steps of two to keep its parity; each reply is
    // read before the next request goes out.
    for (int n = 1; n <= requests; ++n, sent += 2) {
        c.Send(std::to_string(n) + " " + command.Texts[sent % command.Texts.size()]);
        std::string payload;
        const std::string reply = ReadReply(c, payload);
        if (const std::string error = ReplyError(reply, payload, command.Rows); !error.empty()) {
            std::fprintf(stderr, "%s: %s\n", command.Name.c_str(), error.c_str());
            std::exit(1);
        }
    }
    return PerRequest(before, ReadEngineCounters(o.Db.Path), requests);
}

std::string CountersText(const TEngineCounters& c) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "transactions %.2f, fetches %.1f, marks %.1f, page reads %.2f, page writes %.2f, record reads %.1f (%.1f indexed, %.1f "
                  "sequential); %lld attachments; the oldest active transaction %lld and the oldest interesting %lld "
                  "before the next",
                  c.Transactions, c.Fetches, c.Marks, c.PageReads, c.PageWrites, c.IndexedReads + c.SequentialReads, c.IndexedReads,
                  c.SequentialReads, static_cast<long long>(c.Attachments), static_cast<long long>(c.ActiveGap),
                  static_cast<long long>(c.InterestingGap));
    return text;
}

}  // namespace kx::bench::workload
