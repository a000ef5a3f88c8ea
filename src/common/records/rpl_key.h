#pragma once
// TRPL_KEY: the key of a stored record across databases. On 3.x databases
// the originating database's number and the record's number (RPL_GUID_DB,
// RPL_GUID_ID); on 4.x databases the solution (SOL_ID) and the record's id.
// Both halves are 64-bit, as the generators that draw them are.
#include <cstdint>
#include <vector>

namespace kx {

struct TRPL_KEY {
    int64_t DbID = 0;
    int64_t ID = 0;

    // Both halves 0: no record.
    bool IsEmpty() const { return DbID == 0 && ID == 0; }
    bool operator==(const TRPL_KEY&) const = default;
};

using TRPL_KEYS = std::vector<TRPL_KEY>;

}  // namespace kx
