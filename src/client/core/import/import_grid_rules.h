#pragma once
// The rules of the wizard's mapping and preview grids: which choices a cell
// offers, which cells may be edited or switched, what an edit resets, and
// how the widths of a fixed-width text change.
#include <cstdint>
#include <string>
#include <vector>

#include "client/core/import/import_column.h"

namespace kx {

// Bit n set: value n is offered in the options column (1) of a row.
uint32_t ImportOptionMask(int rowKind, bool constantRow);
// Bit n set: add option n is offered in column 2 for the row's option.
uint32_t ImportAddOptionMask(int option, int rowKind);

bool ImportIdentSwitchAvailable(int option);
bool ImportUpdateSwitchAvailable(int option);
// Ident 0 -> 1 -> 2 -> 3 -> 0, UpdOpt 0 -> 1 -> 2 -> 0 (other values to 0);
// false when the row's option has no such switch.
bool ToggleImportIdent(TImportColumn& item);
bool ToggleImportUpdate(TImportColumn& item);

// Grid columns: 0 name or constant, 1 option, 2 add option or property,
// 3 identification, 4 update, 5 relation side. An orphan row maps a column
// the source lacks and cannot be edited.
bool ImportCellEditable(const TImportColumn& item, int column, int rowKind, bool orphan);

// A new option or add option for a row: a changed value clears what belonged
// to the old one (the constant value, name and kind stay).
void SetImportItemOption(TImportColumn& item, uint8_t option);
void SetImportItemAddOpt(TImportColumn& item, uint8_t addOpt);

// Which editor a constant row's value cell (column 0) takes.
enum TImportValueEditor { ivText = 0, ivClassPicker = 1, ivObjectPicker = 2, ivRelationPicker = 3 };
TImportValueEditor ImportValueEditor(const TImportColumn& item, int rowKind);
// Column 2 of these options picks a property instead of listing add options.
bool ImportPropertyPickerOption(int option);

// A pick from the grid's pickers: false (nothing changes) for an empty key
// or the key the row has already.
bool ApplyPickedProperty(TImportColumn& item, const TRPL_KEY& key, const std::string& name, int16_t kind);
bool ApplyPickedRelation(TImportColumn& item, const TRPL_KEY& key, const std::string& name);
bool ApplyPickedClass(TImportColumn& item, const TRPL_KEY& key, const std::string& name);
bool ApplyPickedObject(TImportColumn& item, const TRPL_KEY& key, const std::string& className,
                       const std::string& name);

// Fixed-width columns (positions from 0). Deleting passes the characters to
// the following column; needs two columns at least.
bool DeleteFixedColumn(std::vector<int>& widths, int k);
// The width of position k from the width dialog: ignored when not above 0
// or unchanged.
bool SetFixedColumnWidth(std::vector<int>& widths, int k, int width);
// A border dragged to chars characters: the following column absorbs the
// difference (never below 1) so that the boundary after it stays.
bool DragFixedColumn(std::vector<int>& widths, int k, int chars);

}  // namespace kx
