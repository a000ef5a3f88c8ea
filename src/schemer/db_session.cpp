#include "schemer/db_session.h"

namespace kx::schemer {

TDbSession::TDbSession(TIBDatabase& database, TIBTransaction& transaction)
    : database_(database), transaction_(transaction), query_(&database, &transaction) {}

void TDbSession::RollbackQuietly() {
    try {
        query_.Close();
        if (transaction_.GetInTransaction()) transaction_.Rollback();
    } catch (...) {
        // Nothing more can be done about a connection that cannot roll back.
    }
}

void TDbSession::CommitIfActive() {
    query_.Close();
    if (transaction_.GetInTransaction()) transaction_.Commit();
}

void TDbSession::InOwnTransaction(const std::function<void()>& work) {
    CommitIfActive();
    transaction_.StartTransaction();
    try {
        work();
        query_.Close();
        transaction_.Commit();
    } catch (...) {
        RollbackQuietly();
        throw;
    }
}

void TDbSession::Open(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params) {
    query_.Close();
    query_.SetSQL(sql);
    if (!params.empty()) {
        query_.Prepare();
        for (const auto& [name, value] : params) query_.ParamByName(name).SetAsString(value);
    }
    query_.ExecQuery();
}

void TDbSession::Exec(const std::string& sql) {
    Open(sql, {});
    query_.Close();
}

bool TDbSession::HasRow(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& params) {
    Open(sql, params);
    bool row = query_.GetOpen() && !query_.GetEOF();
    query_.Close();
    return row;
}

std::vector<std::pair<std::string, std::string>> TDbSession::FirstRow(const std::string& sql) {
    Open(sql, {});
    std::vector<std::pair<std::string, std::string>> row;
    if (query_.GetOpen() && !query_.GetEOF()) {
        for (int i = 0; i < query_.FieldCount(); ++i) {
            TIBXSQLVAR& f = query_.GetFields(i);
            row.emplace_back(f.GetName(), f.GetAsTrimString());
        }
    }
    query_.Close();
    return row;
}

}  // namespace kx::schemer
