#pragma once
// What the pool asks of one of its connections (a pool item) in passing.
#include <limits>

#include "server/runtime/pool/dm_worker.h"
#include "server/runtime/pool/session_work.h"

namespace kx {

inline constexpr int kNoRunningLimit = std::numeric_limits<int>::max();

inline TDMW_State StateOf(const TConnPoolItem& item) {
    try {
        return item.Worker->GetDMWState();
    } catch (const std::exception&) {
        return TDMW_State::InvalidState;
    }
}

inline bool IsLive(TDMW_State state) {
    return state == TDMW_State::Prepared || state == TDMW_State::Params || state == TDMW_State::Computing ||
           state == TDMW_State::Result;
}

// Open and waiting for a request.
inline bool IsIdle(const TConnPoolItem& item) {
    return !item.Cancelled && item.Current == nullptr && StateOf(item) == TDMW_State::Prepared;
}

inline void SetPrepared(TConnPoolItem& item) {
    try {
        item.Worker->SetDMWState(TDMW_State::Prepared);
    } catch (...) {
    }
}

// A worker's report is about the item's current request only when it
// carries that request's tag: a late one (a failure reported while the
// command ran, then the end of that pass) finds the next request current.
inline bool AboutCurrent(const TConnPoolItem& item) {
    return item.Current != nullptr && item.Worker->ReportTag() == item.CurrentTag;
}

}  // namespace kx
