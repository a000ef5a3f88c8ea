#pragma once
// Worker commands that only read the database. A pooled worker runs them
// in its connection's read-only, read-committed transaction, which costs no
// transaction start or commit (and so no disk write); every other command
// runs in a read-write transaction of its own as before.
#include <span>
#include <string_view>

namespace kx {

bool IsReadOnlyCommand(std::string_view command);
// Every command IsReadOnlyCommand accepts.
std::span<const std::string_view> ReadOnlyCommands();

// The database refused a write because the transaction only reads (for
// example a selectable procedure that inserts): the command wrote nothing
// and is run again in a read-write transaction.
bool IsReadOnlyRefusal(std::string_view errorText);

// The text names a monitoring table (MON$..., in any case). Their
// figures are one snapshot per transaction, taken at the first read, so such
// a statement runs in a transaction of its own rather than in the kept read
// transaction, whose snapshot would grow as old as the connection.
bool ReadsMonitoringTables(std::string_view sql);

}  // namespace kx
