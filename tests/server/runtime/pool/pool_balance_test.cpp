/*
 * Pins down the arithmetic that sizes the connection pool and the text of the keys its requests
 * are grouped under. The target, shortfall and removal functions are checked as plain integer
 * tables, with no pool or database behind them. The key checks need only distinct addresses to
 * stand in for sessions.
 */
#include "server/runtime/pool/pool_balance.h"

#include <gtest/gtest.h>

#include "server/runtime/pool/conn_pool.h"

namespace kx {
namespace {

TEST(PoolBalance, TargetsFollowTheShareOfTheQueue) {
    struct Case {
        int queued, total, target;
    } cases[] = {
        {5, 5, 6},       // 100 capped to queued + 1
        {3, 4, 4},       // 75 capped
        {1, 4, 2},       // 25 capped
        {1, 1000, 1},    // 0.1 rounds to 0, raised to 1
        {5, 1000, 1},    // 0.5 rounds half to even: 0, raised to 1
        {15, 1000, 2},   // 1.5 -> 2
        {25, 1000, 2},   // 2.5 -> 2
        {200, 1000, 20},
        {0, 10, 0},
    };
    // The share is a percentage of the total: 200 of 1000 gives 20, well under the cap of 201. The
    // raise to 1 applies only when something is queued, so 0 of 10 stays 0.
    for (const Case& c : cases) EXPECT_EQ(PoolBalanceTarget(c.queued, c.total), c.target) << c.queued << "/" << c.total;
}

// A target of 3 with 1 present asks for 3 - 1 + 1 = 3; a target already met or exceeded asks for
// none, not for one extra.
TEST(PoolBalance, ConnectRequestsAreOneMoreThanTheShortfall) {
    EXPECT_EQ(PoolConnectRequestsToAdd(3, 1), 3);
    EXPECT_EQ(PoolConnectRequestsToAdd(2, 1), 2);
    EXPECT_EQ(PoolConnectRequestsToAdd(3, 3), 0);
    EXPECT_EQ(PoolConnectRequestsToAdd(1, 4), 0);
}

// Up to two connections are kept. Above that the listed values fit half the count rounded down,
// less one, but at least 1: 5 gives 1, 10 gives 4.
TEST(PoolBalance, IdleKeysGiveUpConnections) {
    struct Case {
        int count, removals;
    } cases[] = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}, {6, 2}, {10, 4}};
    for (const Case& c : cases) EXPECT_EQ(PoolIdleRemovals(c.count), c.removals) << c.count;
}

// Connect requests are keyed from the full connection parameters, every
// other request from the login alone: both must give the same key.
TEST(PoolKey, TheLoginAloneGivesTheKeyOfTheConnectionParameters) {
    int a = 0;
    int b = 0;
    struct Case {
        TPoolSession session;
        const char *alias, *database, *user, *key;
    } cases[] = {
        {&a, "demo", "demo", "SYSDBA", "demoSYSDBA"},
        {&a, "demo", "/data/demo.fdb", "BOB", "demo/data/demo.fdbBOB"},
        {&b, "", "", "", ""},
    };
    // A database equal to its alias enters the key once, hence demoSYSDBA. ClientUFD and Password
    // are in the parameters but must leave no trace in the key.
    for (const Case& c : cases) {
        const StringList params = {"ClientUFD=0",          std::string("Alias=") + c.alias,
                                   std::string("Database=") + c.database, std::string("UserName=") + c.user,
                                   "Password=secret"};
        const std::string expected = std::to_string(reinterpret_cast<uintptr_t>(c.session)) + c.key;
        EXPECT_EQ(PoolKey(c.session, params), expected);
        EXPECT_EQ(PoolKey(c.session, c.alias, c.database, c.user), expected);
    }
    EXPECT_NE(PoolKey(&a, "demo", "demo", "SYSDBA"), PoolKey(&b, "demo", "demo", "SYSDBA"));
}

}  // namespace
}  // namespace kx
