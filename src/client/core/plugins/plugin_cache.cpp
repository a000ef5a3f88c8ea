#include "client/core/plugins/plugin_cache.h"

#include <filesystem>

#include "client/core/plugins/plugin_download.h"
#include "client/core/plugins/plugin_guard.h"
#include "common/files/file_utils.h"
#include "common/files/ini_file.h"
#include "common/logging/logger.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

TPlugInCache* gPlugInCache = nullptr;

std::string LowerPath(const std::string& path) { return LowerCaseUser(path); }

}  // namespace

TPlugInCache* PlugInCache() { return gPlugInCache; }
void SetPlugInCache(TPlugInCache* cache) { gPlugInCache = cache; }

TPlugInCache::TPlugInCache() = default;

TPlugInCache::~TPlugInCache() {
    StopWatching();
    Download.reset();
    finished_.reset();
    Clear();
    if (gPlugInCache == this) gPlugInCache = nullptr;
}

void TPlugInCache::Clear() {
    PassItems.clear();
    PathIndex.clear();
    VersionErrors.clear();
    Items.clear();
}

void TPlugInCache::LoadFolder(const std::string& folder, bool clear) {
    if (clear) Clear();
    Folder = IncludeTrailingSlash(folder);
    TFileList files;
    GetFilesByMaskTree(Folder, files, "*.so");
    for (const std::string& file : files) AddPlugIn(file);
    const std::string ini = IncludeTrailingSlash(UserFolder) + std::string(kPlugInManagerIni);
    for (const auto& item : Items)
        if (IniReadInteger(ini, "Disabled", item->Name, 0) == 1) item->Enabled = false;
}

bool TPlugInCache::LoadAll(std::string& text) {
    text.clear();
    try {
        for (const auto& item : Items)
            if (!item->Load()) text += item->DisplayName + ": " + item->LoadError + "\r\n";
        return true;
    } catch (const std::exception& e) {
        text = std::string(e.what()) + "\r\n" + text;
        return false;
    }
}

TPlugInItem* TPlugInCache::AddPlugIn(const std::string& path) {
    auto item = std::make_unique<TPlugInItem>(this, path);
    if (item->Name.empty()) {
        if (!item->VersionError.empty()) VersionErrors.push_back(item->VersionError);
        return nullptr;
    }
    TPlugInItem* kept = item.get();
    Items.push_back(std::move(item));
    PathIndex[LowerPath(path)] = kept;
    if (kept->IsPassPlugIn) PassItems.push_back(kept);
    return kept;
}

void TPlugInCache::UnloadAll() {
    for (const auto& item : Items) item->Unload();
}

void TPlugInCache::Forget(TPlugInItem* item) {
    std::erase(PassItems, item);
    std::erase_if(PathIndex, [&](const auto& entry) { return entry.second == item; });
    std::erase_if(Items, [&](const auto& kept) { return kept.get() == item; });
}

void TPlugInCache::RemovePlugIns(std::vector<TPlugInItem*>& list) {
    while (!list.empty()) {
        TPlugInItem* item = list.front();
        item->Unload();
        std::error_code error;
        std::filesystem::remove(item->Path, error);
        if (error) throw EPlugInError("Nelze odstranit Plugin " + item->Path);
        list.erase(list.begin());
        Forget(item);
    }
}

TPlugInItem* TPlugInCache::GetItem(int i) const {
    return i >= 0 && i < GetCount() ? Items[static_cast<size_t>(i)].get() : nullptr;
}

TPlugInItem* TPlugInCache::GetPassPlugIn(int i) const {
    return i >= 0 && i < GetPassPlugInCount() ? PassItems[static_cast<size_t>(i)] : nullptr;
}

TPlugInItem* TPlugInCache::FindItemByPath(const std::string& path) const {
    const auto found = PathIndex.find(LowerPath(path));
    return found == PathIndex.end() ? nullptr : found->second;
}

TPlugInMethod* TPlugInCache::FindMethod(const std::string& pluginName, const std::string& methodName) const {
    for (const auto& item : Items) {
        if (AsciiLowerCase(item->Name) != AsciiLowerCase(pluginName)) continue;
        for (const auto& method : item->Methods)
            if (method->Name == methodName) return method.get();
        return nullptr;  // the first plug-in of that name answers
    }
    return nullptr;
}

TPlugInEvent* TPlugInCache::FindEvent(const std::string& pluginName, const std::string& eventName) const {
    for (const auto& item : Items) {
        if (!SameTextAscii(item->Name, pluginName)) continue;
        for (const auto& event : item->Events)
            if (SameTextAscii(event->Name, eventName)) return event.get();
        return nullptr;
    }
    return nullptr;
}

void TPlugInCache::InitForm(QObject* window, const std::string& params) {
    ++OpenForms;
    for (const auto& item : Items) item->InitForm(window, params);
}

void TPlugInCache::DeInitForm(QObject* window) {
    --OpenForms;
    for (const auto& item : Items) item->DeInitForm(window);
}

void TPlugInCache::SetupConnections(QObject* window, bool unregister) {
    for (const auto& item : Items) item->SetupConnection(window, unregister);
}

void TPlugInCache::LanguageChanged(const std::string& langId) {
    for (const auto& item : Items) item->LanguageChanged(langId);
}

bool TPlugInCache::RunPass(TPassMember hook, std::string_view exportName, void* engine, StringList* messages) {
    bool all = true;
    for (TPlugInItem* item : PassItems) {
        const TPassProc call = item->*hook;
        if (!call) continue;
        bool result = false;
        TPlugInFailure failure;
        if (!GuardPlugInCall([&] { result = call(engine); }, failure)) {
            all = false;
            if (messages) {
                messages->push_back(item->DisplayName + ": vyjímka při provádění " + std::string(exportName) + ".");
                messages->push_back(failure.ClassName + ": " + failure.Message);
            }
        } else if (!result) {
            all = false;
            if (messages) messages->push_back(item->DisplayName + ": nelze provést " + std::string(exportName) + ".");
        }
    }
    return all;
}

bool TPlugInCache::PassExecImport(void* engine, StringList* messages) {
    return RunPass(&TPlugInItem::PassExecImport_, "PASS_ExecImport", engine, messages);
}
bool TPlugInCache::PassCompImport(void* engine, StringList* messages) {
    return RunPass(&TPlugInItem::PassCompImport_, "PASS_CompImport", engine, messages);
}
bool TPlugInCache::PassCompile(void* engine, StringList* messages) {
    return RunPass(&TPlugInItem::PassCompile_, "PASS_Compile", engine, messages);
}
bool TPlugInCache::PassExecute(void* engine, StringList* messages) {
    return RunPass(&TPlugInItem::PassExecute_, "PASS_Execute", engine, messages);
}

void TPlugInCache::ReportError(const std::string& message) const {
    if (Reporter)
        Reporter(message);
    else
        LogMsg("Plug-in: " + message);
}

}  // namespace kx
