#include "record_draws.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>

namespace kx::bench::workload {

uint64_t SeedOfRun() {
    if (const char* v = std::getenv("KX_BENCH_SEED"); v && *v) return std::strtoull(v, nullptr, 10);
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) | device();
}

std::vector<int64_t> DrawRecords(const TWorkloadDb& db, size_t count, uint64_t seed) {
    std::mt19937_64 random(seed);
    // The records and the small folder's ten after them.
    std::uniform_int_distribution<int64_t> any(0, db.Records + kSmallFolder - 1);
    // No record twice within a window as long as requests in flight at once
    // can span: two saves of one row at a time would conflict.
    const size_t window = std::min<size_t>(count, static_cast<size_t>(db.Records + kSmallFolder) / 2);
    std::vector<int64_t> drawn;
    drawn.reserve(count);
    std::set<int64_t> recent;
    for (size_t n = 0; n < count; ++n) {
        int64_t r = any(random);
        while ((n % 2 == 1 && RecordClass(r) == kDeniedClass) || recent.count(r)) r = any(random);
        drawn.push_back(r);
        recent.insert(r);
        if (n >= window) recent.erase(drawn[n - window]);
    }
    return drawn;
}

}  // namespace kx::bench::workload
