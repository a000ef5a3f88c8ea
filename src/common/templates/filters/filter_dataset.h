#pragma once
// TFilterDataSet: the result sheet of a filter run (the server's objectsSheet
// reply) read into memory by an event-driven pass: the columns, one row per
// found object with one cell per column, sort and grouping, the SQL the
// server ran and its messages.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/object_records.h"
#include "common/text/param_list.h"

namespace kx {

struct TSheetColumnDef {
    uint8_t Type = 0;
    std::string Tag;
    std::string Caption;
    uint8_t DataType = 0;  // 7 for type 11
    bool HasAccess = false;
    int PropertyKind = 0;
    int PropertySpecialKind = 0;
    std::string Key;
    std::string SecondKey;
    std::string Expr;
    std::string Extra;  // not set by the reader
    int Width = 0;
    int32_t Reserved = 0;
};

struct TSheetCell {
    uint8_t Type = 0;
    std::string Text1, Text2, Text3;  // not set by the reader
    std::string Text;
    // Types 12 and 13: a property value; type 14: a relation link.
    std::unique_ptr<TObjPropData> PropValue;
    std::unique_ptr<TObjRelData> RelValue;
};

struct TSheetRowData {
    TObjectData Object;
    std::vector<TSheetCell> Cells;
};

struct TSheetSQL {
    std::string SQL;
    StringList Params;
};

// The deepest nesting of elements a sheet may have, the root counted; a
// deeper sheet is refused as malformed. Sheets nest four levels.
inline constexpr int kMaxSheetDepth = 256;

// The column type of a column element's tag.
uint8_t SheetColumnType(std::string_view tag);

class TFilterDataSet {
public:
    std::vector<TSheetColumnDef> Columns;
    std::vector<TSheetRowData> Rows;
    // Column name (tag, for types 12 to 14 tag + "_" + key) -> index.
    std::map<std::string, int> ColumnIndex;
    int SortColumn = 0;
    bool SortDescending = false;
    int GroupByColumn = 0;
    bool GroupByDescending = false;
    int CurrentGroupColumn = 0;
    bool CurrentGroupDescending = false;
    TSheetSQL SQL;
    StringList Messages;

    // False for a document that does not parse or nests deeper than
    // kMaxSheetDepth ("ParseException ..." in Messages); what was read
    // before stays. Time and memory grow with the document's size only.
    bool LoadFromStream(std::string_view stream);

    // Parser events (public for the parser's callbacks).
    struct TReadState;
    void OnStart(TReadState& s, std::string_view name, const std::vector<std::pair<std::string, std::string>>& attrs);
    void OnEnd(TReadState& s, std::string_view name);

private:
    void BuildColumnIndex();
    void SetRowField(TObjectData& o, std::string_view name, const std::string& text);
    void SetCellValue(TSheetCell& cell, std::string_view name, const std::string& text);
};

}  // namespace kx
