#include "server/providers/firebird/fb_connection.h"

#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "server/providers/firebird/fb_engine_hold.h"
#include "server/providers/firebird/fb_error.h"
#include "server/providers/firebird/fb_sql_text.h"
#include "server/providers/firebird/fb_values.h"

namespace kx::fb {

namespace {

// Seconds a statement waits for a locked record before it fails.
constexpr int32_t kLockTimeout = 30;

void AddDpb(std::string& dpb, char item, const std::string& value) {
    if (value.size() > 255) throw FbError("Connection parameter too long");
    dpb += item;
    dpb += static_cast<char>(value.size());
    dpb += value;
}

void AddDpbNumber(std::string& dpb, char item, int32_t value) {
    dpb += item;
    dpb += static_cast<char>(4);
    for (int i = 0; i < 4; ++i) dpb += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string OwnProgramPath() {
    std::error_code ec;
    const std::string path = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    return path.size() < 250 ? path : path.substr(path.size() - 250);
}

std::string Param(const std::map<std::string, std::string>& params, const char* name) {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// The parameter block of an attachment (or a creation). Every text of ours is
// UTF-8, the file name included: without isc_dpb_utf8_filename the client
// would take the name and the other texts of the block in the process's
// locale and fail on a non-ASCII letter in a C locale.
std::string ConnectDpb(const std::map<std::string, std::string>& params) {
    std::string dpb(1, static_cast<char>(isc_dpb_version1));
    AddDpb(dpb, isc_dpb_utf8_filename, "");
    AddDpb(dpb, isc_dpb_user_name, Param(params, "user_name"));
    AddDpb(dpb, isc_dpb_password, Param(params, "password"));
    if (!Param(params, "sql_role_name").empty())
        AddDpb(dpb, isc_dpb_sql_role_name, Param(params, "sql_role_name"));
    // Texts cross the provider interface as UTF-8; the client converts.
    AddDpb(dpb, isc_dpb_lc_ctype, "UTF8");
    // The embedded engine names no process in its monitoring tables: a setup
    // that waits for a database tells who holds it by these.
    AddDpbNumber(dpb, isc_dpb_process_id, static_cast<int32_t>(getpid()));
    AddDpb(dpb, isc_dpb_process_name, OwnProgramPath());
    // "force_write" switches the database's synchronous writes off ("0") or
    // on ("1"); the setup writes a new database without them and switches
    // them on when it is done.
    const std::string forceWrite = Param(params, "force_write");
    if (forceWrite == "0" || forceWrite == "1")
        AddDpb(dpb, isc_dpb_force_write, std::string(1, static_cast<char>(forceWrite == "1")));
    return dpb;
}

// A program with handlers of its own for SIGTERM and SIGINT stops its
// sessions itself when one comes. The client library handles them too: its
// shutdown would take the engine away under the sessions that are still
// stopping. That shutdown is refused; the one at exit still runs.
int RefuseSignalShutdown(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

bool HandledByProgram(int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) return false;
    if (current.sa_flags & SA_SIGINFO) return current.sa_sigaction != nullptr;
    return current.sa_handler != SIG_DFL && current.sa_handler != SIG_IGN;
}

void KeepEngineThroughSignals() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!HandledByProgram(SIGTERM) && !HandledByProgram(SIGINT)) return;
        Status st;
        fb_shutdown_callback(st.get(), RefuseSignalShutdown, fb_shut_confirmation, nullptr);
    });
}

std::string ReadWriteTpb() {
    std::string tpb = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                       isc_tpb_rec_version, isc_tpb_wait, isc_tpb_lock_timeout, 4};
    for (int i = 0; i < 4; ++i) tpb += static_cast<char>((kLockTimeout >> (8 * i)) & 0xFF);
    return tpb;
}

std::string ReadOnlyTpb() {
    return {isc_tpb_version3, isc_tpb_read, isc_tpb_read_committed, isc_tpb_rec_version,
            isc_tpb_nowait};
}

