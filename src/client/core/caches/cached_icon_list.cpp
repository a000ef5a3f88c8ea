#include "client/core/caches/cached_icon_list.h"

#include "client/core/connections/connection_rec.h"
#include "client/core/caches/icon_library_file.h"
#include "common/files/atomic_file.h"
#include "common/text/code_pages.h"

namespace kx {

TCachedIconList::TCachedIconList() = default;

std::string TCachedIconList::FileName(const TConnectionRec& connection) {
    std::string name = connection.Server.str();
    if (!connection.Port.empty() && connection.Port.str() != "4050") name += "_" + connection.Port.str();
    name += "_" + connection.Alias.str();
    for (char& c : name)
        if (c == ' ' || c == '.' || c == '/' || c == '\\') c = '_';
    return name + ".ILB";
}

void TCachedIconList::SetLump(const std::string& lump) {
    if (lump == lump_) return;
    lump_ = lump;
    modified_ = true;
}

int TCachedIconList::IndexOfKey(const TRPL_CONN_KEY& key) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Loaded && SameConnKey(entries_[i].Key, key)) return static_cast<int>(i);
    return -1;
}

int TCachedIconList::GetImageIndex(const TRPL_CONN_KEY& key) const {
    const int i = IndexOfKey(key);
    return i < 0 ? -1 : entries_[i].ImageIndex[kIconSmall];
}

TIconData TCachedIconList::GetIconDataAt(int index) const {
    const TDBHeaderData& e = entries_.at(index);
    TIconData d;
    d.Key = {e.Key.DbID, e.Key.ID};
    d.LastUpdate = e.LastUpdate;
    d.Name = e.Name;
    d.ImageIndex = e.ImageIndex[kIconSmall];
    d.HasSmall = e.ImageIndex[kIconSmall] >= 0 && e.Present[kIconSmall];
    d.HasLarge = e.ImageIndex[kIconLarge] >= 0 && e.Present[kIconLarge];
    return d;
}

std::optional<TIconData> TCachedIconList::GetIconData(const TRPL_CONN_KEY& key) const {
    const int i = IndexOfKey(key);
    if (i < 0) return std::nullopt;
    return GetIconDataAt(i);
}

bool TCachedIconList::Invalidate(const TRPL_CONN_KEY& key) {
    const int i = IndexOfKey(key);
    if (i < 0) return false;
    entries_[i].Loaded = false;
    entries_[i].Present = {false, false, false};
    modified_ = true;
    return true;
}

bool TCachedIconList::PlacePicture(TDBHeaderData& e, int size, const std::string& text, int heapSize) {
    TICOHeap& heap = heapSize == kIconLarge ? largeHeap_ : smallHeap_;
    TCachedIcon* icon = heap.UpdateIcon(text).Icon;
    if (icon->IsEmpty()) {
        e.Icon[size] = nullptr;
        e.ImageIndex[size] = -1;
        return false;
    }
    // A small picture standing in for a missing large one is redrawn once, in its heap.
    if (heapSize == kIconLarge) icon->ConvertToSize(kIconLarge);
    e.Icon[size] = icon;
    TPictureList& list = GetImageList(size);
    std::string file = IconFileForPixels(*icon, list.Pixels());
    if (e.ImageIndex[size] >= 0 && e.ImageIndex[size] < list.Count()) list.Replace(e.ImageIndex[size], std::move(file));
    else e.ImageIndex[size] = list.Add(std::move(file));
    return true;
}

int TCachedIconList::AddParsed(const TParsedIconData& icon) {
    const std::string& smallText = icon.Text[kIconSmall];
    const std::string& largeText = icon.Text[kIconLarge];
    int result = 3;
    int i = IndexOfKey(icon.Key);
    if (i < 0) {
        TDBHeaderData& e = entries_.emplace_back();
        e.Loaded = true;
        e.Key = icon.Key;
        e.LastUpdate = icon.LastUpdate;
        e.Name = icon.Name;
        if (!smallText.empty()) {
            e.Present[kIconSmall] = PlacePicture(e, kIconSmall, smallText, kIconSmall);
            // Without a large picture the small one stands in at 32 pixels;
            // it is not the record's own.
            if (largeText.empty()) PlacePicture(e, kIconLarge, smallText, kIconLarge);
        }
        if (!largeText.empty()) e.Present[kIconLarge] = PlacePicture(e, kIconLarge, largeText, kIconLarge);
        result = 0;
    } else {
        TDBHeaderData& e = entries_[i];
        if (!icon.Name.empty()) e.Name = icon.Name;
        if (icon.LastUpdate != 0) e.LastUpdate = icon.LastUpdate;
        for (int size : {kIconSmall, kIconLarge})
            if (!icon.Text[size].empty()) e.Present[size] = PlacePicture(e, size, icon.Text[size], size);
    }
    modified_ = true;
    return result;
}

void TCachedIconList::ReadFile(const std::string& bytes, TConnectionData* connection) {
    TIlbFile file;
    if (!ReadIlbFile(bytes, file)) return;
    lump_ = file.Lump;
    for (const TIlbEntry& entry : file.Entries) {
        TParsedIconData icon;
        icon.Key = MakeRplConnKey(entry.DbID, entry.ID, connection);
        icon.LastUpdate = entry.LastUpdate;
        icon.Name = Cp1250ToUtf8(entry.Name);
        std::array<bool, 3> present{false, false, false};
        for (const TIlbSlot& slot : entry.Slots) {
            // Slot 0 and unknown sizes hold nothing the library shows.
            if (slot.Size != kIconSmall && slot.Size != kIconLarge) continue;
            present[slot.Size] = slot.Present;
            if (slot.Present) icon.Text[slot.Size] = slot.Text;
        }
        const int at = AddParsed(icon) == 0 ? GetCount() - 1 : IndexOfKey(icon.Key);
        for (int size : {kIconSmall, kIconLarge})
            entries_[at].Present[size] = present[size] && entries_[at].ImageIndex[size] >= 0;
    }
}

void TCachedIconList::LoadForConnection(const TConnectionRec& connection, const std::filesystem::path& folder) {
    if (opened_) return;
    for (TDBHeaderData& e : entries_) e.Loaded = false;
    opened_ = true;
    std::string bytes;
    try {
        bytes = ReadFileBytes(folder / FileName(connection));
    } catch (const std::exception&) {
        bytes.clear();  // no library yet: the server sends all of it
    }
    ReadFile(bytes, connection.Socket.get());
    modified_ = false;
}

void TCachedIconList::SaveForConnection(const TConnectionRec& connection, const std::filesystem::path& folder) {
    if (!opened_ || !modified_) return;
    TIlbFile file;
    file.Lump = lump_;
    for (const TDBHeaderData& e : entries_) {
        if (!e.Loaded) continue;
        TIlbEntry& entry = file.Entries.emplace_back();
        entry.DbID = static_cast<int32_t>(e.Key.DbID);
        entry.ID = static_cast<int32_t>(e.Key.ID);
        entry.LastUpdate = e.LastUpdate;
        entry.Name = Utf8ToCp1250(e.Name);
        for (int size = 0; size < 3; ++size) {
            TIlbSlot& slot = entry.Slots[size];
            slot.Size = static_cast<uint8_t>(size);
            slot.Present = e.Present[size] && e.Icon[size] != nullptr;
            if (slot.Present) slot.Text = e.Icon[size]->GetText();
        }
    }
    try {
        WriteFileAtomic(folder / FileName(connection), WriteIlbFile(file));
        modified_ = false;
    } catch (const std::exception&) {
        // The library stays marked changed; the next logout tries again.
    }
}

}  // namespace kx
