#pragma once
// The objects the lock engine holds locks on, as the SelectionItem document
// the objects lists read: one R per object the session's user may read.
#include <iosfwd>

namespace kx {

class TPlatform;

// Inside a transaction. A 3.x database keeps no locks: an empty document.
void WriteLockedObjects(TPlatform& p, std::ostream& out);

}  // namespace kx
