/*
 * Decides from plain flags whether the sheet takes a drag and which operation a drop or paste
 * stands for, without state or widgets. Acceptance is a chain of refusals; what passes them all is
 * taken.
 */
#include "client/ui/filters/sheet/sheet_drop_rules.h"

#include "client/ui/objects/drop/object_drop_rules.h"

namespace kx {

bool SheetDropAccepted(const TSheetDrag& drag, const TSheetDropTarget& target, uint8_t mode) {
    if (!target.Exists || mode == odmNowhere) return false;
    if (drag.SourceTag != kDropTagClasses && drag.SourceTag != kDropTagObjectTrees &&
        drag.SourceTag != kDropTagObjectLists)
        return false;
    const bool beside = mode != odmOnNode;
    if (drag.FromSheet && (beside || drag.FirstIsTarget)) return false;
    if (drag.SingleHeader) return false;
    if (target.Header && (beside || target.SecurityRoot)) return false;
    return true;
}

uint8_t SheetDropKind(bool rightButton, bool shift, bool menuOption) {
    // Tested before Shift, so a right-button drag with Shift held still gives odoNone.
    if (rightButton) return odoNone;
    if (shift) return odoDuplicateTo;
    return menuOption ? odoNone : odoAddRelation;
}

uint8_t SheetPasteKind(bool cut, bool sheetFocused, bool menuOption) {
    if (!sheetFocused || menuOption) return odoNone;
    return cut ? odoMoveTo : odoDuplicateTo;
}

}  // namespace kx
