#pragma once
// A clerk's commands over the line protocol and, for each, the statements
// the server runs for it, as the engine's floor: the same texts, the rights
// checks among them, prepared once on an attachment of the same user and
// run with the request's values in the transactions the server's
// connections use (floor_conn.h).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "floor_conn.h"
#include "workload_db.h"

namespace kx::bench::workload {

struct TClerkCommand {
    std::string Name;
    std::string Reply;  // the reply the server gives it
    // Its answer holds rows: a reply without any is a failure.
    bool Rows = true;
    // Above this many clients its requests wait minutes for each other (a
    // folder of 10,000 children costs the engine most of a second).
    int MaxClients = 1000;
    // The texts after a request's id, taken in turns.
    std::vector<std::string> Texts;
    // Runs request n's statements on the engine.
    std::function<void(TFloorConn&, size_t n)> Floor;
};

// The statement texts that the platform builds for one object, read once
// from its own builders by a platform logged in as user.
struct TServerSearch {
    std::string Sql;
    std::vector<std::pair<std::string, std::string>> Words;  // its parameters' values
};
struct TServerTexts {
    std::string Properties, Offered, Relations, LinkProperties, LinkOffered, Sheet;
    std::vector<std::string> History;
    std::vector<TServerSearch> Search;
};
TServerTexts ReadServerTexts(const TWorkloadDb& db, const std::string& user, const std::vector<std::string>& searches,
                             const std::string& sheetTemplate);

// The value that request n of a save writes, the server's and the floor's:
// no two requests of a side that name one record (n apart by a multiple of
// the drawn records) write the same, nor the floor what the server does,
// so that every save changes its row and the history gets its row, as a
// clerk's save does. A row written again with the value it holds costs the
// engine no history row and a page write less.
std::string ServerSavedValue(size_t n);
std::string FloorSavedValue(size_t n);

// The mix over the database, its records drawn from seed (record_draws.h);
// readers log in as users of either group.
std::vector<TClerkCommand> ClerkMix(const TWorkloadDb& db, uint64_t seed);

}  // namespace kx::bench::workload
