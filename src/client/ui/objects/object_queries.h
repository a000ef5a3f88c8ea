#pragma once
// The texts the objects window sends that are built from its state alone:
// the ancestor query of locating, the property-value query, and the DATASET
// of object keys that the commands over several objects carry.
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"

namespace kx {

// An SQL string literal: the text in single quotes, its own single quotes doubled.
std::string SqlStringLiteral(std::string_view text);

// The ancestors of an object, the direct parent first (4.x: the solution's
// tree, the key's database part ignored).
std::string ObjectParentsQuery(int generation, int solId, const TRPL_KEY& key);

// The objects that hold a value of a property: a property key restricts the
// rows to it (4.x: a non-zero id; 3.x: a non-empty key); a value restricts
// them to values whose data or end value is null ("NULL" in any case) or
// equals it. Empty when neither restricts anything.
std::string PropertyValueQuery(int generation, int solId, const TRPL_KEY& propertyKey, const std::string& value);

// The key of the first row of an answer listing objects (4.x SOL_ID and
// OBJECT_ID, 3.x RPL_GUID_DB and RPL_GUID_ID); empty without a row or for
// an unreadable answer.
TRPL_KEY FirstObjectKeyOfAnswer(std::string_view stream, int generation);

// One R row per key with two integer columns, never null: 4.x SOL_ID and
// OBJECT_ID, 3.x RPL_GUID_DB and RPL_GUID_ID.
std::string ObjectKeysDataSet(const TRPL_KEYS& keys, int generation);

}  // namespace kx
