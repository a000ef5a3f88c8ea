#include "client/core/plugins/script_cache.h"

#include <algorithm>
#include <utility>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::string_view kSettingsFile = "_ScrMng_.ini";
constexpr std::string_view kDisabledSection = "Disabled";

using TSettingValues = std::vector<std::pair<std::string, std::string>>;

// The key=value lines of section "Disabled"; none when the file is missing
// or unreadable (every script then stays on).
TSettingValues ReadDisabled(const std::string& fileName) {
    try {
        return TIniDocument::Load(fileName).ReadSectionValues(kDisabledSection);
    } catch (const EIniError&) {
        return {};
    }
}

bool IsSwitchedOff(const TSettingValues& disabled, const std::string& key) {
    return std::any_of(disabled.begin(), disabled.end(),
                       [&key](const auto& kv) { return SameTextAscii(kv.first, key) && kv.second == "1"; });
}

}  // namespace

std::string TScriptCache::SettingsFolder() const {
    return settingsFolder_.empty() ? ClientFolders().UserScriptsFolder : settingsFolder_;
}

std::string TScriptCache::SettingsFileName() const {
    return IncludeTrailingSlash(SettingsFolder()) + std::string(kSettingsFile);
}

void TScriptCache::SetFolder(const std::string& folder) { folder_ = IncludeTrailingSlash(folder); }

bool TScriptCache::LoadFolder(const std::string& folder) {
    folder_ = IncludeTrailingSlash(folder);
    Clear();
    loadErrors_.clear();
    TFileList paths;
    for (std::string_view mask : {"*.js", "*.vbs", "*.pas"}) FindFilesRecursive(folder_, paths, mask);
    const TSettingValues disabled = ReadDisabled(SettingsFileName());
    for (const std::string& path : paths) {
        TScriptItem* item = nullptr;
        try {
            item = AddFile(path);
        } catch (const EScriptFileError& e) {
            loadErrors_.push_back(e.what());
        }
        if (item && IsSwitchedOff(disabled, item->FileName + ScriptKindExtension(item->Kind))) {
            item->Enabled = false;
        }
    }
    return loadErrors_.empty();
}

TScriptItem* TScriptCache::AddFile(const std::string& path) {
    auto item = std::make_unique<TScriptItem>(OnFreeScript);
    item->LoadFromFile(path);
    if (item->FileName.empty()) return nullptr;
    items_.push_back(std::move(item));
    return items_.back().get();
}

TScriptItem* TScriptCache::AddText(std::string_view text, std::string_view fileName) {
    if (text.empty()) return nullptr;
    auto item = std::make_unique<TScriptItem>(OnFreeScript);
    item->LoadFromText(text, fileName);
    items_.push_back(std::move(item));
    return items_.back().get();
}

int TScriptCache::Remove(TScriptItem* item) {
    const int index = IndexOf(item);
    if (index >= 0) items_.erase(items_.begin() + index);
    return index;
}

int TScriptCache::IndexOf(const TScriptItem* item) const {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item) return static_cast<int>(i);
    }
    return -1;
}

TScriptItem* TScriptCache::Item(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return items_[static_cast<size_t>(index)].get();
}

void TScriptCache::Clear() { items_.clear(); }

TScriptItem* TScriptCache::FindScript(std::string_view name) const {
    for (const auto& item : items_) {
        if (SameTextAscii(item->FileName, name)) return item.get();
    }
    return nullptr;
}

TScriptMethod* TScriptCache::FindMethod(const TScriptItem* item, std::string_view name) {
    if (!item) return nullptr;
    for (const auto& method : item->Methods()) {
        if (method->Name == name) return method.get();
    }
    return nullptr;
}

TScriptMethod* TScriptCache::FindScriptMethod(std::string_view scriptName, std::string_view methodName) const {
    return FindMethod(FindScript(scriptName), methodName);
}

TScriptCache& ScriptCache() {
    static TScriptCache cache;
    return cache;
}

}  // namespace kx
