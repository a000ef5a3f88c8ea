// The workload benchmark's reckoning: what fails a reply, how passes are
// summed up and sized, and which records the requests name.
#include <gtest/gtest.h>

#include <set>

#include "clerk_mix.h"
#include "pass_figures.h"
#include "record_draws.h"
#include "server/runtime/reply_check.h"

namespace kx::bench::workload {
namespace {

TEST(WorkloadReplies, ErrorFormsAndMissingRowsFail) {
    struct TCase {
        const char* line;
        const char* payload;
        bool rows;
        bool fails;
    } cases[] = {
        {"7 commandFail Access denied", "", false, true},
        {"7 commandException EAccessViolation", "", false, true},
        {"7 rowsAffected 0/1, err=Access denied", "", false, true},
        {"7 stream 12 objectChildren", "<DATASET/>", true, true},
        {"7 stream 20 objectChildren", "<DATASET><R>1</R>", true, false},
        {"7 stream 30 object", "<DATASET><R id=\"1\">", true, false},
        {"7 rowsAffected 1", "", false, false},
        {"7 stream 40 object", "ID    NAME\r\n----------\r\n----------\r\n", true, true},
        {"7 stream 40 object", "ID    NAME\r\n----------\r\n1     Novak\r\n----------\r\n", true, false},
        {"", "", false, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(!ReplyError(c.line, c.payload, c.rows).empty(), c.fails) << c.line << " / " << c.payload;
}

TEST(WorkloadPasses, APassLastsASecondAtLeast) {
    // A round of one request per client that took 10 ms: a little over a
    // second is 120 of them.
    EXPECT_EQ(PassRequestsPerClient(1, 0.01), 120);
    // A pass that ended short is sized from its own rate, whatever the
    // client count: 400 each in 0.6 s, 800 a second.
    EXPECT_EQ(PassRequestsPerClient(400, 0.6), 800);
    // A pass that lasted a second keeps its size; one request each that
    // took three seconds is a pass.
    EXPECT_EQ(PassRequestsPerClient(500, 1.0), 500);
    EXPECT_EQ(PassRequestsPerClient(1, 3.0), 1);
    EXPECT_FALSE(PassLongEnough(0.99));
    EXPECT_TRUE(PassLongEnough(1.0));
}

TEST(WorkloadDraws, AllFoldersAndClassesFromASeedTheRunCanRepeat) {
    TWorkloadDb db;
    db.Records = 100000;
    const auto drawn = DrawRecords(db, 20000, 42);
    EXPECT_EQ(drawn, DrawRecords(db, 20000, 42));
    EXPECT_NE(drawn, DrawRecords(db, 20000, 43));
    std::set<int64_t> leaves;
    std::set<int> classes;
    for (size_t n = 0; n < drawn.size(); ++n) {
        const int64_t r = drawn[n];
        ASSERT_GE(r, 0);
        ASSERT_LT(r, db.Records + kSmallFolder);
        // The big folder's records come first, then the small one's, then
        // those of a thousand.
        if (r >= kBigFolder + kSmallFolder) leaves.insert((r - kBigFolder - kSmallFolder) / kOtherFolder);
        else leaves.insert(r < kBigFolder ? -2 : -1);
        classes.insert(RecordClass(r));
        if (n % 2 == 1) {
            EXPECT_NE(RecordClass(r), kDeniedClass) << n;
        }
    }
    // No record twice: two saves of one row at a time would conflict.
    EXPECT_EQ(std::set<int64_t>(drawn.begin(), drawn.end()).size(), drawn.size());
    // The big folder and every folder of a thousand; the small one's ten
    // records come now and then.
    for (int64_t leaf = -2; leaf < (db.Records - kBigFolder) / kOtherFolder; ++leaf)
        if (leaf != -1) {
            EXPECT_TRUE(leaves.count(leaf)) << leaf;
        }
    EXPECT_EQ(classes.size(), static_cast<size_t>(kClasses));
}

TEST(WorkloadSaves, EverySaveChangesTheValueItsRowHolds) {
    // Requests n and n + 20,000 name the same record; the server's load goes
    // round its texts four times before one comes again, the floor's
    // requests never repeat; and the floor's values are never the server's.
    constexpr size_t kDrawn = 20000;
    std::set<std::string> server, floor;
    for (size_t n : {size_t{0}, size_t{2}, size_t{19998}}) {
        for (size_t round = 0; round < 4; ++round) {
            server.insert(ServerSavedValue(n + round * kDrawn));
            floor.insert(FloorSavedValue(n + round * kDrawn));
        }
    }
    EXPECT_EQ(server.size(), 12u);
    EXPECT_EQ(floor.size(), 12u);
    for (const std::string& v : floor) EXPECT_FALSE(server.count(v)) << v;
    // As long as what the server writes for the same row.
    EXPECT_EQ(ServerSavedValue(123).size(), FloorSavedValue(123).size());
}

}  // namespace
}  // namespace kx::bench::workload
