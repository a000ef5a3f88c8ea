#pragma once
// What a drop onto the filters window's sheet may be: which drags the sheet
// takes and where, and which operation a drop or a paste means. The sheet
// carries no operation between objects itself: a drop or paste that means
// the drop menu shows it, any other does nothing.
#include <cstdint>

namespace kx {

// The drag against the sheet.
struct TSheetDrag {
    int SourceTag = 0;           // the source list's tag
    bool FromSheet = false;      // dragged inside the sheet dropped on
    bool FirstIsTarget = false;  // the sheet's first selected row is the target
    bool SingleHeader = false;   // one row dragged, and it is a group header
};

// The row under the drop point.
struct TSheetDropTarget {
    bool Exists = false;
    bool Header = false;
    bool SecurityRoot = false;
};

// Classes (105) and objects (106, 107) only, onto a row at a drop mode;
// never beside a row of the sheet itself, the sheet's first selected row on
// itself, a lone header, beside a header, nor on a header of a security root.
bool SheetDropAccepted(const TSheetDrag& drag, const TSheetDropTarget& target, uint8_t mode);

// The operation kind of a drop: 0 (the drop menu) after a right-button
// drag; else 5 with Shift; else 0 with the drop menu always on, 3 without.
uint8_t SheetDropKind(bool rightButton, bool shift, bool menuOption);

// The kind of a paste: 2 for a cut, 5 for a copy; 0 when the sheet has not
// the focus or the drop menu is always on.
uint8_t SheetPasteKind(bool cut, bool sheetFocused, bool menuOption);

}  // namespace kx