void StartOn(isc_db_handle* db, isc_tr_handle* tr, const std::string& tpb) {
    Status st;
    isc_start_transaction(st.get(), tr, 1, db, static_cast<unsigned short>(tpb.size()),
                          tpb.data());
    st.Check();
}

// Quotes a user name as an SQL identifier unless it is a plain one.
// A user name goes into account statements as a quoted identifier, and only
// a name that the engine's account names can hold.
std::string UserIdentifier(const std::string& name) {
    if (name.empty()) throw FbError("Empty user name");
    if (name.size() > 31) throw FbError("User name longer than 31 characters");
    for (unsigned char c : name)
        if (c == '"' || c < 0x20 || c == 0x7F) throw FbError("Invalid character in a user name");
    // A plain name means the account the engine would name unquoted: upper case.
    std::string text = name;
    if (IsPlainIdentifier(text))
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "\"" + text + "\"";
}

std::map<std::string, std::string> ParseLines(const std::string& text) {
    std::map<std::string, std::string> result;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        size_t eq = line.find('=');
        if (eq != std::string::npos) {
            std::string key = line.substr(0, eq);
            for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            result[key] = line.substr(eq + 1);
        }
        start = end + 1;
    }
    return result;
}

}  // namespace

Connection::~Connection() {
    try {
        Detach();
    } catch (...) {
    }
}

void Connection::Attach(const std::map<std::string, std::string>& params) {
    Detach();
    const std::string path = Param(params, "database_name");
    if (path.empty()) throw FbError("Empty database name");
    const std::string dpb = ConnectDpb(params);
    KeepEngineThroughSignals();
    Status st;
    isc_attach_database(st.get(), 0, path.c_str(), &db_, static_cast<short>(dpb.size()),
                        dpb.data());
    if (st.Failed()) db_ = 0;
    st.Check();
    HoldEmbeddedEngine();
    room_ = DatabaseRoom::For(path);
    lost_ = false;
}

void Connection::Create(const std::map<std::string, std::string>& params) {
    Detach();
    const std::string path = Param(params, "database_name");
    if (path.empty()) throw FbError("Empty database name");
    std::string charset = Param(params, "lc_ctype");
    if (charset.empty()) charset = "UTF8";
    if (!IsPlainIdentifier(charset)) throw FbError("Invalid character set name: " + charset);
    std::string dpb = ConnectDpb(params);
    AddDpbNumber(dpb, isc_dpb_sql_dialect, kSqlDialect);
    AddDpb(dpb, isc_dpb_set_db_charset, charset);
    const std::string pageSize = Param(params, "page_size");
    if (!pageSize.empty()) {
        if (pageSize.size() > 5 || pageSize.find_first_not_of("0123456789") != std::string::npos)
            throw FbError("Invalid page size: " + pageSize);
        AddDpbNumber(dpb, isc_dpb_page_size, std::stoi(pageSize));
    }
    KeepEngineThroughSignals();
    Status st;
    isc_create_database(st.get(), 0, path.c_str(), &db_, static_cast<short>(dpb.size()),
                        dpb.data(), 0);
    if (st.Failed()) db_ = 0;
    st.Check();
    HoldEmbeddedEngine();
    room_ = DatabaseRoom::For(path);
    lost_ = false;
}

void Connection::CloseAllCursors() {
    for (auto& [name, cursor] : cursors_) {
        auto statement = cursor->Release();
        if (statement) statement->CloseCursor();
    }
    cursors_.clear();
    lastCursor_ = nullptr;
    lastCursorName_.clear();
}

void Connection::Detach() {
    CloseAllCursors();
    DropKeptStatements();
    Status st;
    if (tr_ && !reading_) isc_rollback_transaction(st.get(), &tr_);
    tr_ = 0;
    reading_ = false;
    if (readTr_) isc_commit_transaction(st.get(), &readTr_);
    readTr_ = 0;
    if (db_) isc_detach_database(st.get(), &db_);
    db_ = 0;
    room_.reset();
    lost_ = false;
}

