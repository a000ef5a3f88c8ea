// Reads that the pool runs in its read-only transaction, through the real
// KxSrv4 on both generations: they answer what is committed, as before.
// While a session holds an uncommitted change in its own transaction, the
// pooled reads of that session and of another one see the committed value
// (neither waiting for nor refused by the locked row); after a rollback the
// value stays, after a commit every session reads the new one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/protocol_exchange.h"
#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace {

// One read and the change that a transaction makes to what it reads.
struct TProbe {
    std::string ask;      // command and parameters, without the request id
    bool stream = false;  // the answer is a stream frame
    std::string change;   // an update of one row
    std::string before, after;  // found in the answer before and after the change
};

class ReadOnlyReads : public RecordsServer {
protected:
    std::vector<TProbe> Probes() {
        const std::string object = NewObject("Probe");
        const std::string classId = classKey.substr(classKey.find(',') + 1);
        const std::string lump = Answer(admin, {.ask = "getRecVer oid=" + object});
        return {
            {.ask = "getClassPath \"key=" + classKey + "\"",
             .change = "update CLASSES set NAME = 'Human' where " +
                       (v4 ? "SOL_ID = 1 and CLASS_ID = " + classId : "RPL_GUID_DB = 1 and RPL_GUID_ID = " + classId),
             .before = "classPath Person",
             .after = "classPath Human"},
            {.ask = "getProperties \"key=" + (v4 ? std::string("0,-1") : "1," + propertyID) + "\"",
             .stream = true,
             .change = "update PROPERTIES set NAME = 'Mobile' where " +
                       (v4 ? std::string("PROPERTY_ID = -1") : "RPL_GUID_DB = 1 and RPL_GUID_ID = " + propertyID),
             .before = "Phone",
             .after = "Mobile"},
            {.ask = "getRecVer oid=" + object,
             .change = "update OBJECTS set LAST_UPDATE = '2001-02-03 04:05:06' where " + Where(object),
             .before = lump,
             .after = "lump=36925.17"},
        };
    }

    // The reply line after its request id, or the payload of its stream.
    std::string Answer(TLineClient& client, const TProbe& probe) {
        const std::string id = std::to_string(++requests);
        const std::string header = Ask(client, id + " " + probe.ask);
        if (header.rfind(id + " ", 0) != 0) return "<" + header + ">";
        if (probe.stream) return FramePayload(client, header);
        return header.substr(id.size() + 1);
    }

    // Every probe reads the value named, from either session.
    void ExpectEverywhere(const std::vector<TProbe>& probes, std::string TProbe::*value, const char* when) {
        for (const TProbe& probe : probes)
            for (TLineClient* client : {&admin, &clerk}) {
                const std::string answer = Answer(*client, probe);
                EXPECT_NE(answer.find(probe.*value), std::string::npos)
                    << when << ", " << (client == &admin ? "the transaction's session" : "another session") << ": "
                    << probe.ask << " -> " << answer.substr(0, 300);
            }
    }

    void ChangeInTransaction(const std::vector<TProbe>& probes) {
        ASSERT_EQ(Ask(admin, "900 startTransaction"), "900 transactionStarted");
        for (const TProbe& probe : probes) ASSERT_EQ(Ask(admin, "900 sqlExec " + probe.change), "900 rowsAffected 1");
    }

    int requests = 0;
};

TEST_P(ReadOnlyReads, SeeWhatIsCommittedInsideAndOutsideATransaction) {
    const std::vector<TProbe> probes = Probes();
    ExpectEverywhere(probes, &TProbe::before, "outside a transaction");

    ChangeInTransaction(probes);
    ExpectEverywhere(probes, &TProbe::before, "while the change is not committed");
    ASSERT_EQ(Ask(admin, "900 rollbackTransaction"), "900 transactionRolledback");
    ExpectEverywhere(probes, &TProbe::before, "after a rollback");

    ChangeInTransaction(probes);
    ExpectEverywhere(probes, &TProbe::before, "before the commit");
    ASSERT_EQ(Ask(admin, "900 commitTransaction"), "900 transactionCommited");
    ExpectEverywhere(probes, &TProbe::after, "after the commit");
}

// Each pooled read used to start and commit a transaction of its own; now
// the connection's kept read transaction serves them all.
TEST_P(ReadOnlyReads, StartNoTransactionOfTheirOwn) {
    const std::vector<TProbe> probes = Probes();
    ExpectEverywhere(probes, &TProbe::before, "warming the pool");
    const auto next = [&] { return std::stoll(Value("select MON$NEXT_TRANSACTION from MON$DATABASE")); };
    constexpr int kRounds = 10;
    const long long first = next();
    for (int round = 0; round < kRounds; ++round) ExpectEverywhere(probes, &TProbe::before, "reading");
    const long long started = next() - first;
    // Reads made 2 * 3 * kRounds requests, each of which started one before.
    // The count is the database's: the direct query above and the server's
    // own work start a few (6 here), and a background login of the server
    // that falls into the rounds (its scheduler's, its text extraction's)
    // some more (13 seen once in CI).
    EXPECT_LT(started, 3 * kRounds) << started << " transactions for " << 6 * kRounds << " reads";
}

INSTANTIATE_TEST_SUITE_P(Generations, ReadOnlyReads, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
