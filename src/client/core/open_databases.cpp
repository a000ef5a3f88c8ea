/*
 * Owns the sessions in a vector of unique_ptr and gives out plain pointers to them; it also holds
 * the process-wide list pointer, which SetOpenDatabases stores without taking ownership.
 */
#include "client/core/open_databases.h"

#include <algorithm>

namespace kx {
namespace {
TKartexOpenDatabaseList* gOpenDatabases = nullptr;
}

// The returned pointer stays valid when the vector grows, since only the unique_ptrs move; Remove
// ends it.
TKartexOpenDatabase* TKartexOpenDatabaseList::Add(std::unique_ptr<TKartexOpenDatabase> session) {
    sessions_.push_back(std::move(session));
    return sessions_.back().get();
}

// Destroys the session as well; a pointer that is not in the list changes nothing.
void TKartexOpenDatabaseList::Remove(const TKartexOpenDatabase* session) {
    std::erase_if(sessions_, [&](const auto& s) { return s.get() == session; });
}

TKartexOpenDatabase* TKartexOpenDatabaseList::FindByConnection(const TConnectionRec* connection,
                                                               bool readyOnly) const {
    for (const auto& s : sessions_)
        if (s->Connection() == connection && (!readyOnly || s->Ready)) return s.get();
    return nullptr;
}

TKartexOpenDatabaseList* OpenDatabases() { return gOpenDatabases; }
void SetOpenDatabases(TKartexOpenDatabaseList* list) { gOpenDatabases = list; }

}  // namespace kx
