#pragma once
// The bookmarks of one database session: records the user marked, grouped in
// named categories, kept in the user's bookmark file (.bml) in the desktop
// folder.
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/records/client_records.h"

namespace kx {

struct TConnectionRec;

struct TBookmarkCathegory {
    int32_t id = 0;  // 0: the built-in category for everything else
    std::string caption;
};

struct TBookmark {
    TRPL_KEY Key, ClassKey, IconKey;
    std::string Caption;
    std::string Note;
    int32_t Cathegory = 0;
    int32_t ImageIndex = -1;  // in the session's icon library; not stored
};

class TBookmarkList {
public:
    // The icon library's image index of an icon key (negative when unknown).
    using TIconIndex = std::function<int(const TRPL_KEY&)>;

    static std::string GetFileName(const TConnectionRec& connection, int solutionId, std::string_view folder);
    // Nothing when loaded already; else clears, reads, sets loaded, clears modified.
    void LoadFromFile(const std::string& fileName, const TIconIndex& iconIndex = {});
    // Writes (through a temporary file) when loaded and modified.
    void SaveToFile(const std::string& fileName);
    void Clear();

    int Add(const TObjectData& record, int cathegoryIndex);
    bool Remove(const TRPL_KEY& key);
    int IndexOf(const TRPL_KEY& key) const;
    bool SetCategory(const TRPL_KEY& key, int32_t cathegoryId);
    bool SetNote(const TRPL_KEY& key, const std::string& text);
    int32_t AddCategory(const std::string& caption);
    int32_t RenameCategory(int index, const std::string& caption);
    void DeleteCategory(int index);

    const std::vector<TBookmarkCathegory>& Categories() const { return categories_; }
    const std::vector<TBookmark>& Bookmarks() const { return bookmarks_; }
    bool Loaded() const { return loaded_; }
    bool Modified() const { return modified_; }

    // Reading and writing failures: the language text and the exception
    // (the session shows them in an error box).
    std::function<void(const std::string& text, const std::exception& error)> OnError;

private:
    void Read(const std::string& fileName, const TIconIndex& iconIndex);
    void Write(const std::string& fileName) const;
    void AddOthers();
    void Sort();

    std::vector<TBookmarkCathegory> categories_;
    std::vector<TBookmark> bookmarks_;
    bool loaded_ = false;
    bool modified_ = false;
};

}  // namespace kx
