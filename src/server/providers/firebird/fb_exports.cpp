// The exported entry points of the Firebird provider. Every call is guarded:
// no exception leaves the library; a failure becomes the call's failure
// result and the connection's last error text.
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <pthread.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "common/protocol/embedded_firebird.h"
#include "server/db/provider_abi.h"
#include "server/providers/firebird/fb_connection.h"
#include "server/providers/firebird/fb_error.h"
#include "server/providers/firebird/fb_security_database.h"
#include "server/providers/firebird/fb_sql_text.h"
#include "server/providers/firebird/fb_values.h"

#define KX_EXPORT extern "C" __attribute__((visibility("default")))

namespace kx::fb {
namespace {

std::mutex g_mutex;
std::unordered_map<kx_db_handle, std::unique_ptr<Connection>> g_connections;
kx_db_handle g_lastHandle = 0;
// The embedded engine crashes when a change of definitions commits while
// another attachment of the process runs a request on what it changes (a
// login reading the version procedure the administrator rewrites). Every
// call runs shared; a definition statement and the end of its transaction
// run alone, ahead of the calls that come after it asked.
class DefinitionsGate {
public:
    DefinitionsGate() {
        pthread_rwlockattr_t attr;
        pthread_rwlockattr_init(&attr);
        pthread_rwlockattr_setkind_np(&attr, PTHREAD_RWLOCK_PREFER_WRITER_NONRECURSIVE_NP);
        pthread_rwlock_init(&lock_, &attr);
        pthread_rwlockattr_destroy(&attr);
    }
    void lock() { pthread_rwlock_wrlock(&lock_); }
    void unlock() { pthread_rwlock_unlock(&lock_); }
    void lock_shared() { pthread_rwlock_rdlock(&lock_); }
    void unlock_shared() { pthread_rwlock_unlock(&lock_); }

private:
    pthread_rwlock_t lock_;
};
DefinitionsGate g_definitions;
// Errors of calls that have no connection (a failed open, a bad handle).
thread_local std::string t_error;

// Counts the connections closed: a thread's last found handle stays valid
// while it does not change.
std::atomic<uint64_t> g_closed{0};
// Every call of a connection finds it first; a pooled connection's calls
// come from its one thread, so that thread keeps the last one it found
// instead of taking the process-wide lock each time.
struct LastFound {
    kx_db_handle Handle = 0;
    Connection* Found = nullptr;
    uint64_t Closed = 0;
};
thread_local LastFound t_lastFound;

Connection* Find(kx_db_handle handle) {
    const uint64_t closed = g_closed.load(std::memory_order_acquire);
    if (handle != 0 && t_lastFound.Handle == handle && t_lastFound.Closed == closed) return t_lastFound.Found;
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_connections.find(handle);
    if (it == g_connections.end()) return nullptr;
    t_lastFound = {handle, it->second.get(), g_closed.load(std::memory_order_relaxed)};
    return it->second.get();
}

kx_db_handle Register(std::unique_ptr<Connection> connection) {
    std::lock_guard<std::mutex> lock(g_mutex);
    kx_db_handle handle = ++g_lastHandle;  // never reused
    g_connections[handle] = std::move(connection);
    return handle;
}

std::unique_ptr<Connection> Unregister(kx_db_handle handle) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_connections.find(handle);
    if (it == g_connections.end()) return nullptr;
    auto connection = std::move(it->second);
    g_connections.erase(it);
    g_closed.fetch_add(1, std::memory_order_release);
    return connection;
}

void SetError(Connection* connection, const std::string& text) {
    (connection ? connection->LastError : t_error) = text;
}

// Before definitions change: no connection of the process keeps a
// statement or a read transaction that holds them in use (the change would
// fail) or that still describes them as they were.
void LetDefinitionsChange() {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [handle, connection] : g_connections) connection->LetDefinitionsChange();
}

// Runs one call on the connection of a handle, alone when `alone` says so
// of the connection; failures become `failure`.
template <class R, class A, class F>
R GuardAlone(kx_db_handle handle, R failure, A&& alone, F&& call) {
    Connection* connection = Find(handle);
    try {
        if (!connection) throw FbError("Invalid database handle");
        if (alone(*connection)) {
            std::unique_lock<DefinitionsGate> lock(g_definitions);
            LetDefinitionsChange();
            return call(*connection);
        }
        std::shared_lock<DefinitionsGate> lock(g_definitions);
        return call(*connection);
    } catch (const FbError& e) {
        if (connection && e.ConnectionLost()) connection->MarkLost();
        SetError(connection, e.what());
    } catch (const std::exception& e) {
        SetError(connection, e.what());
    } catch (...) {
        SetError(connection, "Unknown error in the Firebird provider");
    }
    return failure;
}

