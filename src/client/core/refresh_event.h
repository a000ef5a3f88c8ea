#pragma once
// What goes out on the refresh bus: records of one kind that changed on a
// connection, and who says so. Windows that show those records reload them.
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
    TRPL_KEYS Keys;
};

struct TRefreshEvent {
    const void* Sender = nullptr;
    int SenderType = 0;
    TDataKey Key;
};

}  // namespace kx
