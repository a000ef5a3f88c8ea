#pragma once
// The client's plug-ins: the libraries found in the plug-in folder, what
// their version sections say about them, their methods and events, and the
// calls into them (loading, offering windows, connections, language
// changes, script engine hooks). Every call into a plug-in is guarded: a
// failure is reported with the plug-in's name and the caller goes on.
// One cache per program (PlugInCache()), owned by the main window.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/plugins/plugin_interface.h"
#include "common/logging/errors.h"
#include "common/text/param_list.h"

class QObject;

namespace kx {

class TPlugInCache;
class TPlugInItem;
class TPluginDownload;
struct TConnectionRec;
class TKartexOpenDatabase;
class TKartexOpenDatabaseList;
struct TKX_ExInfo;

class EPlugInError : public EKxError {
public:
    using EKxError::EKxError;
};

// The ABI key a plug-in's MM_VER must carry: compiler ABI and Qt version of
// this build.
std::string PlugInAbiKey();
// "tpeProc" ... "tpeFuncParamsInteger"; -1 for an unknown name (case ignored).
int PlugInPrototypeOf(std::string_view name);
std::string_view PlugInPrototypeName(int prototype);

struct TPlugInMethod {
    TPlugInItem* Owner = nullptr;
    std::string Name;  // also the export's name (case kept)
    std::string Alias;
    std::string Params;
    int Prototype = tpeProc;
};

struct TPlugInEvent {
    TPlugInItem* Owner = nullptr;
    std::string Name;  // also the export's name
    std::string Hint;
    std::string Caption;
    void* Address = nullptr;  // the export as found at load
};

class TPlugInItem {
public:
    // Creates the item and recognises the library at path.
    TPlugInItem(TPlugInCache* cache, std::string path);
    ~TPlugInItem();
    TPlugInItem(const TPlugInItem&) = delete;
    TPlugInItem& operator=(const TPlugInItem&) = delete;

    bool Load();
    void Unload();
    bool Loaded() const { return Handle != nullptr; }
    void SetEnabled(bool value);
    // Reads events and methods again (after loading and language changes).
    void ReadInfo();

    // Guarded calls of the optional exports; false when the export raised.
    void InitForm(QObject* window, const std::string& params);
    void DeInitForm(QObject* window);
    void SetupConnection(QObject* window, bool unregister);
    void LanguageChanged(const std::string& langId);
    bool HasConfig() const { return PlugInConfig_ != nullptr; }
    void Config();

    // The export of that name while loaded, else nullptr.
    void* Export(const std::string& name) const;

    TPlugInCache* Owner = nullptr;
    std::vector<std::unique_ptr<TPlugInMethod>> Methods;
    std::vector<std::unique_ptr<TPlugInEvent>> Events;
    bool Enabled = true;
    std::string LoadError;
    std::vector<QObject*> HookedForms;
    void* Handle = nullptr;
    std::string VersionError;
    std::string Name;  // empty: not a usable plug-in
    std::string Path;
    std::string Category, DisplayName, Description, LangId, DbPlatform, VersionText;
    std::string FileVersion;  // the version section's FileVersion, for updates
    bool IsPassPlugIn = false;

    // The optional exports, bound at load.
    TPlugInInfoProc PlugInInfo_ = nullptr;
    TGetPlugInEvents2Proc GetPlugInEvents2_ = nullptr;
    TSetupConnectionProc SetupConnection_ = nullptr;
    TInitFormProc InitForm_ = nullptr;
    TFormProc AssignFormEvents_ = nullptr;
    TFormProc DeInitForm_ = nullptr;
    TLanguageChangedProc LanguageChanged_ = nullptr;
    TPlugInConfigProc PlugInConfig_ = nullptr;
    TPassProc PassExecImport_ = nullptr;
    TPassProc PassCompImport_ = nullptr;
    TPassProc PassCompile_ = nullptr;
    TPassProc PassExecute_ = nullptr;

private:
    void Recognise();
    void BindExports();
    void ReadEvents();
    void ReadMethods();
    void MergeFormText(QObject* window, const std::string& text);
    TPlugInMethod& MethodNamed(const std::string& name);
};

class TPlugInCache {
public:
    TPlugInCache();
    ~TPlugInCache();
    TPlugInCache(const TPlugInCache&) = delete;
    TPlugInCache& operator=(const TPlugInCache&) = delete;

    void LoadFolder(const std::string& folder, bool clear);
    void Clear();
    // Loads every enabled item. The text holds one line per item that stayed
    // unloaded: display name ": " error CR LF. False when a failure escaped.
    bool LoadAll(std::string& text);
    TPlugInItem* AddPlugIn(const std::string& path);
    void UnloadAll();
    // Unloads, deletes the files of and frees the items; raises EPlugInError
    // "Nelze odstranit Plugin <path>" when a file cannot be deleted (the rest
    // of the list stays). The list is emptied.
    void RemovePlugIns(std::vector<TPlugInItem*>& list);

