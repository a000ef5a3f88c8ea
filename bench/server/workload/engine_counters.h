#pragma once
// The engine's own counters (MON$IO_STATS, MON$RECORD_STATS) of a command's
// requests, on the floor and on the server: where the two differ in the
// work the engine does per request, rather than in how fast it runs.
#include <cstdint>
#include <string>

#include "office.h"

namespace kx::bench::workload {

struct TEngineCounters {
    double Transactions = 0;  // started
    double Fetches = 0, Marks = 0, PageReads = 0, PageWrites = 0;
    double IndexedReads = 0, SequentialReads = 0;
    int64_t Attachments = 0;  // besides the reader's own
    // How far the oldest active and the oldest interesting transactions are
    // behind the next: what holds garbage back.
    int64_t ActiveGap = 0, InterestingGap = 0;
};

// Summed over every attachment of the database but the reader's own, in a
// transaction of its own (a monitoring snapshot holds for a transaction).
TEngineCounters ReadEngineCounters(const std::string& path);

// The counters of requests of the command, one at a time: on one floor
// connection, or on one logged-in client of the running server; per request.
TEngineCounters FloorCountersPerRequest(TOffice& office, const TClerkCommand& command, int requests);
TEngineCounters ServerCountersPerRequest(TOffice& office, const TClerkCommand& command, int requests);

// "fetches 123, marks 0, page reads 0.5, ..., over 3 attachments".
std::string CountersText(const TEngineCounters& c);

}  // namespace kx::bench::workload
