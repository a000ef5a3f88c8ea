#pragma once
// The statements the classes manager sends for the tables without commands
// of their own: valid children, juncture and the class map. Only numbers go
// into them, from the window's own state.
#include <cstdint>
#include <optional>
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

std::string InsertValidChildSql(const TRPL_KEY& cls, int64_t childId);
std::string DeleteValidChildSql(const TRPL_KEY& cls, int64_t childId);
// Joins cls with other through the juncture class of other (none: a new one).
std::string MakeJunctureSql(const TRPL_KEY& cls, const TRPL_KEY& other, const std::optional<TRPL_KEY>& juncture);
std::string DeleteJunctureSql(const TRPL_KEY& cls);
std::string SetDefaultParentSql(const TRPL_KEY& cls, int64_t objectId);
std::string SetUseJuncturedParentSql(const TRPL_KEY& cls, bool use);

}  // namespace kx
