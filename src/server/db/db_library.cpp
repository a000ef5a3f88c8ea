/*
 * Loads one provider library and turns its C exports into C++ calls for one connection. The
 * connect string picks the file, Load fills a table of function pointers from it, and the wrappers
 * forward to that table. Opening, creating or closing a database records the resulting handle,
 * which the cursor calls and the error text use afterwards, while transactions and statements take
 * theirs from the caller. Boolean wrappers report failure as false; CheckDBResult turns that into
 * an exception.
 */
#include "server/db/db_library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "common/files/folders.h"
#include "common/files/install_layout.h"
#include "server/db/db_errors.h"

namespace kx {

// The provider's functions as bound by Load. Wrappers call the required ones without a null test,
// which holds because Load throws when one is absent. start_read_transaction and
// change_db_password may stay null, so code that calls either has to test it first.
struct TDBLIBRARY::Exports {
    kx_get_library_info_fn get_library_info = nullptr;
    kx_datetime_to_sql_format_fn datetime_to_sql_format = nullptr;
    kx_open_database_fn open_database = nullptr;
    kx_create_database_fn create_database = nullptr;
    kx_transaction_fn start_transaction = nullptr;
    kx_transaction_fn start_read_transaction = nullptr;  // optional
    kx_transaction_fn commit = nullptr;
    kx_transaction_fn rollback = nullptr;
    kx_fetch_params_fn fetch_params = nullptr;
    kx_open_table_fn open_table = nullptr;
    kx_cursor_fn close_table = nullptr;
    kx_cursor_fn table_next = nullptr;
    kx_cursor_fn table_eof = nullptr;
    kx_get_field_attrib_fn get_field_attrib = nullptr;
    kx_get_field_value_fn get_field_value = nullptr;
    kx_get_blob_value_fn get_blob_value = nullptr;
    kx_close_blob_field_fn close_blob_field = nullptr;
    kx_exec_sql_fn exec_sql = nullptr;
    kx_exec_proc_fn exec_proc = nullptr;
    kx_change_db_password_fn change_db_password = nullptr;
    kx_manage_user_fn manage_user = nullptr;
    kx_get_last_db_error_fn get_last_db_error = nullptr;
    kx_clear_last_db_error_fn clear_last_db_error = nullptr;
    kx_release_block_fn release_block = nullptr;
};

namespace {

// Guards the folder below, which the whole process shares while connections may be made on several
// threads.
std::mutex g_folderMutex;
std::string g_providerFolder;

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Tells the two providers apart: all three keys must occur, in any order and letter case.
// "Provider=SQLOLEDB.1;Initial Catalog=a;Data Source=b" matches; without its catalog, or with a
// space before an equals sign, it is taken for Firebird.
bool IsMsSqlConnectString(const std::string& connectString) {
    std::string u = Upper(connectString);
    return u.find("PROVIDER=SQLOLEDB") != std::string::npos &&
           u.find("INITIAL CATALOG=") != std::string::npos &&
           u.find("DATA SOURCE=") != std::string::npos;
}

std::string ReduceDoubledSeparators(std::string path) {
    // Each pass searches from the front and removes one slash, so longer runs collapse too:
    // "a///b" becomes "a//b", then "a/b".
    for (size_t p; (p = path.find("//")) != std::string::npos;) path.erase(p, 1);
    return path;
}

template <class F>
void Bind(void* module, F& slot, const char* name) {
    // dlsym knows nothing of types: the slot's declared type has to agree with the provider's real
    // signature. An absent export leaves null.
    slot = reinterpret_cast<F>(dlsym(module, name));
}

template <class F>
void BindRequired(void* module, F& slot, const char* name, const char* message) {
    Bind(module, slot, name);
    if (!slot) throw EDatabaseError(message);
}

}  // namespace

void SetProviderFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    g_providerFolder = folder;
}

std::string ProviderFolder() {
    std::lock_guard<std::mutex> lock(g_folderMutex);
    return g_providerFolder;
}

std::string NativeLibraryName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The ending is matched in lower case but cut from the original name, so "dir/Gate.DLL"
    // becomes "dir/libGate.so". A bare ".dll" or any other ending comes back unchanged.
    if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0) {
        std::string stem = name.substr(0, name.size() - 4);
        size_t slash = stem.find_last_of('/');
        size_t at = slash == std::string::npos ? 0 : slash + 1;
        // The prefix goes before the file name, not the folder, and is not doubled: "libx.dll"
        // gives "libx.so".
        if (stem.compare(at, 3, "lib") != 0) stem.insert(at, "lib");
        return stem + ".so";
    }
    return name;
}

std::string TDBLIBRARY::GetProviderLibraryName(const std::string& connectString) {
    std::string name = NativeLibraryName(IsMsSqlConnectString(connectString)
                                             ? "sqlgate_mssql.dll"
                                             : "sqlgate_firebird.dll");
    std::string folder = ProviderFolder();
    if (folder.empty()) folder = InstalledLayout() ? GetLibraryFolder() : GetModuleFolder();
    // Joined without a separator, so the folder has to end in one.
    std::string path = folder + name;
    return ReduceDoubledSeparators(path);
}