    int GetCount() const { return static_cast<int>(Items.size()); }
    TPlugInItem* GetItem(int i) const;
    int GetPassPlugInCount() const { return static_cast<int>(PassItems.size()); }
    TPlugInItem* GetPassPlugIn(int i) const;
    TPlugInItem* FindItemByPath(const std::string& path) const;
    // pluginName lower-cased by the caller; the method's name exact.
    TPlugInMethod* FindMethod(const std::string& pluginName, const std::string& methodName) const;
    TPlugInEvent* FindEvent(const std::string& pluginName, const std::string& eventName) const;

    void InitForm(QObject* window, const std::string& params);
    void DeInitForm(QObject* window);
    void SetupConnections(QObject* window, bool unregister);
    void LanguageChanged(const std::string& langId);

    bool PassExecImport(void* engine, StringList* messages = nullptr);
    bool PassCompImport(void* engine, StringList* messages = nullptr);
    bool PassCompile(void* engine, StringList* messages = nullptr);
    bool PassExecute(void* engine, StringList* messages = nullptr);

    // -1 not found, -2 the call failed (errorText says why), the method's
    // integer for tpeFuncParamsInteger, else 0. params may be null.
    int ExecutePlugInMethod(const std::string& pluginName, const std::string& methodName, StringList* params,
                            int sender, std::string& errorText);
    // 0 done, 255 not found, 254 the call failed.
    int ExecutePlugInEvent(const std::string& pluginName, const std::string& eventName, std::string& errorText);

    // Reports a failure of a plug-in call (message names the plug-in).
    void ReportError(const std::string& message) const;

    std::vector<std::unique_ptr<TPlugInItem>> Items;
    std::vector<TPlugInItem*> PassItems;
    StringList VersionErrors;
    std::map<std::string, TPlugInItem*> PathIndex;  // lower-cased path
    int OpenForms = 0;
    std::string Folder;      // with a trailing "/"
    std::string UserFolder;  // holds _PlgMng_.ini
    // The client's own version (major and minor must match MasterVersion);
    // the program's FileVersion unless set.
    std::string ClientVersion;
    // Host objects handed to InitPlugIn.
    void* Application = nullptr;
    void* Screen = nullptr;
    void* MainWindow = nullptr;

    std::function<void(TPlugInItem* item, std::string& text)> HostInterfaceProvider;
    std::function<void(TPlugInItem* item, QObject* window, std::string& text)> ConnectionProvider;
    // Merges the form text a plug-in returned when it took a window.
    std::function<void(TPlugInItem& item, QObject* window, const std::string& formText)> FormMerger;
    // Where failures of plug-in calls and updates go; logged when unset.
    std::function<void(const std::string& message)> Reporter;

    // --- Updates from the server (plugin_updates.cpp) ---
    // Compares the session's MZP items with the libraries installed for its
    // connection: removes what the server no longer lists, downloads what is
    // missing or newer. A check while a download runs removes but does not
    // download (the next check will).
    void CheckUpdates(TKartexOpenDatabase& session);
    // Runs CheckUpdates on every "AfterLoadExInfo" of the list's sessions.
    // The registration ends with the cache when the list is the program's
    // (OpenDatabases()); any other list must not outlive the cache.
    void WatchSessions(TKartexOpenDatabaseList& sessions);
    void StartDownload(TConnectionRec* connection, int solutionId, const std::string& folderName,
                       const std::vector<const TKX_ExInfo*>& items);
    // The download's finish: writes and recognises what it received.
    void InstallDownloaded();
    // The folder of a connection's downloaded libraries below Folder.
    static std::string ConnectionFolderName(const TConnectionRec* connection, int solutionId);

    std::unique_ptr<TPluginDownload> Download;

private:
    using TPassMember = TPassProc TPlugInItem::*;
    bool RunPass(TPassMember hook, std::string_view exportName, void* engine, StringList* messages);
    void Forget(TPlugInItem* item);
    void StopWatching();
    void InstallOne(const std::string& folderName, const std::string& request, const std::string& bytes);
    // A finished download lives until the next one starts (its own answer
    // handling is still running when it finishes).
    std::unique_ptr<TPluginDownload> finished_;
    TKartexOpenDatabaseList* watched_ = nullptr;
};

// The program's cache; nullptr while the main window does not exist.
TPlugInCache* PlugInCache();
void SetPlugInCache(TPlugInCache* cache);

// The file name of the per-user settings of the plug-in manager.
inline constexpr std::string_view kPlugInManagerIni = "_PlgMng_.ini";

}  // namespace kx