void Connection::MarkLost() {
    lost_ = true;
    EndCursors();
    DropKeptStatements();
    Status st;
    if (tr_ && !reading_) fb_disconnect_transaction(st.get(), &tr_);
    if (readTr_) fb_disconnect_transaction(st.get(), &readTr_);
    tr_ = 0;
    readTr_ = 0;
    reading_ = false;
}

void Connection::StartTransaction() {
    if (!db_) throw FbError("The database is not open");
    if (tr_) throw FbError("A transaction is already active");
    StartOn(&db_, &tr_, ReadWriteTpb());
}

isc_tr_handle* Connection::ReadTransaction() {
    if (!readTr_) StartOn(&db_, &readTr_, ReadOnlyTpb());
    return &readTr_;
}

void Connection::StartReadTransaction() {
    if (!db_) throw FbError("The database is not open");
    if (tr_) throw FbError("A transaction is already active");
    tr_ = *ReadTransaction();
    reading_ = true;
}

void Connection::EndCursors() {
    for (auto& [name, cursor] : cursors_) cursor->EndOfTransaction();
}

void Connection::EndRead() {
    // As a commit would: the open cursors end, the reads are over.
    EndCursors();
    tr_ = 0;
    reading_ = false;
}

void Connection::Commit() {
    if (!tr_) throw FbError("No transaction is active");
    if (reading_) return EndRead();
    Status st;
    isc_commit_transaction(st.get(), &tr_);
    if (!st.Failed() || st.ConnectionLost()) {
        // The cursors of the transaction are gone with it, as is the
        // transaction with a lost connection.
        EndCursors();
        tr_ = 0;
        definitions_ = false;
    }
    st.Check();
}

void Connection::Rollback() {
    if (!tr_) return;
    if (reading_) return EndRead();
    Status st;
    isc_rollback_transaction(st.get(), &tr_);
    if (!st.Failed() || st.ConnectionLost()) {
        EndCursors();
        tr_ = 0;
        definitions_ = false;
    }
    st.Check();
}

isc_tr_handle* Connection::PrepareTransaction() {
    if (tr_) return &tr_;
    // Preparing reads the metadata only: the kept read transaction serves.
    return ReadTransaction();
}

std::unique_ptr<Statement> Connection::TakeStatement(const std::string& sql) {
    if (!db_) throw FbError("The database is not open");
    if (prepared_ && prepared_->Sql() == sql) return std::move(prepared_);
    prepared_.reset();
    if (auto kept = kept_.Take(sql)) return kept;
    return std::make_unique<Statement>(*this, sql);
}

void Connection::DropKeptStatements() {
    prepared_.reset();
    kept_.Clear();
}

void Connection::LetDefinitionsChange() {
    DropKeptStatements();
    // The kept read transaction holds what it read in use too: a read that
    // is not running gives it up, the next read starts another.
    if (!readTr_ || reading_) return;
    Status st;
    isc_commit_transaction(st.get(), &readTr_);
    if (st.Failed()) {
        Status ignore;
        isc_rollback_transaction(ignore.get(), &readTr_);
    }
    // Cursors of earlier reads ended with it.
    for (auto& [name, cursor] : cursors_)
        if (cursor->InRead()) cursor->EndOfTransaction();
    readTr_ = 0;
}

std::vector<std::vector<char>> Connection::TakeValueBlocks(size_t n) {
    std::vector<std::vector<char>> blocks(n);
    for (auto& b : blocks) {
        if (!spareBlocks_.empty()) {
            b = std::move(spareBlocks_.back());
            spareBlocks_.pop_back();
        } else {
            b.assign(KX_VALUE_BLOCK_MIN_SIZE, 0);
        }
    }
    return blocks;
}

