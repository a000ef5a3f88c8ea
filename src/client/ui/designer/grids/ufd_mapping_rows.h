#pragma once
// The rows of the designer's mapping grid: which rows a control's mapping
// shows, what each row reads, the choices its editor offers and what a new
// value does to the mapping. Plain logic over the buffer's mapping, so the
// grid widget only shows it.
#include <string>
#include <vector>

#include "client/ui/designer/grids/ufd_grid_editor.h"

namespace kx {

class TBuffer;
class TMapping;

enum TMappingRowKind {
    mrSource = 0, mrField = 1, mrKey = 2, mrIndex = 3, mrBarcodeType = 4, mrFormatted = 5, mrDataPart = 6,
    mrDestination = 7, mrSelSourceKind = 8, mrSelSourceName = 9, mrSelSourceSection = 10, mrSelCondData = 11,
    mrSelPlace = 12, mrSelColumnName = 13,
};

// Texts named by a prefix and a value; an empty value reads " ".
std::string SpecHiText(const std::string& source);
std::string SpecLoText(const std::string& field);
std::string DataPartText(const std::string& part);
std::string DestinationText(int destination);
// The selection source kind's text; empty for none.
std::string SelSourceText(int kind);

// The rows a mapping shows, in order; none without a mapping. typeCode is
// the control's type code (list-type controls add the selection rows).
std::vector<int> MappingRowKinds(const TMapping* mapping, int typeCode);
std::string MappingRowCaption(const TMapping& mapping, int row);
std::string MappingRowValue(const TMapping& mapping, int row);

// The value editor of a row (the key row: a button that opens a picker).
TGridRowEditor MappingRowEditor(const TMapping& mapping, const TBuffer& buffer, int row);

// A new value of a row: the chosen entry of a list (entry) or the typed
// text. True when the mapping changed.
bool ApplyMappingEntry(TMapping& mapping, const TBuffer& buffer, int row, int entry, const std::string& text);
bool ApplyMappingText(TMapping& mapping, int row, const std::string& text);

// The fields a specific source offers, and the barcode types (the first
// entry empty).
const std::vector<std::string>& SpecificSourceFields(const std::string& sourceObject);
const std::vector<std::string>& MappingBarcodeTypes();

// The picker row 2 opens for the mapping's source: class, object, property,
// relation or none.
enum class TMappingPicker { None, Class, Object, Property, Relation };
TMappingPicker MappingPickerOf(const TMapping& mapping);

}  // namespace kx
