// Installing a whole solution data document in one transaction: the root's
// solution rows first, then every table and command element in document
// order; what was installed before a failure stays and is committed.
#include "common/text/str_utils.h"
#include "schemer/installer_log.h"
#include "schemer/solution_log.h"
#include "schemer/solution_nodes.h"
#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"

namespace kx::schemer {

namespace {

bool InstallTable(TDataNodes& table, TIBSQL& sql, TQV_Logger& log) {
    TLogBlockGuard block(log, table.GetCaption());
    if (!table.InstallItems(table.ItemName(), sql)) {
        log.LogLevel(TLogMsgType::ERROR, table.GetCaption() + ": nahrání selhalo.");
        return false;
    }
    log.Log(table.GetCaption() + " nahrány.");
    return true;
}

}  // namespace

bool TSolutions::make(TIBSQL& sql) {
    TQV_Logger& log = GetLogger();
    if (!sql.Database || !sql.Database->IsOpen()) throw EAssertionFailed("The database is not connected.");
    if (sql.Transaction->GetInTransaction()) throw EAssertionFailed("The transaction is active.");
    sql.Transaction->StartTransaction();
    bool result = false;
    try {
        {
            TLogBlockGuard block(log, "Řešení");
            result = InstallItems("SOL", sql);
            log.Log(result ? "Řešení nahrány." : "Nahrání řešení selhalo.");
        }
        for (size_t i = 0; result && i < Count(); ++i) {
            current_ = i;
            if (Child(i).IsTable()) result = InstallTable(static_cast<TDataNodes&>(Child(i)), sql, log);
        }
    } catch (const EDBError& e) {
        log.LogLevel(TLogMsgType::EXCEPTION, "*** MAIN *** Chyba SQL: \r\n" + TrimWhiteSpace(sql.SQL()) +
                                                 "\r\nVyjímka:\r\n" + e.what());
        result = false;
    } catch (const std::exception& e) {
        log.LogLevel(TLogMsgType::EXCEPTION, std::string("*** MAIN *** \r\nVyjímka:\r\n") + e.what());
        result = false;
    }
    for (const auto& caption : unwritten_)
        log.LogLevel(TLogMsgType::ERROR, "Záznam nebyl zapsán: " + caption);
    if (!unwritten_.empty()) result = false;
    sql.Close();
    sql.Transaction->Commit();
    return result;
}

}  // namespace kx::schemer
