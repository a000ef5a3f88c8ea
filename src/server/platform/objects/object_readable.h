#pragma once
// Whether the session's user may read an object: on 4.x its R_SELECT of
// OBJECT_RIGHTS seen from a solution, on 3.x user_has_access with right 0.
#include <cstdint>
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

class TPlatform;

enum class TObjectReadable { Missing, Denied, Readable };

// 4.x: the call of OBJECT_RIGHTS that gives the user's rights on the object
// (an id, or a column of the statement) as every read decides them: his and
// his group's object and class rows.
std::string ObjectRightsCall(int64_t solID, const std::string& object);
// The same with the solution as SQL text (a parameter such as ":SOL").
std::string ObjectRightsCall(const std::string& solution, const std::string& object);

TObjectReadable ObjectReadable(TPlatform& p, int64_t solID, const TRPL_KEY& object);
// Raises EDBError (no matching record, access denied) unless readable.
void CheckObjectReadable(TPlatform& p, int64_t solID, const TRPL_KEY& object);

}  // namespace kx
