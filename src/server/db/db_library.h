#pragma once
// TDBLIBRARY: one loaded provider library for one database connection.
// It chooses the provider from the connect string, loads it from the program
// folder, binds its exports by name and wraps each call.
#include <cstdint>
#include <string>

#include "server/db/provider_abi.h"

namespace kx {

using TDBHandle = kx_db_handle;

class TDBLIBRARY {
public:
    // Chooses and loads the provider for the connect string; raises
    // EDatabaseError "Library not found! (path)" or "Export X not found!".
    explicit TDBLIBRARY(const std::string& connectString);
    // Loads the provider library at the given path (tests, setup programs).
    static TDBLIBRARY* LoadFromPath(const std::string& path);
    ~TDBLIBRARY();
    TDBLIBRARY(const TDBLIBRARY&) = delete;
    TDBLIBRARY& operator=(const TDBLIBRARY&) = delete;

    bool OpenDatabase(TDBHandle& handle, const std::string& connectString);
    bool CreateDatabase(TDBHandle& handle, const std::string& connectString);
    bool CloseDatabase(TDBHandle& handle);
    bool StartTransaction(TDBHandle handle);
    // A transaction that only reads; an ordinary one when the provider has none.
    bool StartReadTransaction(TDBHandle handle);
    bool Commit(TDBHandle handle);
    bool Rollback(TDBHandle handle);
    bool FetchParams(TDBHandle handle, const std::string& sql, void* userData,
                     kx_param_callback callback);
    const kx_field_list* OpenTable(TDBHandle handle, const std::string& cursorName,
                                   const std::string& sql, void* userData,
                                   kx_param_callback callback);
    int32_t ExecSQL(TDBHandle handle, const std::string& sql, void* userData,
                    kx_param_callback callback);

    // These pass CurrentHandle.
    void CloseTable(const std::string& cursorName);
    bool TableNext(const std::string& cursorName);
    bool TableEof(const std::string& cursorName);
    int32_t GetFieldAttrib(const std::string& cursorName, const std::string& fieldName);
    const void* GetFieldValue(const std::string& cursorName, const std::string& fieldName);
    const void* GetBlobValue(const std::string& cursorName, const std::string& fieldName,
                             int32_t& size);

    intptr_t GetLibraryInfo(TDBHandle handle, int32_t code);
    bool ManageUser(TDBHandle handle, int32_t action, const std::string& params);
    // Reads and clears the provider's last error text of CurrentHandle.
    std::string GetLastDBError();
    // Hands a blob or user list block back to the provider.
    void ReleaseBlock(const void* block);

    // The provider library path for a connect string (the program folder,
    // GetModuleFolder, or ProviderFolder when set, followed by the library name).
    static std::string GetProviderLibraryName(const std::string& connectString);

    TDBHandle CurrentHandle() const { return currentHandle_; }
    // "fbib" (Firebird) or "msql".
    const std::string& ProviderKind() const { return providerKind_; }
    int32_t SharedBlockSize() const { return sharedBlockSize_; }
    const std::string& Path() const { return path_; }

private:
    struct Exports;
    TDBLIBRARY() = default;
    void Load(const std::string& path);
    void Unload();

    void* module_ = nullptr;
    TDBHandle currentHandle_ = 0;
    Exports* x_ = nullptr;
    int32_t sharedBlockSize_ = 0;
    std::string providerKind_;
    std::string path_;
};

// The check behind every provider call that can fail: reads and clears the
// library's last error text; the call is good only when success is true and
// that text is empty. Otherwise raises EDatabaseError with
// context + CR LF + provider text + CR LF. The detail text is not used.
void CheckDBResult(bool success, TDBLIBRARY* library, const std::string& context,
                   const std::string& detail = {});

// Folder prefix for the provider file; empty = the program folder. A host
// program (the setup library) may set it before the first connection.
void SetProviderFolder(const std::string& folder);
std::string ProviderFolder();

// The file name of a library on this platform: "x.dll" -> "libx.so".
std::string NativeLibraryName(const std::string& name);

}  // namespace kx
