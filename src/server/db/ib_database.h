#pragma once
// TIBDatabase (one provider connection), TIBTransaction (a handle on its single
// transaction) and TIBDatabaseInfo (server kind, structure version, users).
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "server/db/db_file_identity.h"
#include "server/db/db_library.h"

namespace kx {

class TIBXSQLDA;

class TIBDatabase {
public:
    TIBDatabase();
    ~TIBDatabase();  // closes
    TIBDatabase(const TIBDatabase&) = delete;
    TIBDatabase& operator=(const TIBDatabase&) = delete;

    // name=value lines: DATABASE_NAME, user_name, sql_role_name, lc_ctype, password.
    std::vector<std::string> Params;
    std::string ParamValue(const std::string& name) const;
    void SetParamValue(const std::string& name, const std::string& value);

    // Loads the provider (unless loaded) and opens; EDatabaseError
    // "DB open error: <connect string without the password>" on failure.
    void Open();
    // Like Open, but creates the database ("DB create error: ").
    void CreateDatabase();
    void Close();

    bool AddUser(const std::string& user, const std::string& password,
                 const std::string& firstName, const std::string& middleName,
                 const std::string& lastName);
    bool ModifyUser(const std::string& user, const std::string& password,
                    const std::string& firstName, const std::string& middleName,
                    const std::string& lastName);
    bool DeleteUser(const std::string& user, const std::string& password,
                    const std::string& firstName, const std::string& middleName,
                    const std::string& lastName);

    void SetDatabaseName(const std::string& name) { SetParamValue("DATABASE_NAME", name); }
    std::string GetDatabaseName() const { return ParamValue("DATABASE_NAME"); }
    // The provider's last error text (consumed); empty without a library.
    std::string GetLastError();
    // A library is loaded and the provider reports the database connected.
    bool GetConnected();
    // A library is loaded (the database was opened and not closed since).
    bool IsOpen() const { return library_ != nullptr; }

    TDBHandle Handle() const { return handle_; }
    TDBLIBRARY* Library() const { return library_.get(); }
    // "db_" followed by the decimal address of the object.
    std::string Name() const;
    // The Params lines joined by ";", a ";" inside a value doubled
    // (optionally without the password value).
    std::string ConnectString(bool withPassword = true) const;

    // Before a transaction starts or commits: when another file has taken
    // the place of the one opened (a restore), the connection is dropped as
    // a lost one and EDatabaseError says why; nothing more goes into the
    // unlinked file.
    void RefuseReplacedFile();

    // Statement lists bound to this database; Close detaches them.
    void RegisterList(TIBXSQLDA* list) { lists_.insert(list); }
    void UnregisterList(TIBXSQLDA* list) { lists_.erase(list); }

private:
    bool UserAction(int action, const std::string& user, const std::string& password,
                    const std::string& firstName, const std::string& middleName,
                    const std::string& lastName);
    void OpenWith(bool create);

    void DetachLists();

    TDBHandle handle_ = 0;
    std::unique_ptr<TDBLIBRARY> library_;
    TDbFileIdentity file_;
    std::set<TIBXSQLDA*> lists_;
};

class TIBTransaction {
public:
    explicit TIBTransaction(TIBDatabase* database = nullptr) : DefaultDatabase(database) {}
    TIBDatabase* DefaultDatabase;
    // While set, StartTransaction starts a transaction that only reads
    // (read-only, read-committed): the owner knows its work writes nothing.
    bool ReadsOnly = false;

    void StartTransaction();
    void Commit();
    void Rollback();  // not checked
    // The plain operation; a failure is appended to errorText (after CR LF
    // when it is not empty) and the result is false. TryCommit then rolls back.
    bool TryStartTransaction(std::string& errorText);
    bool TryCommit(std::string& errorText);
    bool TryRollback(std::string& errorText);
    bool GetInTransaction();

private:
    TDBLIBRARY& RequireLibrary();

    // The transaction started only reads: its commit writes nothing, so it
    // needs no look at the database file.
    bool reading_ = false;
};

class TIBDatabaseInfo {
public:
    explicit TIBDatabaseInfo(TIBDatabase* database = nullptr) : Database(database) {}
    TIBDatabase* Database;
    std::vector<std::string> UserNames;

    // "MsSQL", "Fb", "Fb2", "Fb25" or empty.
    std::string GetServerKind();
    // major * 65535 + minor.
    intptr_t GetODSVersion();
    const std::vector<std::string>& GetUserNames();

private:
    TDBLIBRARY& RequireLibrary();
};

}  // namespace kx
