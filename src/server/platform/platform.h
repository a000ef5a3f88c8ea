#pragma once
// TPlatform: the data platform over one TIBDatabase with its single
// transaction and one shared statement. Login, transactions and the history
// database live here; the repository operations of the other topics are
// TPlatform members defined in files of their own.
//
// The transaction pattern: an operation that needs a transaction begins with
// StartTransaction and owns the transaction only when that returned true;
// only an owner ends it (Commit with its error text; Rollback on failure where
// the operation says so). Errors are reported as text with every CR LF
// written as the two characters "\n" (OneLineError).
#include <cstdint>
#include <string>

#include "server/platform/base_platform.h"

namespace kx {

class TPlatform : public TBasePlatform {
public:
    explicit TPlatform(TWSClientInstance* client = nullptr);
    ~TPlatform() override;

    int ClientUFD = 0;          // the client's user-form cache number
    std::string TransactionID;  // request id of a client's explicit transaction
    int AdminLevel = -1;        // cached rights level on 4.x databases; -1 = not read
    std::string ScriptErrors;   // lines collected by the script runner's events
    std::string ServerVersion;  // the server's version text, from the login

    // Opens the database and checks its version. errorText holds the label of
    // the last step (or the error); judge the login by its result alone.
    bool Login(const std::string& alias, const std::string& database,
               const std::string& userName, const std::string& password,
               const std::string& role, const std::string& charSet, std::string& errorText,
               std::string& dbVersion, std::string& dbType, bool commonDatabase = false,
               const std::string& serverVersion = {});

    TIBTransaction* GetHistoryTransaction() override;
    TIBDatabase* GetDatabase() override { return Database.get(); }
    void Disconnect() override;
    bool InTransaction() override;
    bool StartTransaction() override;
    // Commits an active transaction (TryCommit: on failure rolls back and
    // appends the error). Without a transaction: true; after the connection
    // was lost: false with the reason, never success.
    bool Commit(std::string& errorText) override;
    bool Rollback() override;
    // false when a transaction is already active; otherwise starts one.
    bool BeginOwnTransaction(std::string& errorText);
    bool RollbackWithError(std::string& errorText);

    bool IsDBVersionAtLeast(int major, int minor, int release, int build) const;
    // Reads the server kind text of Database into ServerKind; false when empty.
    bool ReadServerKind();
    // The four dot-separated numbers of a version text; a part that is not a number gives 0.
    static void ParseDBVersion(const std::string& text, uint8_t& major, uint8_t& minor,
                               uint8_t& release, uint8_t& build);

    void ScriptParseError(TIBScript& sender, const std::string& error,
                          const std::string& statement, int line);
    void ScriptExecuteError(TIBScript& sender, const std::string& error,
                            const std::string& statement, int line, bool& ignore);

protected:
    // The trimmed first column of the first row of a SELECT; empty without a row.
    std::string SelectFirstValue(const std::string& sql);

private:
    bool LoginCommonDatabase(std::string& errorText, std::string& dbVersion);
    bool LoginCheckVersion(std::string& errorText, std::string& dbVersion, std::string& dbType);
    void CloseHistory();
};

// The history database of a database file: "_HIST" before a final ".fdb"
// (any letter case, kept); empty for a name without that ending.
std::string GetHistoryDatabaseName(const std::string& databaseFileName);

// The database name as the platform opens it: a Windows drive path ("C:\...")
// gets "localhost:" in front; every other name stays as it is.
std::string PlatformDatabaseName(const std::string& database);

}  // namespace kx
