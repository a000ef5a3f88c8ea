#pragma once
// The queries the schema windows send with sqlSelect for tables without a
// command of their own. Only numbers of the window's own state go into them,
// so their parameters are integers.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The classes whose objects may be created under objects of the class.
std::string ValidChildrenSql(int64_t solId, int64_t classId);
// The properties a class of the solution, or a class mapped into it, uses
// directly or through one of its relations.
std::string PropertiesOfSolutionSql(int64_t solId);
// The relations a class of the solution, or a class mapped into it, uses.
std::string RelationsOfSolutionSql(int64_t solId);

// The first column of every row of a select answer, as numbers; rows whose
// first column is no number are skipped.
std::vector<int64_t> FirstColumnIds(std::string_view dataset);

}  // namespace kx
