#pragma once
// THKStreams: named byte streams packed into one stream, optionally compressed
// (-lh5-, see lh5_codec.h) and encrypted (Blowfish, see stream_cipher.h). It
// is the system's packing of binary payloads: compressed protocol payloads
// (one entry "1"), query results, report and template packages, log packages.
//
// Format (little-endian): compression flag byte ('&' compressed, else stored),
// encryption flag byte ('*' encrypted, else plain), then the body: the entry
// block, compressed and then encrypted as the flags say. The entry block is
// the signature 01..08, a signed 32-bit count, and per entry in name order a
// 16-bit name length, the name (windows-1250), a signed 32-bit data size and
// the data.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/streams/lh5_codec.h"
#include "common/streams/stream_errors.h"

namespace kx {

class THKStreams {
public:
    using TOnAskForKey = std::function<std::string(THKStreams& sender)>;
    using TNotifyEvent = std::function<void(THKStreams& sender)>;

    static constexpr size_t kMaxNameSize = 65535;            // in windows-1250 bytes
    static constexpr size_t kMaxEntrySize = 0x7FFFFFFF;
    static constexpr size_t kMaxEntryCount = size_t{1} << 20;  // refused beyond on load

    // Write the body compressed; after a load, whether the loaded one was.
    bool Compressed = true;
    // Write the body encrypted with Key (only when Key is not empty); after a
    // load, whether the loaded one was.
    bool Encrypted = false;
    // Key text (UTF-8; used as windows-1250 bytes, so a key with characters
    // outside windows-1250 raises EKeyRefused on saving and loading); after
    // loading an encrypted container, the key that was used.
    std::string Key;
    // Asked for the key when an encrypted container is loaded; without it Key
    // is used.
    TOnAskForKey OnAskForKey;
    // Called just before ECorruptFile is raised by a load.
    TNotifyEvent OnCorrupt;
    // Largest entry block a load decompresses. Payloads come from peers; a
    // few hundred compressed bytes may claim gigabytes.
    size_t MaxSize = kDefaultMaxStreamSize;

    // Copies data into a new entry. Nothing happens for an empty name; when
    // the name exists already (without regard to case, by windows-1250 rules:
    // "Č" is "č") the existing entry stays. Raises EStreamError for a name
    // with characters outside windows-1250, a name over kMaxNameSize bytes or
    // data over kMaxEntrySize bytes, and EConvertError for a name that is not
    // UTF-8.
    void AddStream(std::string_view name, std::string_view data);
    // Like AddStream, but the entry takes over data without a copy (data is
    // left empty either way).
    void AdoptStream(std::string_view name, std::string&& data);
    void AddStreamOwned(std::string_view name, std::string&& data) {
        AdoptStream(name, std::move(data));
    }

    // Appends the entry's bytes to dest and answers true; a missing entry (or
    // an empty name, or one no entry can have) leaves dest unchanged and
    // answers false.
    bool GetStream(std::string_view name, std::string& dest) const;
    // The entry's bytes, or nullptr.
    const std::string* FindStream(std::string_view name) const;
    void ClearStreams() { entries_.clear(); }

    // Entries in name order.
    int Count() const { return static_cast<int>(entries_.size()); }
    const std::string& Name(int i) const { return entries_.at(i).name; }
    const std::string& Data(int i) const { return entries_.at(i).data; }

    // Appends the container to dest. On an error (EKeyRefused for a refused
    // key, EStreamError when the entry block exceeds 2 GiB compressed) dest
    // is left as it was.
    void SaveToStream(std::string& dest) const;
    std::string SaveToString() const;

    // Replaces the entries with those of the container that fills source.
    // Any damage raises ECorruptFile "File is corrupt." (after OnCorrupt); the
    // entries and the properties then stay as they were. A container written
    // with a weak key holds its body plain and loads with that key.
    void LoadFromStream(std::string_view source);

    // True when source looks like a container: a compressed flag, or the
    // signature right after the flags.
    static bool IsContainer(std::string_view source);

private:
    struct Entry {
        std::string name;   // UTF-8
        std::string bytes;  // the name in windows-1250, as written
        std::string data;
    };

    static std::vector<Entry> ParseEntryBlock(std::string_view block);
    void Insert(std::string_view name, std::string&& data);
    std::string EntryBlock() const;
    [[noreturn]] void CorruptFile();

    std::vector<Entry> entries_;  // sorted by name bytes, without regard to case
};

}  // namespace kx