void Connection::GiveBackValueBlocks(std::vector<std::vector<char>>& blocks) {
    for (auto& b : blocks) {
        if (spareBlocks_.size() >= kSpareValueBlocks) break;
        // A block a long text made larger goes; the next cursor gets one of the usual size.
        if (b.size() == KX_VALUE_BLOCK_MIN_SIZE) spareBlocks_.push_back(std::move(b));
    }
    blocks.clear();
}

void Connection::KeepPrepared(std::unique_ptr<Statement> statement) {
    prepared_ = std::move(statement);
}

int32_t Connection::FetchParams(const std::string& sql, kx_param_callback callback,
                                void* userData) {
    auto statement = TakeStatement(sql);
    statement->ReportParams(callback, userData);
    KeepPrepared(std::move(statement));
    return 1;
}

const kx_field_list* Connection::OpenCursor(const std::string& name, const std::string& sql,
                                            kx_param_callback callback, void* userData) {
    if (!tr_) throw FbError("No transaction is active");
    CloseCursor(name);
    auto statement = TakeStatement(sql);
    if (statement->Type() != isc_info_sql_stmt_select &&
        statement->Type() != isc_info_sql_stmt_select_for_upd)
        throw FbError("The statement returns no rows: " + sql);
    statement->BindParams(callback, userData);
    statement->Execute();
    auto cursor = std::make_unique<Cursor>(std::move(statement), reading_);
    const kx_field_list* fields = cursor->FieldList();
    cursors_[name] = std::move(cursor);
    return fields;
}

void Connection::CloseCursor(const std::string& name) {
    auto it = cursors_.find(name);
    if (it == cursors_.end()) return;
    if (lastCursor_ == it->second.get()) {
        lastCursor_ = nullptr;
        lastCursorName_.clear();
    }
    auto statement = it->second->Release();
    // A statement whose cursor the engine would not close goes.
    if (statement && statement->CloseCursor() && !lost_) kept_.Keep(std::move(statement));
    cursors_.erase(it);
}

Cursor* Connection::FindCursor(const char* name) {
    if (lastCursor_ && lastCursorName_ == name) return lastCursor_;
    auto it = cursors_.find(name);
    if (it == cursors_.end()) return nullptr;
    lastCursor_ = it->second.get();
    lastCursorName_ = name;
    return lastCursor_;
}

int32_t Connection::Execute(const std::string& sql, kx_param_callback callback, void* userData) {
    if (!tr_) throw FbError("No transaction is active");
    auto statement = TakeStatement(sql);
    // A script's COMMIT or ROLLBACK keeps the connection's transaction alive.
    if (statement->Type() == isc_info_sql_stmt_commit ||
        statement->Type() == isc_info_sql_stmt_rollback) {
        Status st;
        if (statement->Type() == isc_info_sql_stmt_commit)
            isc_commit_retaining(st.get(), &tr_);
        else
            isc_rollback_retaining(st.get(), &tr_);
        st.Check();
        definitions_ = false;
        return 0;
    }
    if (statement->Type() == isc_info_sql_stmt_start_trans)
        throw FbError("SET TRANSACTION is not supported here: " + sql);
    const bool definition = statement->Type() == isc_info_sql_stmt_ddl;
    if (definition && !SetsRole(sql)) definitions_ = true;
    // What this connection keeps would hold what the statement changes in use.
    if (definition) kept_.Clear();
    statement->BindParams(callback, userData);
    statement->Execute();
    int32_t rows = statement->RowsAffected();
    if (statement->CloseCursor() && !definition && !lost_) kept_.Keep(std::move(statement));
    return rows;
}

int32_t Connection::OdsVersion() {
    if (!db_) return 0;
    Status st;
    char items[] = {isc_info_ods_version, isc_info_ods_minor_version, isc_info_end};
    char buf[64] = {};
    isc_database_info(st.get(), &db_, sizeof items, items, sizeof buf, buf);
    st.Check();
    int32_t major = 0, minor = 0;
    const char* p = buf;
    while (p < buf + sizeof buf && *p != isc_info_end) {
        char item = *p++;
        short len = static_cast<short>(isc_vax_integer(p, 2));
        p += 2;
        int32_t value = static_cast<int32_t>(isc_vax_integer(p, len));
        p += len;
        if (item == isc_info_ods_version) major = value;
        if (item == isc_info_ods_minor_version) minor = value;
    }
    return major * 65535 + minor;
}