template <class R, class F>
R Guard(kx_db_handle handle, R failure, F&& call) {
    return GuardAlone(handle, failure, [](const Connection&) { return false; }, std::forward<F>(call));
}

bool EndsDefinitionChanges(const Connection& c) { return c.ChangesDefinitions(); }

template <class F>
int32_t OpenGuarded(kx_db_handle* handle, F&& open) {
    if (!handle) {
        t_error = "No handle variable";
        return 0;
    }
    try {
        PrepareEmbeddedFirebird();
        EnsureSecurityDatabase();
        std::shared_lock<DefinitionsGate> lock(g_definitions);
        auto connection = std::make_unique<Connection>();
        open(*connection);
        *handle = Register(std::move(connection));
        return 1;
    } catch (const std::exception& e) {
        *handle = 0;
        t_error = e.what();
    } catch (...) {
        *handle = 0;
        t_error = "Unknown error in the Firebird provider";
    }
    return 0;
}

std::string Text(const char* s) { return s ? std::string(s) : std::string(); }

int32_t Bool(bool b) { return b ? 1 : 0; }

}  // namespace
}  // namespace kx::fb

using namespace kx::fb;

KX_EXPORT intptr_t get_library_info(kx_db_handle handle, int32_t code) {
    switch (code) {
        case KX_INFO_BLOCK_SIZE: return KX_VALUE_BLOCK_MIN_SIZE;
        case KX_INFO_PROVIDER_KIND: return 'f' | ('b' << 8) | ('i' << 16) | ('b' << 24);
        case KX_INFO_CONNECTED:
        case KX_INFO_IN_TRANSACTION:
            // Asked of closed databases too: no handle is no error, just "no".
            if (!Find(handle)) return 0;
            break;
        default: break;
    }
    return Guard<intptr_t>(handle, 0, [code](Connection& c) -> intptr_t {
        switch (code) {
            case KX_INFO_ODS_VERSION: return c.OdsVersion();
            case KX_INFO_CONNECTED: return c.Connected();
            case KX_INFO_USER_LIST: return reinterpret_cast<intptr_t>(c.UserList());
            case KX_INFO_IN_TRANSACTION: return c.Connected() && c.InTransaction();
            default: return 0;
        }
    });
}

KX_EXPORT int32_t datetime_to_sql_format(double value, char* buffer, int32_t size) {
    if (!buffer || size <= 0) return 0;
    std::string text = DelphiToSqlText(value);
    if (static_cast<int32_t>(text.size()) >= size) return 0;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return static_cast<int32_t>(text.size());
}

KX_EXPORT int32_t open_database(kx_db_handle* handle, const char* connect) {
    if (!connect) {  // close the database of the handle
        if (!handle) return 0;
        std::unique_ptr<Connection> connection = Unregister(*handle);
        *handle = 0;
        if (!connection) return 0;
        try {
            std::shared_lock<DefinitionsGate> lock(g_definitions);
            connection->Detach();
        } catch (...) {
        }
        return 1;
    }
    if (handle && *handle) {  // opening again replaces the old connection
        kx_db_handle old = *handle;
        open_database(&old, nullptr);
    }
    return OpenGuarded(handle, [connect](Connection& c) { c.Attach(ParseConnectString(connect)); });
}

KX_EXPORT int32_t create_database(kx_db_handle* handle, const char* connect) {
    if (!connect) {
        t_error = "No connect string";
        return 0;
    }
    if (handle && *handle) {
        kx_db_handle old = *handle;
        open_database(&old, nullptr);
    }
    return OpenGuarded(handle, [connect](Connection& c) { c.Create(ParseConnectString(connect)); });
}

KX_EXPORT int32_t start_transaction(kx_db_handle handle) {
    return Guard<int32_t>(handle, 0, [](Connection& c) { c.StartTransaction(); return 1; });
}

KX_EXPORT int32_t start_read_transaction(kx_db_handle handle) {
    return Guard<int32_t>(handle, 0, [](Connection& c) { c.StartReadTransaction(); return 1; });
}

KX_EXPORT int32_t commit(kx_db_handle handle) {
    return GuardAlone<int32_t>(handle, 0, EndsDefinitionChanges, [](Connection& c) {
        if (!c.Connected()) throw FbError("The connection to the database was lost");
        c.Commit();
        return 1;
    });
}

KX_EXPORT int32_t rollback(kx_db_handle handle) {
    return GuardAlone<int32_t>(handle, 0, EndsDefinitionChanges, [](Connection& c) { c.Rollback(); return 1; });
}

