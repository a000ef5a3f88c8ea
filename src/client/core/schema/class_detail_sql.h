#pragma once
// The queries the class detail requester sends with sqlSelect for the class
// constraints, the class map and the templates of a class. Only numbers go
// into them: the class key (S, C) and the parent object id of the class map.
#include <cstdint>
#include <string>

namespace kx {

// Classes under whose objects objects of the class may be placed.
std::string ValidParentsSql(int64_t solId, int64_t classId);
// A class of solution 0 (a juncture type): the classes mapped to it; any
// other class: every class mapped to the same juncture, itself included.
std::string JunctureClassesSql(int64_t solId, int64_t classId);
// The juncture class of the class map with its parent flag and default parent id.
std::string ClassMapSql(int64_t solId, int64_t classId);
std::string DefaultParentObjectSql(int64_t objectId);
// Preview (report and query) and form templates of the class and of its
// parent classes; generation 3 or 4, another raises ERequesterError.
std::string ClassPreviewsSql(int generation, int64_t solId, int64_t classId);
std::string ClassFormsSql(int generation, int64_t solId, int64_t classId);

}  // namespace kx
