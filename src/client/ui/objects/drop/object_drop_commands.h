#pragma once
// The parameter texts and DATASET documents of the operations between
// objects: reordering, moving, linking by a relation and the two interval
// operations. The solution parameter is the caller's to add.
#include <string>
#include <vector>

#include "common/records/rpl_key.h"

namespace kx {

std::string ChangeObjectIndexParams(const TRPL_KEY& key, int levelIndex, const int* oldIndex);
std::string MoveObjectParams(const TRPL_KEY& key, const TRPL_KEY& parentKey, int levelIndex);
std::string LinkObjectsRelationParams(const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& relation);
std::string IntervalTransferParams(const TRPL_KEY& source, const TRPL_KEY& target, const TRPL_KEY& srcKey,
                                   const TRPL_KEY& dstKey, const std::string& data, const std::string& dataTo);
std::string IntervalSplitParams(const TRPL_KEY& srcKey, const TRPL_KEY& parentKey, const std::string& data,
                                const std::string& dataTo, int levelIndex);

// changeObjectsIndex: one row per key with the place, growing by one per row.
std::string ChangeObjectsIndexDataSet(int generation, const TRPL_KEYS& keys, int levelIndex);
// moveObjects: the parent columns are null for the database root; the place
// column only for a place that is not negative, growing by one per row.
std::string MoveObjectsDataSet(int generation, const TRPL_KEYS& keys, const TRPL_KEY& parentKey, int levelIndex);
// linkObjectsRelations: on 4.x the short form with the solution column,
// else (and always for clipboard entries) the form with both key halves.
std::string LinkObjectsRelationsDataSet(bool shortForm, int solId, const TRPL_KEYS& from, const TRPL_KEY& to,
                                        const TRPL_KEY& relation);

}  // namespace kx
