#pragma once
// Rights of the record writes that the client used to check on its own: the
// server checks them before it writes (each raises EDBError "Access denied").
#include <cstdint>

#include "common/records/rpl_key.h"

namespace kx {

class TPlatform;

// A change of an object's own row or of its values and links: 4.x the
// user's merged R_UPDATE of the object, 3.x user_has_access read and
// update. A row that does not exist passes (the write then finds none).
void CheckObjectWriteRight(TPlatform& p, const TRPL_KEY& object);
// Class, property and relation records: the designer level
// (TPlatform::IsUserDesigner).
void CheckDefinitionRight(TPlatform& p);

}  // namespace kx
