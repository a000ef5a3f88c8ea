#pragma once
// The run's office: a copy of the kept database (saves change it) with
// forced writes as a user's database has them, and the real KxSrv4 over it
// with one listed entry per user; both go when the program ends.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "clerk_mix.h"
#include "support/server_process.h"
#include "workload_db.h"

namespace kx::bench::workload {

struct TOffice {
    TWorkloadDb Db;
    std::filesystem::path Kept;  // the cache folder
    test::TServerProcess Server;
    std::vector<TClerkCommand> Mix;
    uint64_t Seed = 0;
    // On as schemer makes a database; KX_BENCH_FORCED_WRITES=off shows
    // what they cost.
    bool ForcedWrites = true;
    // The requests of each command sent to the server so far (even): the
    // next load takes its texts on from there, so that a save writes a
    // value its row does not hold yet.
    std::map<std::string, size_t> Sent;
};

// The office, its server not yet started.
TOffice& Office();
// The floor runs first, alone on the database: no attachment of another
// process shares its pages (SuperClassic locks them across processes).
void StartServer(TOffice& office);

// The listed entry of a user's database.
std::string Alias(const std::string& user);

// Drops the database file from the system's page cache (its dirty pages
// written first): the next pass reads it from the disk.
void DropFromPageCache(const std::string& path);
// Reads the file whole when it was dropped since: a warm pass after a cold
// one finds every page of it in the page cache, as one after warm passes.
void KeepInPageCache(const std::string& path);

}  // namespace kx::bench::workload
