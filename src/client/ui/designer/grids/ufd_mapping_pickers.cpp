/*
 * Opens the picker that fits a mapping's source and hands back the chosen key, with a title for
 * properties and relations. The caller's current key goes to the property and relation pickers
 * only. Success rests on the final test for a non-empty key.
 */
#include "client/ui/designer/grids/ufd_mapping_pickers.h"

#include "client/core/records/client_records.h"
#include "client/ui/pickers/class_popup4.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"

namespace kx {

namespace {

// The relation picker's area: 225 by 255 below the row, right-aligned to it.
TPickerRect RelationArea(const QRect& row) {
    // A row whose right end is 600 and bottom 100 gives left 375, top 100, right 600, bottom 355.
    return TPickerRect{row.right() - 225, row.bottom(), row.right(), row.bottom() + 255};
}

}  // namespace

bool PickMappingKey(TConnectionRec* connection, TMappingPicker picker, const TRPL_KEY& current, const QRect& rowRect,
                    TPickedKey& picked) {
    const QPoint below(rowRect.right(), rowRect.bottom());
    // Cleared first, so a cancelled pick leaves no earlier key or title behind.
    picked = {};
    switch (picker) {
        case TMappingPicker::Class: {
            TClassData data;
            if (!SelectClassEx(connection, 0, below, nullptr, data, {})) return false;
            picked.Key = data.Key;
            break;
        }
        case TMappingPicker::Object: {
            TObjectData data;
            if (!SelectObjectKeyAt(connection, below, data, {}, {}, {})) return false;
            picked.Key = data.Key;
            break;
        }
        case TMappingPicker::Property: {
            TPropertyData data;
            // No result is checked here; data starts fresh, and the empty-key test at the end
            // decides.
            SelectPropertyOfClass(connection, below, &current, nullptr, {}, data);
            picked = {data.Key, data.Name};
            break;
        }
        case TMappingPicker::Relation: {
            TRelationData data;
            SelectRelation(connection, RelationArea(rowRect), &current, false, data);
            picked = {data.Key, data.Name};
            break;
        }
        case TMappingPicker::None: return false;
    }
    return !picked.Key.IsEmpty();
}

}  // namespace kx
