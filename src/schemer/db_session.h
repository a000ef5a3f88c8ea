#pragma once
// The installer's view of one open database: its connection, the single
// transaction and one statement, with the few patterns every schema step
// uses (a statement in a transaction of its own, existence tests with bound
// names, reading a row as name=value pairs).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"

namespace kx::schemer {

class TDbSession {
public:
    TDbSession(TIBDatabase& database, TIBTransaction& transaction);

    TIBDatabase& Database() { return database_; }
    TIBTransaction& Transaction() { return transaction_; }
    TIBSQL& Query() { return query_; }

    // Runs work in a transaction of its own and commits; on an error rolls
    // back and raises it again. An open transaction is committed first.
    void InOwnTransaction(const std::function<void()>& work);
    // Runs one statement without parameters in the current transaction.
    void Exec(const std::string& sql);
    // A select with the named text parameters: true when a row came back.
    bool HasRow(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params = {});
    // The first row of a select as name=value pairs (trimmed texts); empty
    // when no row came back.
    std::vector<std::pair<std::string, std::string>> FirstRow(const std::string& sql);
    // Rolls back when a transaction is active; never raises.
    void RollbackQuietly();
    void CommitIfActive();

private:
    void Open(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params);

    TIBDatabase& database_;
    TIBTransaction& transaction_;
    TIBSQL query_;
};

}  // namespace kx::schemer
