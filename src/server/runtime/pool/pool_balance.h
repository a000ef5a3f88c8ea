#pragma once
// The arithmetic of the connection pool: how many connections a key should
// have for its share of the queue, and how many idle connections a key
// gives up after a quiet period. Rounding is half to even throughout.
namespace kx {

// The budget a key's share of the queue is measured against.
inline constexpr int kPoolConnectionBudget = 100;

// Target number of connections of a key with queued of total requests:
// its share of the budget, at least 1, at most queued + 1.
int PoolBalanceTarget(int queued, int total);
// Connect-only requests to add for a key with existing connections: one more
// than the shortfall (none when there is none).
int PoolConnectRequestsToAdd(int target, int existing);
// Connections a key with count connections gives up when the pool has been
// idle: round(count / 2) - 1, none for one or two.
int PoolIdleRemovals(int count);

}  // namespace kx
