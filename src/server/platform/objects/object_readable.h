#pragma once
// Whether the session's user may read an object: on 4.x its R_SELECT of
// OBJECT_RIGHTS seen from a solution, on 3.x user_has_access with right 0.
#include <cstdint>

#include "common/records/rpl_key.h"

namespace kx {

class TPlatform;

enum class TObjectReadable { Missing, Denied, Readable };

TObjectReadable ObjectReadable(TPlatform& p, int64_t solID, const TRPL_KEY& object);
// Raises EDBError (no matching record, access denied) unless readable.
void CheckObjectReadable(TPlatform& p, int64_t solID, const TRPL_KEY& object);

}  // namespace kx