KX_EXPORT int32_t fetch_params(kx_db_handle handle, const char* sql, kx_param_callback callback,
                               void* userData) {
    return Guard<int32_t>(handle, 0, [&](Connection& c) {
        return c.FetchParams(Text(sql), callback, userData);
    });
}

KX_EXPORT const kx_field_list* open_table(kx_db_handle handle, const char* cursor,
                                          const char* sql, kx_param_callback callback,
                                          void* userData) {
    return Guard<const kx_field_list*>(handle, nullptr, [&](Connection& c) {
        if (!cursor || !*cursor) throw FbError("No cursor name");
        return c.OpenCursor(cursor, Text(sql), callback, userData);
    });
}

KX_EXPORT int32_t close_table(kx_db_handle handle, const char* cursor) {
    return Guard<int32_t>(handle, 0, [&](Connection& c) {
        c.CloseCursor(Text(cursor));
        return 1;
    });
}

KX_EXPORT int32_t table_next(kx_db_handle handle, const char* cursor) {
    return Guard<int32_t>(handle, 0, [&](Connection& c) {
        Cursor* k = cursor ? c.FindCursor(cursor) : nullptr;
        return Bool(k && k->Next());
    });
}

KX_EXPORT int32_t table_eof(kx_db_handle handle, const char* cursor) {
    return Guard<int32_t>(handle, 1, [&](Connection& c) {
        Cursor* k = cursor ? c.FindCursor(cursor) : nullptr;
        return Bool(!k || k->Eof());
    });
}

namespace {

// The cursor and field index a field call names; throws when there is none.
template <class F>
auto OnField(kx_db_handle handle, const char* cursor, const char* field,
             decltype(std::declval<F>()(std::declval<Cursor&>(), 0)) failure, F&& call) {
    return Guard<decltype(failure)>(handle, failure, [&](Connection& c) {
        Cursor* k = cursor ? c.FindCursor(cursor) : nullptr;
        if (!k) throw FbError("Unknown cursor " + Text(cursor));
        int index = field ? k->FieldIndex(field) : -1;
        if (index < 0) throw FbError("Unknown field " + Text(field));
        return call(*k, index);
    });
}

}  // namespace

KX_EXPORT int32_t get_field_attrib(kx_db_handle handle, const char* cursor, const char* field) {
    return OnField(handle, cursor, field, 0, [](Cursor& k, int i) -> int32_t {
        return k.IsNull(i) ? KX_FIELD_ATTRIB_NULL : 0;
    });
}

KX_EXPORT const void* get_field_value(kx_db_handle handle, const char* cursor, const char* field) {
    return OnField(handle, cursor, field, static_cast<const void*>(nullptr),
                   [](Cursor& k, int i) -> const void* { return k.Value(i); });
}

KX_EXPORT const void* get_blob_value(kx_db_handle handle, const char* cursor, const char* field,
                                     int32_t* size) {
    int32_t got = 0;
    const void* block = OnField(handle, cursor, field, static_cast<const void*>(nullptr),
                                [&got](Cursor& k, int i) -> const void* { return k.Blob(i, got); });
    if (size) *size = got;
    return block;
}

KX_EXPORT int32_t close_blob_field(kx_db_handle, const char*, const char*) { return 1; }

KX_EXPORT int32_t exec_sql(kx_db_handle handle, const char* sql, kx_param_callback callback,
                           void* userData) {
    // A script's own COMMIT after a definition ends the change too.
    const auto alone = [&](const Connection& c) { return c.ChangesDefinitions() || ChangesDefinitions(Text(sql)); };
    return GuardAlone<int32_t>(handle, -1, alone, [&](Connection& c) {
        return c.Execute(Text(sql), callback, userData);
    });
}

KX_EXPORT int32_t exec_proc(kx_db_handle handle, const char* procedure, kx_param_callback callback,
                            void* userData) {
    return Guard<int32_t>(handle, -1, [&](Connection& c) {
        std::string name = Text(procedure);
        if (!IsPlainIdentifier(name)) throw FbError("Invalid procedure name: " + name);
        return c.Execute("execute procedure " + name, callback, userData);
    });
}

KX_EXPORT int32_t manage_user(kx_db_handle handle, int32_t action, const char* params) {
    return Guard<int32_t>(handle, 0, [&](Connection& c) {
        c.ManageUser(action, Text(params));
        return 1;
    });
}

KX_EXPORT const char* get_last_db_error(kx_db_handle handle) {
    Connection* c = Find(handle);
    return c ? c->LastError.c_str() : t_error.c_str();
}

KX_EXPORT void clear_last_db_error(kx_db_handle handle) {
    Connection* c = Find(handle);
    (c ? c->LastError : t_error).clear();
}

KX_EXPORT void release_block(const void* block) { std::free(const_cast<void*>(block)); }
