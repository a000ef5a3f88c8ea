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
// The class joins window's statements: a member added to a juncture, the
// records of a class converted to its juncture, the records of a class
// counted per solution, and a member's default parent with its flag at once.
std::string JunctureClassSql(const TRPL_KEY& member, const TRPL_KEY& juncture);
std::string JunctureDataSql(const TRPL_KEY& cls);
std::string ClassRecordCountSql(const TRPL_KEY& cls);
std::string SetMemberDefaultParentSql(const TRPL_KEY& member, int64_t objectId, bool useJuncturedParent);

}  // namespace kx
