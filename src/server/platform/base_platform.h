#pragma once
// TBasePlatform: what engines and handlers call on a data platform. The
// platform carries out every repository operation against one database, on
// one thread (the pool worker, the main thread for a session, a service).
//
// Its virtual operations are declared here in the order of the platform's
// operation table; the owners of the later topics (templates, selections,
// query runs, generic SQL) add theirs after the transaction group.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "common/expr/expr_evaluator.h"
#include "server/db/ib_database.h"
#include "server/db/ib_script.h"
#include "server/db/ib_sql.h"
#include "common/records/rpl_key.h"

namespace kx {

class TWSClientInstance;
class XmlNode;  // the client session a platform serves (server runtime)

// Server kind texts, by their index in ServerKind.
inline constexpr const char* kServerKinds[] = {"", "Ib6", "Fb", "Fb2", "mySQL"};
inline constexpr uint8_t kServerKindOther = 5;  // "Fb25", "MsSQL", ...

class TBasePlatform {
public:
    TBasePlatform();
    virtual ~TBasePlatform();
    TBasePlatform(const TBasePlatform&) = delete;
    TBasePlatform& operator=(const TBasePlatform&) = delete;

    // The expression evaluator (";" between arguments, "." as decimal point,
    // "#" before hexadecimal numbers) and the general one, its fallback.
    TExprEvaluator ExpressionParser = TExprEvaluator::Number(".");
    TExprEvaluator ReportParser = TExprEvaluator::General();
    // The second connection, to the history database; null until first used.
    std::unique_ptr<TIBDatabase> HistoryDatabase;
    std::unique_ptr<TIBTransaction> HistoryTransaction;
    // Opening the history database failed for a missing file: no more attempts.
    bool HistoryMissing = false;
    TWSClientInstance* Client = nullptr;  // null for worker and service platforms
    uint8_t ServerKind = 0;               // index in kServerKinds, or kServerKindOther
    std::string Alias;
    std::string DBVersion;
    uint8_t DBVersionMajor = 0, DBVersionMinor = 0, DBVersionRelease = 0, DBVersionBuild = 0;
    std::string DBType;
    // The login refuses a database whose server kind text is empty.
    bool CheckServerKind = true;
    // The main connection, its transaction, the shared statement and script runner.
    std::unique_ptr<TIBDatabase> Database;
    std::unique_ptr<TIBTransaction> Transaction;
    std::unique_ptr<TIBSQL> Query;
    std::unique_ptr<TIBScript> Script;
    // The solution library connection (opened and closed by its operations).
    std::unique_ptr<TIBDatabase> LibraryDatabase;
    std::unique_ptr<TIBTransaction> LibraryTransaction;
    std::unique_ptr<TIBSQL> LibraryQuery;
    // Folder of the solution library, with a trailing "/".
    std::string LibraryFolder;

    // 1. The transaction of the history database, or null.
    virtual TIBTransaction* GetHistoryTransaction();
    // 2. The main database.
    virtual TIBDatabase* GetDatabase() = 0;
    // 3. Closes the statements, rolls back, closes the database.
    virtual void Disconnect() = 0;
    // 4. Connected and in a transaction.
    virtual bool InTransaction() = 0;
    // 5. Starts a transaction unless one is active; true when it started one.
    virtual bool StartTransaction() = 0;
    // 6. Commits an active transaction; a failure is appended to errorText.
    virtual bool Commit(std::string& errorText) = 0;
    // 7. Rolls back an active transaction.
    virtual bool Rollback() = 0;

