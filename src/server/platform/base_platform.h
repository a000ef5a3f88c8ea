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

#include "server/db/ib_database.h"
#include "server/db/ib_script.h"
#include "server/db/ib_sql.h"
#include "common/rpl_key.h"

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
