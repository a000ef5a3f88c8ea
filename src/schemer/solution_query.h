#pragma once
// Nodes made from a query, to be written as a solution document: the
// table's columns are declared by the query's field types and every row
// becomes a record of the class registered for the table's item name.
#include "schemer/solution_nodes.h"

namespace kx {
class TIBSQL;
}

namespace kx::schemer {

// Declares the query's columns on the table (integers N, the first blob
// named NOTE or DESCRIPTION CB, other blobs EB, the rest QT) and adds a
// record for every row from the current one on. The query is open.
void InitFromQuery(TDataNodes& table, TIBSQL& query);

// A record of the table from the query's current row (not added).
std::unique_ptr<TDataNode> CreateFromQuery(TDataNodes& table, TIBSQL& query);

}  // namespace kx::schemer
