#pragma once
// The icon library of a database session: icon records (key, name, stamp,
// small and large picture) by key, with one image list per size, so that any
// window can draw a database icon by image index. Kept between runs in an
// icon library file (.ILB) of the cache folder; at login the session reads it
// and asks the server only for what changed since the library stamp (LUMP).
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/caches/cached_icons.h"
#include "client/core/records/client_records.h"
#include "client/core/caches/picture_list.h"

namespace kx {

struct TConnectionRec;

// Icon sizes: 1 = 16 x 16, 2 = 32 x 32 (0 unused).
inline constexpr int kIconSmall = 1, kIconLarge = 2;

// One icon as a reply or the file gives it, before it is merged.
struct TParsedIconData {
    TRPL_CONN_KEY Key;
    TDateTime LastUpdate = 0;
    std::string Name;
    // Picture texts (Base64 of icon files) by size; empty: not given.
    std::array<std::string, 3> Text;
};

struct TDBHeaderData {
    bool Loaded = false;  // false once invalidated: neither found nor saved
    TRPL_CONN_KEY Key;
    std::string Name;
    TDateTime LastUpdate = 0;
    std::array<int, 3> ImageIndex{-1, -1, -1};
    // The picture of that size came from the icon record itself.
    std::array<bool, 3> Present{false, false, false};
    // The shared icons behind the images (owned by the heaps of their size).
    std::array<TCachedIcon*, 3> Icon{nullptr, nullptr, nullptr};
};

class TCachedIconList {
public:
    TCachedIconList();

    // The library file of a connection: server, "_" and the port unless it is
    // 4050, "_" and the alias; blanks, ".", "/" and "\" become "_"; ".ILB".
    static std::string FileName(const TConnectionRec& connection);
    // Reads the connection's file from the folder once per run (entries read
    // before are invalidated first); a missing or foreign file leaves the
    // library empty.
    void LoadForConnection(const TConnectionRec& connection, const std::filesystem::path& folder);
    // Writes the file when the library was read and has changed since.
    void SaveForConnection(const TConnectionRec& connection, const std::filesystem::path& folder);

    const std::string& Lump() const { return lump_; }
    void SetLump(const std::string& lump);
    // 0: a new entry; 3: an existing entry was updated.
    int AddParsed(const TParsedIconData& icon);
    // The loaded entry loses its pictures and is no longer found; false when
    // no loaded entry has the key.
    bool Invalidate(const TRPL_CONN_KEY& key);
    int IndexOfKey(const TRPL_CONN_KEY& key) const;
    // The small picture's image index; negative for an unknown key.
    int GetImageIndex(const TRPL_CONN_KEY& key) const;
    TIconData GetIconDataAt(int index) const;
    // The loaded entry of the key; none when the key is unknown.
    std::optional<TIconData> GetIconData(const TRPL_CONN_KEY& key) const;
    const TDBHeaderData& GetHeader(int index) const { return entries_.at(index); }
    int GetCount() const { return static_cast<int>(entries_.size()); }
    TPictureList& GetImageList(int size) { return size == kIconLarge ? large_ : small_; }
    const TPictureList& GetImageList(int size) const { return size == kIconLarge ? large_ : small_; }
    bool Opened() const { return opened_; }
    bool Modified() const { return modified_; }

    // The heap that shares the pictures of a size (1 or 2).
    const TICOHeap& GetHeap(int size) const { return size == kIconLarge ? largeHeap_ : smallHeap_; }

private:
    // Puts the heap's icon of the text at the entry's place in the image list
    // of the size (or a new place); false when the text is no icon.
    bool PlacePicture(TDBHeaderData& entry, int size, const std::string& text, int heapSize);
    void ReadFile(const std::string& bytes, TConnectionData* connection);

    std::vector<TDBHeaderData> entries_;
    TICOHeap smallHeap_, largeHeap_;
    TPictureList small_{16}, large_{32};
    std::string lump_;
    bool opened_ = false;
    bool modified_ = false;
};

}  // namespace kx
