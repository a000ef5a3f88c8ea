#pragma once
// One database connection of the provider: attachment, its single
// transaction, its cursors and its last error text.
#include <ibase.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/db/provider_abi.h"
#include "server/providers/firebird/fb_database_room.h"
#include "server/providers/firebird/fb_statement.h"
#include "server/providers/firebird/fb_statement_cache.h"

namespace kx::fb {

// A result set under a cursor name, positioned on its current row.
class Cursor {
public:
    // inRead: opened in the connection's kept read transaction.
    Cursor(std::unique_ptr<Statement> statement, bool inRead);
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    bool InRead() const { return inRead_; }
    const kx_field_list* FieldList() const {
        return reinterpret_cast<const kx_field_list*>(fieldList_.data());
    }
    bool Eof() const { return eof_; }
    bool Next();
    // The transaction ended: the cursor keeps its current row and has no more.
    void EndOfTransaction() { eof_ = true; }
    // -1 when the cursor has no such field.
    int FieldIndex(const char* name);
    const void* Value(int field);
    bool IsNull(int field);
    // The blob of a field, as a block of size bytes (+2 zero bytes) owned by the caller.
    const void* Blob(int field, int32_t& size);
    std::unique_ptr<Statement> Release() { return std::move(statement_); }

private:
    int64_t BlobLength(const XSQLVAR& var);
    Connection& connection_;
    std::unique_ptr<Statement> statement_;
    std::vector<char> fieldList_;
    std::vector<std::string> names_;
    std::vector<std::vector<char>> values_;
    std::vector<int> types_;
    bool eof_ = false;
    bool inRead_ = false;
    size_t hint_ = 0;
};

class Connection {
public:
    Connection() = default;
    ~Connection();

    void Attach(const std::map<std::string, std::string>& params);
    void Create(const std::map<std::string, std::string>& params);
    void Detach();

    void StartTransaction();
    // Reads only: the connection's read-only, read-committed transaction,
    // started once and kept open (it holds back no garbage collection), so
    // a read costs no transaction start or commit and no disk write. Commit
    // and Rollback end its use, not the transaction itself.
    void StartReadTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return tr_ != 0; }
    // The transaction changed definitions (tables, procedures, grants):
    // the engine applies them when it commits.
    bool ChangesDefinitions() const { return tr_ != 0 && definitions_; }
    bool Connected() const { return db_ != 0 && !lost_; }
    // The server ended the attachment and its transactions: their handles
    // are released here, so the next start reaches the engine and answers
    // its own error instead of a transaction still thought active.
    void MarkLost();

    // A statement for the text: the one fetch_params prepared, one kept
    // from an earlier read, or a new one.
    std::unique_ptr<Statement> TakeStatement(const std::string& sql);
    void KeepPrepared(std::unique_ptr<Statement> statement);
    // Frees every statement kept between uses (not those of open cursors).
    void DropKeptStatements();
    // Definitions are about to change: what the connection keeps between
    // uses (statements, the read transaction when no read runs in it) would
    // hold them in use or describe them as they were, and goes.
    void LetDefinitionsChange();
    size_t KeptStatements() const { return kept_.Size(); }

    // Value blocks for a cursor's n columns: those closed cursors gave back
    // first, so that a cursor does not make and clear 11 KB per column anew.
    std::vector<std::vector<char>> TakeValueBlocks(size_t n);
    // A closed cursor's blocks; the connection keeps up to kSpareValueBlocks.
    void GiveBackValueBlocks(std::vector<std::vector<char>>& blocks);
    static constexpr size_t kSpareValueBlocks = 64;

    int32_t FetchParams(const std::string& sql, kx_param_callback callback, void* userData);
    const kx_field_list* OpenCursor(const std::string& name, const std::string& sql,
                                    kx_param_callback callback, void* userData);
    void CloseCursor(const std::string& name);
    Cursor* FindCursor(const char* name);
    int32_t Execute(const std::string& sql, kx_param_callback callback, void* userData);

    int32_t OdsVersion();
    // A block of user names, CR LF separated, owned by the caller; nullptr when none.
    const char* UserList();
    void ManageUser(int32_t action, const std::string& params);

    isc_db_handle* Db() { return &db_; }
    isc_tr_handle* Tr() { return &tr_; }
    // The transaction for preparing: the open one, or the kept read transaction.
    isc_tr_handle* PrepareTransaction();
    // Before anything is written: refused while a local file's disk is full.
    void CheckRoomToWrite() {
        if (room_) room_->CheckBeforeWrite();
    }

    std::string LastError;

private:
    void ExecuteImmediate(const std::string& sql);
    // Runs again, up to the given count, when the engine's user manager had
    // its security database attachment shut down under the statement.
    void ExecuteImmediate(const std::string& sql, int retriesOnUserManagerShutdown);
    void CloseAllCursors();
    // The cursors of a transaction that ended: each keeps its current row.
    void EndCursors();
    void EndRead();
    isc_tr_handle* ReadTransaction();

    isc_db_handle db_ = 0;
    isc_tr_handle tr_ = 0;
    isc_tr_handle readTr_ = 0;  // kept open while attached
    bool reading_ = false;      // tr_ is readTr_
    bool lost_ = false;
    bool definitions_ = false;  // tr_ ran a definition statement
    std::unique_ptr<Statement> prepared_;  // by fetch_params, for the next use
    // Statements that ran, their cursors closed, ready to run again in any
    // transaction: a statement handle outlives the transaction it ran in.
    StatementCache kept_;
    // Before the cursors: theirs come back here when they go.
    std::vector<std::vector<char>> spareBlocks_;
    std::unordered_map<std::string, std::unique_ptr<Cursor>> cursors_;
    Cursor* lastCursor_ = nullptr;
    std::string lastCursorName_;
    std::shared_ptr<DatabaseRoom> room_;  // of a local database file
};

}  // namespace kx::fb
