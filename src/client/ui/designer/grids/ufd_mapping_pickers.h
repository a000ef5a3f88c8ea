#pragma once
// The pickers the mapping grid's key row opens: a class for a parent or
// child source, an object, a property or a relation, each placed below the
// right end of the row.
#include <QRect>

#include <string>

#include "client/ui/designer/grids/ufd_mapping_rows.h"
#include "common/records/rpl_key.h"

namespace kx {

struct TConnectionRec;

struct TPickedKey {
    TRPL_KEY Key;
    std::string Title;  // the picked name; empty for classes and objects, whose full name is asked for
};

// False when the picker was cancelled or gave no key. rowRect is the row's
// rectangle in screen co-ordinates.
bool PickMappingKey(TConnectionRec* connection, TMappingPicker picker, const TRPL_KEY& current, const QRect& rowRect,
                    TPickedKey& picked);

}  // namespace kx
