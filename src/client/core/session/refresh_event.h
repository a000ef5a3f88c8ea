#pragma once
// What goes out on the refresh bus: records of one kind that changed on a
// connection, and who says so. Windows that show those records reload them.
#include <cstdint>

#include "common/records/rpl_key.h"

namespace kx {

struct TConnectionRec;

// Data kinds of refresh keys.
enum TRefreshDataKind : int {
    rdkObjectCreated = 6,  // Keys: the new object, then its parent
};

// Who announces a change.
enum TRefreshSenderType : int {
    rstWindow = 1,
    rstRequest = 2,  // a request object
};

struct TDataKey {
    TConnectionRec* Connection = nullptr;  // not owned
    int Kind = 0;
    bool AllKeys = false;
    TRPL_KEYS Keys;

    // A key for a whole kind.
    static TDataKey Whole(TConnectionRec* connection, int kind) { return {connection, kind, true, {}}; }
    static TDataKey ForKeys(TConnectionRec* connection, TRPL_KEYS keys, int kind) {
        return {connection, kind, false, std::move(keys)};
    }
    // A copy as listeners receive it: a whole-kind key arrives as an empty
    // record list with AllKeys false.
    TDataKey Clone() const { return ForKeys(Connection, Keys, Kind); }
};

bool SameDataKey(const TDataKey& a, const TDataKey& b);

struct TRefreshEvent {
    const void* Sender = nullptr;
    int SenderType = 0;
    TDataKey Key;
    // Set on the copies the bus queues: the registration a copy is for and
    // the number of the broadcast that queued it.
    uint64_t Listener = 0;
    int EventId = 0;

    TRefreshEvent Clone() const { return {Sender, SenderType, Key.Clone(), 0, 0}; }
};

bool SameRefreshEvent(const TRefreshEvent& a, const TRefreshEvent& b);

}  // namespace kx
