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

}  // namespace kx