const char* Connection::UserList() {
    if (!db_) throw FbError("The database is not open");
    const bool own = tr_ == 0;
    if (own) StartTransaction();
    std::string text;
    try {
        Statement statement(*this, "select sec$user_name from sec$users order by 1");
        statement.Execute();
        while (statement.Fetch()) {
            XSQLVAR& v = statement.OutVar(0);
            if (*v.sqlind < 0) continue;
            std::string name =
                (v.sqltype & ~1) == SQL_VARYING
                    ? std::string(v.sqldata + 2, *reinterpret_cast<unsigned short*>(v.sqldata))
                    : std::string(v.sqldata, static_cast<size_t>(v.sqllen));
            while (!name.empty() && name.back() == ' ') name.pop_back();
            text += name + "\r\n";
        }
        statement.CloseCursor();
    } catch (...) {
        if (own) {
            try {
                Rollback();
            } catch (...) {
            }
        }
        throw;
    }
    if (own) Commit();
    auto* block = static_cast<char*>(std::calloc(text.size() + 2, 1));
    if (!block) throw FbError("Out of memory");
    std::memcpy(block, text.data(), text.size());
    return block;
}

void Connection::ExecuteImmediate(const std::string& sql) { ExecuteImmediate(sql, 0); }

void Connection::ExecuteImmediate(const std::string& sql, int retriesOnUserManagerShutdown) {
    CheckRoomToWrite();
    for (;;) {
        isc_tr_handle tr = 0;
        StartOn(&db_, &tr, ReadWriteTpb());
        Status st;
        isc_dsql_execute_immediate(st.get(), &db_, &tr, 0, sql.c_str(), kSqlDialect, nullptr);
        if (!st.Failed()) isc_commit_transaction(st.get(), &tr);
        if (!st.Failed()) return;
        Status ignore;
        if (tr) isc_rollback_transaction(ignore.get(), &tr);
        if (retriesOnUserManagerShutdown-- > 0 && !st.ConnectionLost() && st.Holds(isc_att_shutdown)) continue;
        st.Check();
    }
}

void Connection::ManageUser(int32_t action, const std::string& params) {
    if (!db_) throw FbError("The database is not open");
    auto p = ParseLines(params);
    std::string user = UserIdentifier(p["username"]);
    std::string names;
    if (!p["firstname"].empty()) names += " FIRSTNAME " + QuoteLiteral(p["firstname"]);
    if (!p["middlename"].empty()) names += " MIDDLENAME " + QuoteLiteral(p["middlename"]);
    if (!p["lastname"].empty()) names += " LASTNAME " + QuoteLiteral(p["lastname"]);
    std::string sql;
    if (action == KX_USER_ADD) {
        if (p["password"].empty()) throw FbError("Empty password");
        sql = "CREATE USER " + user + " PASSWORD " + QuoteLiteral(p["password"]) + names;
    } else if (action == KX_USER_CHANGE) {
        std::string password = p["password"].empty() ? "" : " PASSWORD " + QuoteLiteral(p["password"]);
        if (password.empty() && names.empty()) return;
        sql = "ALTER USER " + user + password + names;
    } else if (action == KX_USER_DELETE) {
        sql = "DROP USER " + user;
    } else {
        throw FbError("Unknown user action " + std::to_string(action));
    }
    // The engine's user manager works on the security database through an
    // attachment of its own, which the engine now and then shuts down under
    // the statement when several processes manage accounts at once
    // ("connection shutdown" behind the statement's own error). The
    // statement then changed nothing and runs again.
    ExecuteImmediate(sql, 3);
}

}  // namespace kx::fb
