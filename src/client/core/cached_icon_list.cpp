#include "client/core/cached_icon_list.h"

#include <cstring>

#include "client/core/connection_rec.h"
#include "common/files/atomic_file.h"
#include "common/text/code_pages.h"

namespace kx {

namespace {

constexpr std::string_view kFileHeader = "ILB Nordwell systems s.r.o v1.0";
constexpr size_t kShortStringMax = 0xFFFF;

bool SameConnKey(const TRPL_CONN_KEY& a, const TRPL_CONN_KEY& b) {
    return a.Connection == b.Connection && SameKey({a.DbID, a.ID}, {b.DbID, b.ID});
}

// ---- the file's little-endian fields ----

class TIlbWriter {
public:
    void Bytes(std::string_view b) { out.append(b); }
    void Int(uint64_t v, size_t width) {
        for (size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void Short(std::string_view s) {
        Int(s.size(), 2);
        out.append(s);
    }
    void Double(double d) {
        uint64_t bits = 0;
        std::memcpy(&bits, &d, sizeof bits);
        Int(bits, 8);
    }
    std::string out;
};

// Reads fields; a field past the end marks the reader failed and reads empty.
class TIlbReader {
public:
    explicit TIlbReader(std::string_view bytes) : bytes_(bytes) {}
    bool Ok() const { return ok_; }
    std::string_view Bytes(size_t n) {
        if (!ok_ || bytes_.size() - pos_ < n) {
            ok_ = false;
            return {};
        }
        pos_ += n;
        return bytes_.substr(pos_ - n, n);
    }
    uint64_t Int(size_t width) {
        const std::string_view b = Bytes(width);
        uint64_t v = 0;
        for (size_t i = 0; i < b.size(); ++i) v |= uint64_t(uint8_t(b[i])) << (8 * i);
        return v;
    }
    std::string Short() { return std::string(Bytes(Int(2))); }
    double Double() {
        const uint64_t bits = Int(8);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    bool ok_ = true;
};

}  // namespace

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

bool TCachedIconList::Invalidate(const TRPL_CONN_KEY& key) {
    const int i = IndexOfKey(key);
    if (i < 0) return false;
    entries_[i].Loaded = false;
    entries_[i].Present = {false, false, false};
    modified_ = true;
    return true;
}

int TCachedIconList::PlacePicture(int size, int index, const std::string& text) {
    std::string ico;
    if (!DecodeIcoPicture(text, ico)) return -1;
    TPictureList& list = GetImageList(size);
    if (index >= 0 && index < list.Count()) {
        list.Replace(index, std::move(ico));
        return index;
    }
    return list.Add(std::move(ico));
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
            e.ImageIndex[kIconSmall] = PlacePicture(kIconSmall, -1, smallText);
            e.Present[kIconSmall] = e.ImageIndex[kIconSmall] >= 0;
            if (e.Present[kIconSmall]) e.Text[kIconSmall] = smallText;
            // Without a large picture the small one stands in (the windows
            // draw it at 32 pixels); it is not the record's own.
            if (largeText.empty()) e.ImageIndex[kIconLarge] = PlacePicture(kIconLarge, -1, smallText);
        }
        if (!largeText.empty()) {
            e.ImageIndex[kIconLarge] = PlacePicture(kIconLarge, -1, largeText);
            e.Present[kIconLarge] = e.ImageIndex[kIconLarge] >= 0;
            if (e.Present[kIconLarge]) e.Text[kIconLarge] = largeText;
        }
        result = 0;
    } else {
        TDBHeaderData& e = entries_[i];
        if (!icon.Name.empty()) e.Name = icon.Name;
        if (icon.LastUpdate != 0) e.LastUpdate = icon.LastUpdate;
        for (int size : {kIconSmall, kIconLarge}) {
            if (icon.Text[size].empty()) continue;
            e.ImageIndex[size] = PlacePicture(size, e.ImageIndex[size], icon.Text[size]);
            e.Present[size] = e.ImageIndex[size] >= 0;
            e.Text[size] = e.Present[size] ? icon.Text[size] : std::string();
        }
    }
    modified_ = true;
    return result;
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
    TIlbReader in(bytes);
    if (in.Bytes(kFileHeader.size()) == kFileHeader) {
        lump_ = in.Short();
        const int64_t count = static_cast<int32_t>(in.Int(4));
        for (int64_t n = 0; n < count && in.Ok(); ++n) {
            TParsedIconData icon;
            icon.Key.DbID = static_cast<int32_t>(in.Int(4));
            icon.Key.ID = static_cast<int32_t>(in.Int(4));
            icon.Key.Connection = connection.Socket.get();
            icon.LastUpdate = in.Double();
            icon.Name = Cp1250ToUtf8(in.Short());
            std::array<bool, 3> present{false, false, false};
            for (int slot = 0; slot < 3; ++slot) {
                const uint64_t size = in.Int(1);
                const bool flag = in.Int(1) != 0;
                std::string text = in.Short();
                if (size == kIconSmall || size == kIconLarge) {
                    present[size] = flag;
                    if (flag) icon.Text[size] = std::move(text);
                }
            }
            // An entry cut short by the end of a damaged file is not taken.
            if (!in.Ok()) break;
            const int at = AddParsed(icon) == 0 ? GetCount() - 1 : IndexOfKey(icon.Key);
            for (int size : {kIconSmall, kIconLarge})
                entries_[at].Present[size] = present[size] && entries_[at].ImageIndex[size] >= 0;
        }
    }
    modified_ = false;
}

void TCachedIconList::SaveForConnection(const TConnectionRec& connection, const std::filesystem::path& folder) {
    if (!opened_ || !modified_) return;
    TIlbWriter out;
    out.Bytes(kFileHeader);
    out.Short(lump_.substr(0, kShortStringMax));
    int32_t count = 0;
    for (const TDBHeaderData& e : entries_) count += e.Loaded ? 1 : 0;
    out.Int(static_cast<uint32_t>(count), 4);
    for (const TDBHeaderData& e : entries_) {
        if (!e.Loaded) continue;
        out.Int(static_cast<uint32_t>(static_cast<int32_t>(e.Key.DbID)), 4);
        out.Int(static_cast<uint32_t>(static_cast<int32_t>(e.Key.ID)), 4);
        out.Double(e.LastUpdate);
        out.Short(Utf8ToCp1250(e.Name).substr(0, kShortStringMax));
        for (int size = 0; size < 3; ++size) {
            // A picture too long for the file's field is left out.
            const bool flag = size != 0 && e.Present[size] && !e.Text[size].empty() &&
                              e.Text[size].size() <= kShortStringMax;
            out.Int(static_cast<uint32_t>(size), 1);
            out.Int(flag ? 1 : 0, 1);
            out.Short(flag ? std::string_view(e.Text[size]) : std::string_view());
        }
    }
    try {
        std::filesystem::create_directories(folder);
        WriteFileAtomic(folder / FileName(connection), out.out);
        modified_ = false;
    } catch (const std::exception&) {
        // The library stays marked changed; the next logout tries again.
    }
}

}  // namespace kx
