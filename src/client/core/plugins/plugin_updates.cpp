// Plug-in libraries kept by the solution on the server: the check after each
// session's extended information, the download and the installation.
#include <filesystem>

#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/plugins/plugin_download.h"
#include "common/files/atomic_file.h"
#include "common/files/version_info.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// A ".dll" of the server's lists is the ".so" of the same stem here.
constexpr std::string_view kLibraryExtension = ".so";

}  // namespace

std::string TPlugInCache::ConnectionFolderName(const TConnectionRec* connection, int solutionId) {
    return ConnectionFileName(connection, solutionId);
}

void TPlugInCache::WatchSessions(TKartexOpenDatabaseList& sessions) {
    watched_ = &sessions;
    sessions.Notifier.AddListener(
        this, "PlugInCache",
        [this](void* sender) {
            if (sender) CheckUpdates(*static_cast<TKartexOpenDatabase*>(sender));
        },
        "AfterLoadExInfo");
}

void TPlugInCache::StopWatching() {
    if (watched_ && watched_ == OpenDatabases()) watched_->Notifier.RemoveListeners(this);
    watched_ = nullptr;
}

void TPlugInCache::CheckUpdates(TKartexOpenDatabase& session) {
    // Without a document nothing is known of what the server keeps.
    if (!session.Connection || !session.ExInfo || !session.ExInfo->HasDocument || Folder.empty()) return;
    const int solutionId = session.SolIdValue();
    const std::string folderName = ConnectionFolderName(session.Connection, solutionId);
    if (folderName.empty()) return;
    const std::string base = LowerCaseUser(Folder + folderName + "/");
    std::vector<const TKX_ExInfo*> wanted;
    std::vector<std::string> expected;
    const TKX_ExInfoList& info = *session.ExInfo;
    for (int i = 0; i < info.GetCount(); ++i) {
        const TKX_ExInfo& item = info.GetItem(i);
        if (item.Kind != eikMZP) continue;
        if (!IsPlainPlugInLocation(item.Location)) {
            ReportError("Nelze zaktualizovat plugin: neplatné jméno \"" + item.Location + "\"");
            continue;
        }
        const std::string path = base + LowerCaseUser(item.Location) + std::string(kLibraryExtension);
        expected.push_back(path);
        const auto installed = PathIndex.find(path);
        if (installed == PathIndex.end() ||
            VersionStrToInt(item.TVersion) > VersionStrToInt(installed->second->FileVersion))
            wanted.push_back(&item);
    }
    std::vector<TPlugInItem*> removal;
    const std::string marker = "/" + LowerCaseUser(folderName) + "/";
    for (const auto& [path, item] : PathIndex)
        if (path.find(marker) != std::string::npos && std::find(expected.begin(), expected.end(), path) == expected.end())
            removal.push_back(item);
    RemovePlugIns(removal);
    if (!wanted.empty() && !Download) StartDownload(session.Connection, solutionId, folderName, wanted);
}

void TPlugInCache::StartDownload(TConnectionRec* connection, int solutionId, const std::string& folderName,
                                 const std::vector<const TKX_ExInfo*>& items) {
    finished_.reset();
    Download = std::make_unique<TPluginDownload>(solutionId);
    Download->FolderName = folderName;
    for (const TKX_ExInfo* item : items) Download->AddRequest(item->Location, "dll");
    Download->SetConnection(connection);
    Download->OnFinished = [this](TBaseDataCMM&) { InstallDownloaded(); };
    Download->Execute();
    if (Download && Download->PendingCount == 0 && Download->State == rsIdle) Download.reset();  // nothing went out
}

void TPlugInCache::InstallDownloaded() {
    if (!Download) return;
    for (const auto& [request, bytes] : Download->Received) {
        try {
            InstallOne(Download->FolderName, request, bytes);
        } catch (const std::exception& e) {
            ReportError(std::string("Nelze zaktualizovat plugin: ") + e.what());
        }
    }
    finished_ = std::move(Download);
}

void TPlugInCache::InstallOne(const std::string& folderName, const std::string& request, const std::string& bytes) {
    const std::string location = ParamValue(ParseParamsText(request), "location");
    if (!IsPlainPlugInLocation(location) || !IsPlainPlugInLocation(folderName))
        throw EPlugInError("neplatné jméno \"" + location + "\"");
    const std::string file = Folder + folderName + "/" + location + std::string(kLibraryExtension);
    if (std::filesystem::exists(file)) {
        if (TPlugInItem* item = FindItemByPath(file)) {
            std::vector<TPlugInItem*> old{item};
            RemovePlugIns(old);
        } else {
            ReportError("Nalezen divný soubor - plugin k aktualizaci?");
        }
    }
    WriteFileAtomic(file, bytes);
    AddPlugIn(file);
}

}  // namespace kx
