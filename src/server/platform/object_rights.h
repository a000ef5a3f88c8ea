#pragma once
// Rights checks of the object writes on 4.x databases. The reading
// procedures return no row for what the user may not read and give his merged
// R_UPDATE; a row that exists in the table but not for the user, or whose
// R_UPDATE is set and not 1, may not be written. Each raises EDBError
// "Access denied"; a row that does not exist at all passes (the write then
// finds no row).
#include <cstdint>

namespace kx {

class TPlatform;

inline constexpr const char* kAccessDenied = "Access denied";

void CheckValueUpdateRight(TPlatform& p, bool relation, int64_t id);
void CheckObjectUpdateRight(TPlatform& p, int64_t objectID);

}  // namespace kx