TDBLIBRARY::TDBLIBRARY(const std::string& connectString) {
    std::string path = GetProviderLibraryName(connectString);
    // Tested ahead of Load so that a missing SQL Server provider gets its own explanation; a
    // missing Firebird one fails at dlopen.
    if (IsMsSqlConnectString(connectString) && !std::filesystem::exists(path)) {
        throw EDatabaseError("Library not found! (" + path +
                             ")\r\nThe Microsoft SQL Server provider is not available on "
                             "this system; only Firebird databases can be opened.\r\n");
    }
    Load(path);
}

// The caller owns the returned object and deletes it.
TDBLIBRARY* TDBLIBRARY::LoadFromPath(const std::string& path) {
    auto* library = new TDBLIBRARY();
    try {
        library->Load(path);
    } catch (...) {
        delete library;
        throw;
    }
    return library;
}

TDBLIBRARY::~TDBLIBRARY() { Unload(); }

void TDBLIBRARY::Load(const std::string& path) {
    path_ = path;
    module_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    // This throws, so nothing below runs without a module. No library is passed, as there is no
    // provider yet to ask for an error text.
    if (!module_) CheckDBResult(false, nullptr, "Library not found! (" + path + ")");
    x_ = new Exports();
    try {
        void* m = module_;
        BindRequired(m, x_->get_library_info, "get_library_info", "Export get_library_info not found!");
        BindRequired(m, x_->datetime_to_sql_format, "datetime_to_sql_format",
                     "Export datetime_to_sql_format not found!");
        BindRequired(m, x_->open_database, "open_database", "Export open_database not found!");
        BindRequired(m, x_->create_database, "create_database", "Export create_database not found!");
        BindRequired(m, x_->start_transaction, "start_transaction",
                     "Export start_transaction not found!");
        BindRequired(m, x_->commit, "commit", "Export commit_tran not found!");
        BindRequired(m, x_->rollback, "rollback", "Export rollback_tran not found!");
        BindRequired(m, x_->fetch_params, "fetch_params", "Export fetch_params not found!");
        BindRequired(m, x_->open_table, "open_table", "Export open_table not found!");
        BindRequired(m, x_->close_table, "close_table", "Export close_table not found!");
        BindRequired(m, x_->table_next, "table_next", "Export table_next not found!");
        BindRequired(m, x_->table_eof, "table_eof", "Export table_eof not found!");
        BindRequired(m, x_->get_field_attrib, "get_field_attrib", "Export get_field_attrib not found!");
        BindRequired(m, x_->get_field_value, "get_field_value", "Export get_field_value not found!");
        BindRequired(m, x_->get_blob_value, "get_blob_value", "Export get_blob_value not found!");
        BindRequired(m, x_->close_blob_field, "close_blob_field", "Export close_blob_field not found!");
        BindRequired(m, x_->exec_sql, "exec_sql", "Export exec_sql not found!");
        BindRequired(m, x_->exec_proc, "exec_proc", "Export exec_proc not found!");
        BindRequired(m, x_->manage_user, "manage_user", "Export manage_user not found!");
        // Blocks handed to us must go back to the provider that made them.
        BindRequired(m, x_->release_block, "release_block", "Export release_block not found!");
        Bind(m, x_->change_db_password, "change_db_password");
        Bind(m, x_->start_read_transaction, "start_read_transaction");
        Bind(m, x_->get_last_db_error, "get_last_db_error");
        Bind(m, x_->clear_last_db_error, "clear_last_db_error");
        // GetLastDBError needs both, one to read the text and one to clear it, so either one
        // missing gives the same error.
        if (!x_->get_last_db_error || !x_->clear_last_db_error)
            throw EDatabaseError("Export get_last_db_error not found!");
        // No database is open at this point, hence handle 0 in both queries.
        intptr_t kind = x_->get_library_info(0, KX_INFO_PROVIDER_KIND);
        providerKind_.clear();
        // The kind is up to four characters packed lowest byte first, zero bytes skipped:
        // 0x62696266 yields 0x66, 0x62, 0x69, 0x62, which is "fbib".
        for (int i = 0; i < 4; ++i) {
            char c = static_cast<char>((static_cast<uintptr_t>(kind) >> (8 * i)) & 0xFF);
            if (c) providerKind_ += c;
        }
        sharedBlockSize_ = static_cast<int32_t>(x_->get_library_info(0, KX_INFO_BLOCK_SIZE));
    } catch (...) {
        // A constructor that throws does not get its destructor run, so the module and the table
        // are released here.
        Unload();
        throw;
    }
}

