#pragma once
// The allowed values of a property as its editor keeps them: their order
// numbers, moving selected rows up and down and sorting the whole list.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "client/core/schema/change_marks.h"

namespace kx {

struct TEditedPropValue {
    TRPL_KEY Key;           // 4.x: the value's PVALUE_ID in the id part
    TRPL_KEY PropertyKey;
    std::string Data, DataTo, Extension;
    int16_t SystemFlag = 0;
    int32_t OrderId = 0;
    std::string DataBinary, Special;
};

using TValueList = TChangeMarkList<TEditedPropValue>;

// The order number of a new value. Before a selected row (firstSelected >= 0)
// it takes that row's number and the rows from there on move down by one;
// otherwise it comes after the largest number, which counts from 1, so the
// first value of an empty list gets 2.
int32_t NewValueOrderId(TValueList& list, std::ptrdiff_t firstSelected);
// Appends a new value with its order number (the selection moves down).
size_t AddValue(TValueList& list, const TRPL_KEY& propertyKey, const std::string& extension,
                std::ptrdiff_t firstSelected);

// Rows in list order; the selected ones swap places with the nearest visible
// row before (up) or after (down) them. False when there is none.
bool MoveValuesUp(TValueList& list, const std::vector<size_t>& selected);
bool MoveValuesDown(TValueList& list, const std::vector<size_t>& selected);

// The menu entries of sort all: 0 data ascending, 1 data descending, 2 data-to
// ascending, 3 data-to descending. key gives a row's display text of the
// part (data-to for tags 2 and 3). Data-to keys that are all whole numbers
// (empty ones aside) compare as numbers, empty ones last.
using TValueKeyFn = std::function<std::string(const TEditedPropValue&, bool dataTo)>;
void SortAllValues(TValueList& list, int tag, const TValueKeyFn& key);

// Rows ordered by their order numbers (rows without one keep their place
// after those that have one).
void SortValuesByOrder(TValueList& list);

}  // namespace kx
