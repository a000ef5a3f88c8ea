#pragma once
// The database of a large office for the clerk's benchmark: made by the
// setup program, filled by the engine's own bulk means (EXECUTE BLOCK loops,
// one chunk of records per transaction) and kept in a cache folder for the
// next run (KX_BENCH_CACHE, else bench-cache in the build folder, which no
// clean target removes).
//
// Its shape for N records (KX_BENCH_OBJECTS: 10000, 100000 or 1000000):
//   folders three levels deep: 10 under the root, 10 under each of them, and
//   the leaves under those: the big one holds 10,000 records, the small one
//   10, every other 1,000
//   five classes of 20 properties each; every tenth record is of class 1
//   (100,000 of a million), the rest spread over classes 2 to 5; each record
//   holds values of 5 of its class's properties
//   links: one or two per record (three ends per record on average), every
//   link both ways
//   history: what the system writes for a new record, and for every tenth
//   record one of its values changed once
//   rights: the groups CLERKS_A (every right) and CLERKS_B (class 5 denied),
//   two users in each
#include <cstdint>
#include <string>
#include <vector>

namespace kx::bench::workload {

inline constexpr int64_t kRecordBase = 100000;  // record i is object kRecordBase + i
inline constexpr int64_t kFolderBase = 1000;    // folders from here on
inline constexpr int kClasses = 5;
inline constexpr int kPropertiesPerClass = 20;
inline constexpr int kValuesPerRecord = 5;
inline constexpr int kBigFolder = 10000, kSmallFolder = 10, kOtherFolder = 1000;
inline constexpr int kDeniedClass = 5;

struct TWorkloadDb {
    std::string Path;
    int64_t Records = 0;
    int64_t BigFolder = 0, SmallFolder = 0;  // object ids
    // The group users, in turns of the two groups.
    std::vector<std::string> Users;
    double MadeSeconds = 0;  // 0 when it came from the cache
};

// The records count of this run (KX_BENCH_OBJECTS, default 10,000).
int64_t RecordsOfRun();

// The database of that size, made now or taken from the cache.
TWorkloadDb MadeWorkloadDb(int64_t records);

// The object id of record i and its class.
inline int64_t RecordId(int64_t i) { return kRecordBase + i; }
inline int RecordClass(int64_t i) { return i % 10 == 0 ? 1 : 2 + static_cast<int>(i % 4); }
// The name of record i: a surname shared by ten records in a row and the
// number (Dvorak0004710), so that a name's start matches the same ten
// records at any size.
std::string RecordName(int64_t i);
// A property of the class: 1 to 20 within it, as its (negative) id.
inline int64_t PropertyId(int classId, int n) { return -((classId - 1) * kPropertiesPerClass + n); }

}  // namespace kx::bench::workload