// The table goes along with the module its pointers lead into. Both members end null, so a second
// call does nothing; a failed LoadFromPath makes one through the destructor.
void TDBLIBRARY::Unload() {
    delete x_;
    x_ = nullptr;
    if (module_) dlclose(module_);
    module_ = nullptr;
}

bool TDBLIBRARY::OpenDatabase(TDBHandle& handle, const std::string& connectString) {
    bool ok = x_->open_database(&handle, connectString.c_str()) != 0;
    // Recorded even after a failure, so that GetLastDBError asks under the handle the provider
    // left behind.
    currentHandle_ = handle;
    return ok;
}

bool TDBLIBRARY::CreateDatabase(TDBHandle& handle, const std::string& connectString) {
    bool ok = x_->create_database(&handle, connectString.c_str()) != 0;
    currentHandle_ = handle;
    return ok;
}

bool TDBLIBRARY::CloseDatabase(TDBHandle& handle) {
    // A null connect string makes the provider's open_database close the handle.
    bool ok = x_->open_database(&handle, nullptr) != 0;
    currentHandle_ = handle;
    return ok;
}

bool TDBLIBRARY::StartTransaction(TDBHandle h) { return x_->start_transaction(h) != 0; }
bool TDBLIBRARY::StartReadTransaction(TDBHandle h) {
    // A provider without a read transaction reads in an ordinary one.
    if (!x_->start_read_transaction) return StartTransaction(h);
    return x_->start_read_transaction(h) != 0;
}
bool TDBLIBRARY::Commit(TDBHandle h) { return x_->commit(h) != 0; }
bool TDBLIBRARY::Rollback(TDBHandle h) { return x_->rollback(h) != 0; }

bool TDBLIBRARY::FetchParams(TDBHandle h, const std::string& sql, void* userData,
                             kx_param_callback callback) {
    // The provider takes the callback before the user data, the reverse of this wrapper's order;
    // OpenTable and ExecSQL swap them likewise.
    return x_->fetch_params(h, sql.c_str(), callback, userData) != 0;
}

const kx_field_list* TDBLIBRARY::OpenTable(TDBHandle h, const std::string& cursorName,
                                           const std::string& sql, void* userData,
                                           kx_param_callback callback) {
    return x_->open_table(h, cursorName.c_str(), sql.c_str(), callback, userData);
}

int32_t TDBLIBRARY::ExecSQL(TDBHandle h, const std::string& sql, void* userData,
                            kx_param_callback callback) {
    return x_->exec_sql(h, sql.c_str(), callback, userData);
}

// OpenTable takes its handle from the caller, whereas the cursor calls from here on use the
// recorded one. A cursor has to be opened under CurrentHandle for both to address the same
// connection.
void TDBLIBRARY::CloseTable(const std::string& c) { x_->close_table(currentHandle_, c.c_str()); }
bool TDBLIBRARY::TableNext(const std::string& c) {
    return x_->table_next(currentHandle_, c.c_str()) != 0;
}
bool TDBLIBRARY::TableEof(const std::string& c) {
    return x_->table_eof(currentHandle_, c.c_str()) != 0;
}
int32_t TDBLIBRARY::GetFieldAttrib(const std::string& c, const std::string& f) {
    return x_->get_field_attrib(currentHandle_, c.c_str(), f.c_str());
}
const void* TDBLIBRARY::GetFieldValue(const std::string& c, const std::string& f) {
    return x_->get_field_value(currentHandle_, c.c_str(), f.c_str());
}
const void* TDBLIBRARY::GetBlobValue(const std::string& c, const std::string& f, int32_t& size) {
    // Preset, so that a provider call that leaves the size alone reads as an empty blob.
    size = 0;
    return x_->get_blob_value(currentHandle_, c.c_str(), f.c_str(), &size);
}

intptr_t TDBLIBRARY::GetLibraryInfo(TDBHandle h, int32_t code) {
    return x_->get_library_info(h, code);
}

bool TDBLIBRARY::ManageUser(TDBHandle h, int32_t action, const std::string& params) {
    return x_->manage_user(h, action, params.c_str()) != 0;
}

std::string TDBLIBRARY::GetLastDBError() {
    const char* text = x_->get_last_db_error(currentHandle_);
    // Copied before the clear call, so the result does not depend on the provider's buffer.
    std::string result = text ? text : "";
    x_->clear_last_db_error(currentHandle_);
    return result;
}

void TDBLIBRARY::ReleaseBlock(const void* block) {
    if (block) x_->release_block(block);
}

void CheckDBResult(bool success, TDBLIBRARY* library, const std::string& context,
                   const std::string& /*detail*/) {
    std::string error;
    // Asked even after a success: a text left there makes the call count as failed.
    if (library) error = library->GetLastDBError();
    if (success && error.empty()) return;
    // With no library the middle part is empty: context "A" gives "A", CR LF, CR LF.
    throw EDatabaseError(context + "\r\n" + error + "\r\n");
}

}  // namespace kx