    // 28-38. Generic SQL operations (platform_generic_sql.cpp). Each clears its
    // text first and reports failures as text (CR LF as "\n"), not by raising;
    // a failing transaction start is the exception. Streams hold wire bytes.
    //
    // A SELECT's rows as a plain-text DATASET document or, asText, a text
    // table. Unless takeWholeText, "first [last] " in front of the text is a
    // row range. isEmpty (when given): no column or no row.
    // "noSelectStatement" for a text that is not a SELECT or WITH.
    virtual bool SqlSelect(const std::string& sql, std::ostream& out, std::string& errorText,
                           bool asText, bool* isEmpty = nullptr, bool takeWholeText = true) = 0;
    // The same with values from a parameter document (DATASET); the row range
    // is always read; an empty sql is the document's CDATA text (no range).
    // The DATASET goes through the streaming writer, with or without types.
    virtual bool SqlSelectParams(const std::string& sql, std::string_view params, std::ostream& out,
                                 std::string& errorText, bool asText, bool withTypes) = 0;
    // A SELECT that produced at least one row; any error gives false.
    virtual bool ExecSQL(const std::string& sql) = 0;
    // The first two columns of the first row as a key ((0, 0) without one).
    virtual bool SelectKey(const std::string& sql, TRPL_KEY& key) = 0;
    // The trimmed text of the first column of the first row; empty without a
    // row, for NULL or on any error.
    virtual std::string SelectValue(const std::string& sql) = 0;
    // One statement; resultText is the count of rows affected, or the error.
    virtual bool SqlExec(const std::string& sql, std::string& resultText) = 0;
    // The same with values from a parameter document; an empty sql is the
    // document's CDATA text.
    virtual bool SqlExecParams(const std::string& sql, std::string_view params,
                               std::string& resultText) = 0;
    // Writes one record element on a 3.x database inside the caller's
    // transaction: an "insert ... (%s) values(%s)" or "update ... set %s ..."
    // template gets the record's columns (leaving the two key columns out when
    // asked); every child element must name a parameter. key (when given)
    // takes the values of the key columns.
    virtual bool SqlExecRecord(const std::string& sqlTemplate, const XmlNode& record,
                               bool leaveKeysOut, const std::string& dbIdColumn,
                               const std::string& idColumn, TRPL_KEY* key,
                               std::string& resultText) = 0;
    // An SQL script (statements ended by ";"). A script that is not run, or
    // does not run through, is a failure.
    virtual bool ExecScriptStream(std::string_view script, std::string& errorText) = 0;
    virtual bool ExecScript(const std::string& script, std::string& errorText) = 0;
    // New key halves from generators on a 3.x database: DbID from
    // rpl_db_guid, ID from the named generator (never 0).
    virtual bool NewKey(bool wantDbID, bool wantID, TRPL_KEY& key, const std::string& generator,
                        std::string& errorText) = 0;

    // Evaluates with the expression parser; on its failure or "NAN" with the
    // report parser, whose value counts unless empty or null; else the text
    // itself (keepText) or empty. Null parsers mean the platform's own.
    std::string EvaluateExpression(std::string_view text, bool keepText, TExprEvaluator* parser = nullptr,
                                   TExprEvaluator* reportParser = nullptr);
    // True when the expression parser gives "1", "True", "Yes" or "Ano"; on
    // its failure or "NAN" the truth of the report parser's value; errors
    // give false.
    bool EvaluateCondition(std::string_view text, TExprEvaluator* parser = nullptr,
                           TExprEvaluator* reportParser = nullptr);

    // Writes the bytes of a text of at most 255 characters.
    static void WriteShortText(std::ostream& stream, std::string_view text);
    // One DATASET column element for a blob field: <name type="..."> with the
    // blob in a CDATA section (a text blob as character references, any other
    // kind in Base64), or <name type="..." isNull="1" />.
    static void WriteFieldXML(std::ostream& stream, std::string_view elementName,
                              TIBXSQLVAR& field);
    // key := (0, 0), then each half from the integer text of the node that the
    // relative XPath selects below the element (0 when missing or no number).
    static void ReadKeyElement(std::string_view dbPath, std::string_view idPath,
                               const XmlNode& element, TRPL_KEY& key);
};

}  // namespace kx
