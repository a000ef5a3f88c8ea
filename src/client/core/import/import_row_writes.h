#pragma once
// The writes of one import row on a 4.x database as a list of the server's
// writeObjects: the new object (or link) with its own columns and property
// values. The server checks the user's rights on each write and runs the
// list inside the import's transaction; a refused list leaves nothing of
// the row. Values travel as element text, never inside SQL.
#include <string>

#include "client/core/import/import_run.h"

namespace kx {

// The variable that names the new object or link in the server's reply.
inline constexpr const char* kImportFoundVar = "FOUND";

// An object row: keys.Found empty makes the object under keys.Parent (none:
// the top level) of class keys.Class, named name when hasName. Each list is
// empty when the row has nothing to write.
std::string ImportObjectRowWrites(const TImportRunSetup& setup, const TImportRow& row, const TImportRowKeys& keys,
                                  bool hasName, const std::string& name);
// A relation row: keys.Found empty makes the link keys.From to keys.To of
// the relation keys.Relation.
std::string ImportRelationRowWrites(const TImportRunSetup& setup, const TImportRow& row, const TImportRowKeys& keys);

}  // namespace kx
