#pragma once
// Rights checks of the object writes. On 4.x databases the reading
// procedures return no row for what the user may not read and give his merged
// R_UPDATE (the database merges his own rights rows with his group's, in the
// USER_SECURITY_ views; 3.x user_has_access reads his groups' rows); a row
// that exists in the table but not for the user, or whose R_UPDATE is set
// and not 1, may not be written. Each raises EDBError "Access denied"; a row
// that does not exist at all passes (the write then finds no row).
#include <cstdint>

#include "common/records/rpl_key.h"

namespace kx {

class TPlatform;

inline constexpr const char* kAccessDenied = "Access denied";

void CheckValueUpdateRight(TPlatform& p, bool relation, int64_t id);
void CheckObjectUpdateRight(TPlatform& p, int64_t objectID);

// Rights of the tree operations: a delete (also into the recycle bin) and a
// move or a new place among the siblings. The user must see the object and
// hold the right: 4.x R_SELECT with R_INSDEL or R_MOVE of OBJECT_RIGHTS
// seen from solID, 3.x user_has_access with right 0 and 3 or 4.
// Administrators pass, as the database's own delete check lets them.
enum class TTreeRight { Delete, Move };
void CheckObjectTreeRight(TPlatform& p, int64_t solID, const TRPL_KEY& object, TTreeRight right);
// The parent a move puts an object under must exist outside the recycle bin
// and be visible to the user (administrators see every object).
void CheckMoveTarget(TPlatform& p, int64_t solID, const TRPL_KEY& parent);

// Raises EDBError "Access denied" unless allowed.
void RequireAccess(bool allowed);
// 3.x: user_has_access answers one right on an object (0 read, 2 update,
// 3 delete, 4 move); administrators have every right.
bool UserHasAccess3(TPlatform& p, const TRPL_KEY& object, int64_t right);

}  // namespace kx
