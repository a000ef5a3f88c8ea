#pragma once
// Which records a run's requests name: drawn at random from every folder
// and class of the database, from a seed the run prints and
// KX_BENCH_SEED sets again.
#include <cstdint>
#include <vector>

#include "workload_db.h"

namespace kx::bench::workload {

// KX_BENCH_SEED, else one of the machine's random numbers.
uint64_t SeedOfRun();

// count records (their numbers i, see RecordId) drawn from all of db's, no
// record twice among any half of the database's records in a row (all
// distinct when count is no more).
// Clients log in as users of the two groups in turns, and request n goes
// to a client of its parity's group: an odd n never draws the class the
// second group may not read.
std::vector<int64_t> DrawRecords(const TWorkloadDb& db, size_t count, uint64_t seed);

}  // namespace kx::bench::workload
