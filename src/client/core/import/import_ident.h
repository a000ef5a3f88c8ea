#pragma once
// Identification queries of the universal import: for every identification
// level one SQL query whose parameters are the values of the level's items
// ("C_" + position, and "CDB_"/"CID_" + position for constant keys), so that
// a second import of the same rows finds the records it made.
#include <string>
#include <vector>

#include "client/core/import/import_column.h"
#include "common/logging/errors.h"

namespace kx {

class EImportIdentError : public EKxError {
public:
    using EKxError::EKxError;
};

struct TImportIdentLevel {
    std::string query;       // empty for a level without items
    std::vector<int> items;  // positions in the mapping, in mapping order
};

struct TImportIdentPlan {
    TImportIdentLevel levels[3];
    bool identMode = false;          // level 1 has items
    std::vector<int> constLookups;   // constant paths to resolve before the first row
};

// Closes up the levels (3 becomes 2 without a 2, then 2 becomes 1 without a
// 1; the items change), fills the levels and builds their queries. sol is
// the session's solution (generation 4). Raises EImportIdentError
// ("Invalid path separator") for a class path item without a separator.
TImportIdentPlan BuildImportIdentPlan(TImportColumns& items, int rowKind, int generation, int sol);

// The search of one end (irFrom or irTo) of a new relation: the object query
// of the items of that side (class, name, property values, attributes), with
// the parameters of the identification queries. side lists those items.
std::string ImportEndQuery(const TImportColumns& items, int side, int generation, int sol, std::vector<int>& sideItems);

// A 4.x read of the import with the tables the server's commands keep
// (objects, their places, values and links) read through the views that
// show only what the user's rights let him read: client SQL of a user who
// is no administrator may read those tables no other way.
std::string ImportReadsThroughViews(const std::string& sql);

}  // namespace kx
