/*
 * Packs named entries into a single byte string and unpacks them again. Saving builds the entry
 * block, compresses and encrypts it as the properties ask, and puts two flag bytes in front;
 * loading undoes these steps in reverse and replaces the entries only after the whole block has
 * parsed. The vector entries_ stays sorted by windows-1250 name without regard to case, which the
 * binary search shared by Insert and FindStream relies on. Each name is held in UTF-8 for callers
 * and in windows-1250 for comparing and writing.
 */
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

// The windows-1250 bytes of an entry name. A character the code page lacks
// would be written as '?' and make distinct names one.
std::string NameBytes(std::string_view name) {
    std::string bytes;
    if (!TryUtf8ToCp1250(name, bytes))
        throw EStreamError("Stream name \"" + std::string(name) +
                           "\" has characters outside windows-1250.");
    return bytes;
}

// The windows-1250 bytes of a key; as with names, '?' would make distinct
// keys one.
std::string KeyBytes(std::string_view key) {
    std::string bytes;
    bool fits = false;
    // Text that is not UTF-8 raises in the conversion; swallowing that leaves fits false, so a
    // malformed key is refused like an unencodable one.
    try {
        fits = TryUtf8ToCp1250(key, bytes);
    } catch (const EConvertError&) {
    }
    if (!fits) throw EKeyRefused("Encryption key has characters outside windows-1250.");
    return bytes;
}

// Sorting, searching and removing duplicates share this one comparison; a different rule in one of
// them would break the binary search.
bool NameBefore(std::string_view a, std::string_view b) { return CompareTextCp1250(a, b) < 0; }
bool SameName(std::string_view a, std::string_view b) { return CompareTextCp1250(a, b) == 0; }

// The first entry whose name bytes do not come before bytes.
template <typename Entries>
auto LowerBoundOf(Entries& entries, std::string_view bytes) {
    return std::lower_bound(entries.begin(), entries.end(), bytes,
                            [](const auto& e, std::string_view b) { return NameBefore(e.bytes, b); });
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
    // Parts handed out are views into data, which must outlive them.
    explicit BlockReader(std::string_view data) : data_(data) {}

    size_t Left() const { return data_.size() - pos_; }
    std::string_view Take(size_t n) {
        // Comparing with Left avoids pos_ + n, which could wrap for a huge n.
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
    // Each entry takes at least 6 bytes, so 60 bytes left allow a count of 10 at most; a false
    // count is refused before memory is reserved.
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
        entries.push_back({Cp1250ToUtf8(name), std::string(name), std::string(data)});
    }
    // Equal names must keep their stored order, or unique could keep a later one instead of the
    // first.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return NameBefore(a.bytes, b.bytes); });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const auto& a, const auto& b) { return SameName(a.bytes, b.bytes); }),
                  entries.end());
    return entries;
}

void THKStreams::Insert(std::string_view name, std::string&& data) {
    if (name.empty()) return;
    std::string bytes = NameBytes(name);
    // The limit applies to the converted name, whose length is written as 16 bits: "Č" counts one
    // byte, not its two in UTF-8.
    if (bytes.size() > kMaxNameSize) throw EStreamError("Stream name is longer than 65535 bytes.");
    if (data.size() > kMaxEntrySize) throw EStreamError("Stream is larger than 2 GiB.");
    // The place found serves both the duplicate test and the insertion, which keeps entries_
    // sorted.
    const auto at = LowerBoundOf(entries_, bytes);
    if (at != entries_.end() && SameName(at->bytes, bytes)) return;
    entries_.insert(at, Entry{std::string(name), std::move(bytes), std::move(data)});
}

void THKStreams::AddStream(std::string_view name, std::string_view data) {
    if (name.empty()) return;
    Insert(name, std::string(data));
}

void THKStreams::AdoptStream(std::string_view name, std::string&& data) {
    // Moving first and clearing data empties the caller's string even when Insert returns early or
    // raises.
    std::string taken = std::move(data);
    data.clear();
    Insert(name, std::move(taken));
}

// The pointer lasts only until entries_ changes, by an added stream, ClearStreams or a load.
const std::string* THKStreams::FindStream(std::string_view name) const {
    std::string bytes;
    if (name.empty() || !TryUtf8ToCp1250(name, bytes)) return nullptr;  // never an entry's name
    const auto at = LowerBoundOf(entries_, bytes);
    return at != entries_.end() && SameName(at->bytes, bytes) ? &at->data : nullptr;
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
        // The size casts for name and data lose nothing: Insert caps both lengths, and a load
        // reads them from fields of the same width.
        PutU16(block, static_cast<std::uint16_t>(e.bytes.size()));
        block.append(e.bytes);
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
    // With no key the body goes out plain and the flag says so, even if Encrypted is set.
    const bool encrypt = Encrypted && !Key.empty();
    if (encrypt) EncryptStream(body, KeyBytes(Key));
    // Whatever can fail is finished by now, and the reserve makes room first, so an error leaves
    // dest untouched.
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
    std::string keyBytes;
    if (encrypted) {
        if (OnAskForKey) usedKey = OnAskForKey(*this);
        // Outside the try block, so a refused key reaches the caller as EKeyRefused and OnCorrupt
        // is not called.
        keyBytes = KeyBytes(usedKey);
    }
    std::vector<Entry> parsed;
    try {
        // A weak key encrypts nothing: such a container holds its body plain.
        if (encrypted && !IsWeakKey(keyBytes)) {
            // DecryptStream works in place and source is read-only, hence the copy.
            decrypted.assign(body);
            DecryptStream(decrypted, keyBytes);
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
    // LoadFromStream itself changes no member before this point; the key that worked and the flags
    // are taken over together with the entries.
    entries_ = std::move(parsed);
    if (encrypted) Key = std::move(usedKey);
    Compressed = compressed;
    Encrypted = encrypted;
}

bool THKStreams::IsContainer(std::string_view source) {
    if (source.empty()) return false;
    // This is a hint, not a check: compression hides the signature, so any source starting with
    // '&' passes, even one LoadFromStream refuses.
    if (source[0] == kFlagCompressed) return true;
    return source.size() >= 2 + kSignature.size() && source.substr(2, kSignature.size()) == kSignature;
}

}  // namespace kx
