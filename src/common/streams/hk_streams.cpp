#include "common/streams/hk_streams.h"

#include <algorithm>
#include <cstdint>

#include "common/text/code_pages.h"
#include "common/streams/stream_cipher.h"

namespace kx {
namespace {

constexpr char kFlagCompressed = 0x26;  // '&'
constexpr char kFlagEncrypted = 0x2A;   // '*'
constexpr char kFlagOff = 0x20;         // ' '
constexpr std::string_view kSignature("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
constexpr size_t kMinEntrySize = 2 + 4;  // name length and data size

// Name order: ASCII letters without regard to case, then byte order (every
// name the system writes is ASCII).
int CompareNames(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x += 'a' - 'A';
        if (y >= 'A' && y <= 'Z') y += 'a' - 'A';
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void PutU16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v));
    out.push_back(static_cast<char>(v >> 8));
}

void PutI32(std::string& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

// Bounds-checked reading of the entry block; running short is corruption.
class BlockReader {
public:
    explicit BlockReader(std::string_view data) : data_(data) {}

    size_t Left() const { return data_.size() - pos_; }
    std::string_view Take(size_t n) {
        if (n > Left()) throw ECorruptFile();
        const std::string_view part = data_.substr(pos_, n);
        pos_ += n;
        return part;
    }
    std::uint16_t U16() {
        const std::string_view b = Take(2);
        return static_cast<std::uint16_t>(static_cast<unsigned char>(b[0]) |
                                          static_cast<unsigned char>(b[1]) << 8);
    }
    std::int32_t I32() {
        const std::string_view b = Take(4);
        std::uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[i]);
        return static_cast<std::int32_t>(v);
    }

private:
    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace

// Reads the whole entry block before anything is replaced, so that a damaged
// block leaves the container as it was. Sorts by name; of repeated names the
// first one stays.
std::vector<THKStreams::Entry> THKStreams::ParseEntryBlock(std::string_view block) {
    BlockReader in(block);
    if (in.Take(kSignature.size()) != kSignature) throw ECorruptFile();
    const std::int32_t count = in.I32();
    if (count < 0 || size_t(count) > in.Left() / kMinEntrySize ||
        size_t(count) > THKStreams::kMaxEntryCount)
        throw ECorruptFile();
    std::vector<Entry> entries;
    entries.reserve(std::min<size_t>(static_cast<size_t>(count), 4096));
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string_view name = in.Take(in.U16());
        const std::int32_t size = in.I32();
        if (size < 0) throw ECorruptFile();
        const std::string_view data = in.Take(static_cast<size_t>(size));
        if (name.empty()) continue;  // cannot be looked up; never written
        entries.push_back({Cp1250ToUtf8(name), std::string(data)});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return CompareNames(a.name, b.name) < 0;
    });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) {
                                  return CompareNames(a.name, b.name) == 0;
                              }),
                  entries.end());
    return entries;
}

void THKStreams::Insert(std::string_view name, std::string&& data) {
    if (name.empty()) return;
    if (Utf8ToCp1250(name).size() > kMaxNameSize)
        throw EStreamError("Stream name is longer than 65535 bytes.");
    if (data.size() > kMaxEntrySize) throw EStreamError("Stream is larger than 2 GiB.");
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view n) { return CompareNames(e.name, n) < 0; });
    if (at != entries_.end() && CompareNames(at->name, name) == 0) return;
    entries_.insert(at, Entry{std::string(name), std::move(data)});
}

void THKStreams::AddStream(std::string_view name, std::string_view data) {
    if (name.empty()) return;
    Insert(name, std::string(data));
}

void THKStreams::AdoptStream(std::string_view name, std::string&& data) {
    std::string taken = std::move(data);
    data.clear();
    Insert(name, std::move(taken));
}

std::vector<THKStreams::Entry>::const_iterator THKStreams::Find(std::string_view name) const {
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), name,
        [](const Entry& e, std::string_view n) { return CompareNames(e.name, n) < 0; });
    if (at != entries_.end() && CompareNames(at->name, name) == 0) return at;
    return entries_.end();
}

const std::string* THKStreams::FindStream(std::string_view name) const {
    if (name.empty()) return nullptr;
    const auto at = Find(name);
    return at == entries_.end() ? nullptr : &at->data;
}

bool THKStreams::GetStream(std::string_view name, std::string& dest) const {
    const std::string* data = FindStream(name);
    if (!data) return false;
    dest.append(*data);
    return true;
}

std::string THKStreams::EntryBlock() const {
    std::string block(kSignature);
    PutI32(block, static_cast<std::int32_t>(entries_.size()));
    for (const Entry& e : entries_) {
        const std::string name = Utf8ToCp1250(e.name);
        PutU16(block, static_cast<std::uint16_t>(name.size()));
        block.append(name);
        PutI32(block, static_cast<std::int32_t>(e.data.size()));
        block.append(e.data);
    }
    return block;
}

void THKStreams::SaveToStream(std::string& dest) const {
    std::string body = EntryBlock();
    if (Compressed) {
        std::string packed;
        CompressStream(body, packed);
        body = std::move(packed);
    }
    const bool encrypt = Encrypted && !Key.empty();
    if (encrypt) EncryptStream(body, Utf8ToCp1250(Key));
    dest.reserve(dest.size() + 2 + body.size());
    dest.push_back(Compressed ? kFlagCompressed : kFlagOff);
    dest.push_back(encrypt ? kFlagEncrypted : kFlagOff);
    dest.append(body);
}

std::string THKStreams::SaveToString() const {
    std::string out;
    SaveToStream(out);
    return out;
}

void THKStreams::CorruptFile() {
    if (OnCorrupt) OnCorrupt(*this);
    throw ECorruptFile();
}

void THKStreams::LoadFromStream(std::string_view source) {
    if (source.size() < 2) CorruptFile();
    const bool compressed = source[0] == kFlagCompressed;
    const bool encrypted = source[1] == kFlagEncrypted;
    std::string_view body = source.substr(2);
    std::string decrypted, block;
    std::string usedKey = Key;
    std::vector<Entry> parsed;
    try {
        if (encrypted) {
            if (OnAskForKey) usedKey = OnAskForKey(*this);
            decrypted.assign(body);
            DecryptStream(decrypted, Utf8ToCp1250(usedKey));
            body = decrypted;
        }
        if (compressed) {
            DecompressStream(body, block, MaxSize);
            decrypted = std::string();  // not needed any more
            body = block;
        }
        parsed = ParseEntryBlock(body);
    } catch (const EKxError&) {
        CorruptFile();
    }
    entries_ = std::move(parsed);
    if (encrypted) Key = std::move(usedKey);
    Compressed = compressed;
    Encrypted = encrypted;
}

bool THKStreams::IsContainer(std::string_view source) {
    if (source.empty()) return false;
    if (source[0] == kFlagCompressed) return true;
    return source.size() >= 2 + kSignature.size() && source.substr(2, kSignature.size()) == kSignature;
}

}  // namespace kx
