#include "client/core/caches/bookmark_list.h"

#include <algorithm>

#include "client/core/records/catalog_file_names.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

int64_t Int64Attr(const XmlNode& e, std::string_view name) {
    try {
        return std::stoll(e.attr(name, "0"));
    } catch (const std::exception&) {
        return 0;
    }
}

TRPL_KEY KeyAttrs(const XmlNode& e, std::string_view db, std::string_view id) {
    return {Int64Attr(e, db), Int64Attr(e, id)};
}

void SetKeyAttrs(XmlNode& e, std::string_view db, std::string_view id, const TRPL_KEY& key) {
    e.setAttr(db, std::to_string(key.DbID));
    e.setAttr(id, std::to_string(key.ID));
}

}  // namespace

std::string TBookmarkList::GetFileName(const TConnectionRec& connection, int solutionId, std::string_view folder) {
    return CatalogFileName(connection, solutionId, folder, ".bml");
}

void TBookmarkList::Clear() {
    categories_.clear();
    bookmarks_.clear();
    loaded_ = false;
    modified_ = false;
}

void TBookmarkList::AddOthers() { categories_.push_back({0, LangConst("PLG_OTHERS", "Ostatní")}); }

void TBookmarkList::Sort() {
    std::stable_sort(categories_.begin(), categories_.end(), [](const auto& a, const auto& b) {
        if ((a.id == 0) != (b.id == 0)) return b.id == 0;
        return CompareTextUser(a.caption, b.caption) < 0;
    });
}

void TBookmarkList::LoadFromFile(const std::string& fileName, const TIconIndex& iconIndex) {
    if (loaded_) return;
    Clear();
    try {
        Read(fileName, iconIndex);
    } catch (const std::exception& e) {
        if (OnError)
            OnError(LangFormat("ERR_BOKKMARK_LOADFROMFILE", {fileName}, "Načtení záložek ze souboru \"%s\"."), e);
    }
    if (categories_.empty()) AddOthers();
    loaded_ = true;
    modified_ = false;
}

void TBookmarkList::Read(const std::string& fileName, const TIconIndex& iconIndex) {
    if (fileName.empty()) return;
    const XmlDocument doc = LoadXMLDocumentFromFile(fileName);
    const XmlNode root = doc.root();
    if (!root) return;
    for (XmlNode c = root.child("C"); c; c = c.nextSibling("C")) {
        const int64_t id = Int64Attr(c, "id");
        if (id != 0) categories_.push_back({static_cast<int32_t>(id), c.text()});
    }
    AddOthers();
    Sort();
    for (XmlNode b = root.child("B"); b; b = b.nextSibling("B")) {
        TBookmark bookmark;
        bookmark.Key = KeyAttrs(b, "rdb", "rid");
        bookmark.ClassKey = KeyAttrs(b, "cdb", "cid");
        bookmark.IconKey = KeyAttrs(b, "idb", "iid");
        bookmark.Caption = b.attr("caption");
        bookmark.Cathegory = static_cast<int32_t>(Int64Attr(b, "cat"));
        bookmark.Note = LFToCRLF(b.text());
        bookmark.ImageIndex = iconIndex ? iconIndex(bookmark.IconKey) : -1;
        bookmarks_.push_back(std::move(bookmark));
    }
}

void TBookmarkList::SaveToFile(const std::string& fileName) {
    if (!loaded_ || !modified_) return;
    try {
        Write(fileName);
    } catch (const std::exception& e) {
        if (OnError) OnError(LangFormat("MC_FILESAVEERROR", {fileName}, "Chyba uložení souboru \"%s\"."), e);
    }
    modified_ = false;
}

void TBookmarkList::Write(const std::string& fileName) const {
    XmlDocument doc = CreateXMLDocument();
    XmlNode root = doc.setRoot("BOOKMARKS");
    for (const TBookmarkCathegory& c : categories_)
        if (c.id != 0) root.appendChild("C", c.caption).setAttr("id", std::to_string(c.id));
    for (const TBookmark& b : bookmarks_) {
        XmlNode e = root.appendChild("B", b.Note);
        SetKeyAttrs(e, "rdb", "rid", b.Key);
        SetKeyAttrs(e, "cdb", "cid", b.ClassKey);
        SetKeyAttrs(e, "idb", "iid", b.IconKey);
        e.setAttr("caption", b.Caption);
        if (b.Cathegory != 0) e.setAttr("cat", std::to_string(b.Cathegory));
    }
    SaveXMLDocumentToFile(doc, fileName);
}

int TBookmarkList::IndexOf(const TRPL_KEY& key) const {
    for (size_t i = 0; i < bookmarks_.size(); ++i)
        if (SameKey(bookmarks_[i].Key, key)) return static_cast<int>(i);
    return -1;
}

int TBookmarkList::Add(const TObjectData& record, int cathegoryIndex) {
    if (const int i = IndexOf(record.Key); i >= 0) return i;
    TBookmark b;
    b.Key = record.Key;
    b.ClassKey = record.ClassKey;
    b.IconKey = record.IconKey;
    // A bookmark is shown by the object's name; a record without one keeps its caption.
    b.Caption = record.Name.empty() ? record.Caption : record.Name;
    b.Note = record.Note;
    b.ImageIndex = record.ImageIndex;
    b.Cathegory = cathegoryIndex >= 0 && cathegoryIndex < static_cast<int>(categories_.size())
                      ? categories_[static_cast<size_t>(cathegoryIndex)].id
                      : 0;
    bookmarks_.push_back(std::move(b));
    modified_ = true;
    return static_cast<int>(bookmarks_.size()) - 1;
}

bool TBookmarkList::Remove(const TRPL_KEY& key) {
    modified_ = true;
    const int i = IndexOf(key);
    if (i < 0) return false;
    bookmarks_.erase(bookmarks_.begin() + i);
    return true;
}

bool TBookmarkList::SetCategory(const TRPL_KEY& key, int32_t cathegoryId) {
    modified_ = true;
    const int i = IndexOf(key);
    if (i >= 0) bookmarks_[static_cast<size_t>(i)].Cathegory = cathegoryId;
    return i >= 0;
}

bool TBookmarkList::SetNote(const TRPL_KEY& key, const std::string& text) {
    modified_ = true;
    const int i = IndexOf(key);
    if (i >= 0) bookmarks_[static_cast<size_t>(i)].Note = text;
    return i >= 0;
}

int32_t TBookmarkList::AddCategory(const std::string& caption) {
    int32_t highest = 0;
    for (const auto& c : categories_) highest = std::max(highest, c.id);
    const int32_t id = highest + 1;
    categories_.push_back({id, caption});
    Sort();
    modified_ = true;
    return id;
}

int32_t TBookmarkList::RenameCategory(int index, const std::string& caption) {
    TBookmarkCathegory& c = categories_.at(static_cast<size_t>(index));
    c.caption = caption;
    const int32_t id = c.id;
    Sort();
    modified_ = true;
    return id;
}

void TBookmarkList::DeleteCategory(int index) {
    const int32_t id = categories_.at(static_cast<size_t>(index)).id;
    std::erase_if(bookmarks_, [&](const TBookmark& b) { return b.Cathegory == id; });
    categories_.erase(categories_.begin() + index);
    Sort();
    modified_ = true;
}

}  // namespace kx
