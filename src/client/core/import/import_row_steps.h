#pragma once
// The statements of one import row, queued as steps, and the texts the run
// sends: lookups of parents and classes, the new object, its own columns and
// its property values, for databases of both generations.
#include <string>
#include <vector>

#include "client/core/import/import_run.h"

namespace kx {

// The value of mapping item p for the row: the constant's text or the cell.
std::string ImportItemValue(const TImportColumns& items, int p, const TImportRow& row);

// No cell the run would take from the row holds a value: the cells of the
// column items that write somewhere (with no such item, and in script
// mode, every cell of the row). Such a row is skipped, not imported.
bool ImportRowIsEmpty(const TImportRunSetup& setup, const TImportRow& row);

// The value as it is sent: property values (options 4 and 10) in the stored
// form of their property kind, the last-update and located dates as
// "yyyy-mm-dd hh:nn:ss" (the stored form or the regional one; a text that is
// no date goes as null); others as they are. Empty stays empty (null).
std::string ImportSendValue(const TImportColumn& item, const std::string& value, bool dataToPart = false);

// The columns one property's value takes from the items of that property
// (item first and those after it with its key), each column once: converted
// values by their place (DATA, DATA_TO, EXTENSION, then DATA again), values
// as given into DATA, binary values into DATA_BINARY (bytes true).
struct TImportValueColumn {
    std::string column, value;
    bool bytes = false;
};
std::vector<TImportValueColumn> ImportValueColumns(const TImportColumns& items, const TImportRow& row, int first);

// A one-row DATASET of the parameters, with query as its leading CDATA
// section when not empty.
struct TImportParam {
    std::string name;
    int type = 0;  // TDataSetFieldType
    std::string value;
    bool isNull = false;
};
std::string ImportParamDocument(const std::vector<TImportParam>& params, const std::string& query);
// The parameter "C_p" (or name) of item p with its value, typed by the item.
TImportParam ImportItemParam(const TImportColumn& item, const std::string& name, const std::string& value);

// The parameters of a search over the items: "C_p" with the value, or for a
// constant with a key "CDB_p" and "CID_p".
std::vector<TImportParam> ImportSearchParams(const TImportColumns& items, const std::vector<int>& positions,
                                             const TImportRow& row);

// The lookup of a constant item before the first row; empty when the item
// needs none.
std::string ImportConstLookupQuery(const TImportColumn& item, int rowKind, int sol, int generation = 4);

// Queues the statements of a row. keys.Found is empty for a new record.
std::vector<TImportStep> QueueImportRowSteps(const TImportRunSetup& setup, const TImportRow& row,
                                             TImportRowKeys& keys);

// The step's text with the key places filled.
std::string FillImportStepKeys(const std::string& sql, const TImportRowKeys& keys);

// The script of one row: "$Cn" (n counted from 1, the longest n that names a
// column) becomes the cell's value: Base64 for blob columns; inside a CDATA
// section the value itself ("]]>" split across two sections), elsewhere the
// value XML-escaped.
std::string BindImportScriptRow(const std::string& script, const TImportRow& row, const TDisplayRow& blob);

}  // namespace kx
