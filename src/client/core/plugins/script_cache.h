#pragma once
// The catalogue of local script files: the scripts of the common scripts
// folder with their headers and methods, which of them the user switched off
// (section "Disabled" of _ScrMng_.ini in the per-user scripts folder), and
// lookups by script name and method name. GUI thread only.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/plugins/script_cache_item.h"

namespace kx {

class TScriptCache {
public:
    // Loads every "*.js", then "*.vbs", then "*.pas" file of the folder and
    // its subfolders (a folder's subfolders before its own files), in that
    // order, and switches off those that _ScrMng_.ini lists with "1". A file
    // that cannot be read is skipped and reported in LoadErrors; the files
    // after it still load. True when every file loaded.
    bool LoadFolder(const std::string& folder);
    // One line per file that could not be loaded: its path and the reason.
    const std::vector<std::string>& LoadErrors() const { return loadErrors_; }

    // Loads the file into a new item and appends it; nullptr (nothing
    // appended) when the file does not exist or gives no name.
    // EScriptFileError when the file exists but cannot be read.
    TScriptItem* AddFile(const std::string& path);
    // nullptr for an empty text; else a new item loaded from the text.
    TScriptItem* AddText(std::string_view text, std::string_view fileName);
    // Frees the item; its former index, or -1 when it is not listed.
    int Remove(TScriptItem* item);
    int IndexOf(const TScriptItem* item) const;
    int Count() const { return static_cast<int>(items_.size()); }
    // nullptr outside the range.
    TScriptItem* Item(int index) const;
    void Clear();

    // The first item whose FileName equals name in any ASCII case.
    TScriptItem* FindScript(std::string_view name) const;
    // The first method of the item of exactly that name.
    static TScriptMethod* FindMethod(const TScriptItem* item, std::string_view name);
    TScriptMethod* FindScriptMethod(std::string_view scriptName, std::string_view methodName) const;

    // The folder last loaded, with a trailing "/": script files are written
    // and deleted there.
    const std::string& Folder() const { return folder_; }
    // The folder the files added one by one come from (a trailing "/" is added).
    void SetFolder(const std::string& folder);
    // The per-user scripts folder holding _ScrMng_.ini; the client's folder
    // unless set (read when the cache loads).
    std::string SettingsFolder() const;
    void SetSettingsFolder(std::string folder) { settingsFolder_ = std::move(folder); }
    // The settings file of the switched-off scripts.
    std::string SettingsFileName() const;

    // Given to every item the cache creates.
    TFreeScriptEvent OnFreeScript;

private:
    std::vector<std::unique_ptr<TScriptItem>> items_;
    std::vector<std::string> loadErrors_;
    std::string folder_;
    std::string settingsFolder_;
};

// The program's one script cache.
TScriptCache& ScriptCache();

}  // namespace kx
