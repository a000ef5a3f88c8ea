#pragma once
// The order of siblings in the objects window's tree, as a pure comparison
// of two node records, so the rules can be read (and tested) apart from
// the widget.
#include <cstdint>

#include "common/records/object_records.h"

namespace kx {

struct TObjectSortOptions {
    // 0 by level index, 1 by class name and name, 2 by name.
    uint8_t Mode = 0;
    bool Descending = false;
    // Orders 1 and 2: nodes with children before the others.
    bool ChildrenFirst = true;
};

// Negative when left goes before right. Only the left node's security-root
// flag is tested (such a node compares by class name and name in any order).
int CompareObjectNodes(const TObjectData& left, const TObjectData& right, const TObjectSortOptions& options);

}  // namespace kx
