#pragma once
// The decisions of the document host's loading between the property reply
// and showing the document: use the cached working file, ask the server for
// the value's CRC, or download the value; and storing a downloaded value.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"

namespace kx {

enum class TDocCacheStep { Show, AskCrc, Download, ShowEmpty };

// After the property reply: a working file marked valid is shown as it is;
// an existing one is checked against the server's CRC first; without one
// the value is downloaded (nothing to download for an empty key).
TDocCacheStep NextCacheStep(bool cacheValid, const std::filesystem::path& workingFile, const TRPL_KEY& key);
// After the CRC reply: show when the working file's CRC text equals the
// server's exactly, else download.
TDocCacheStep StepAfterCrc(const std::filesystem::path& workingFile, std::string_view serverCrc);

struct TStoredDocValue {
    std::filesystem::path File;  // the new working file
    std::string Extension;       // the value's extension, as used in File
};

// Writes a downloaded value into the cache folder: an empty or unsafe
// extension is taken from the content; any old working file of the value
// goes first; the new one is private. Raises EFileError when it cannot be
// written.
TStoredDocValue StoreDownloadedValue(const std::filesystem::path& folder, std::string_view cacheName,
                                     std::string_view extension, std::string_view bytes,
                                     const std::filesystem::path& oldWorkingFile);

// What the host remembers of its working file to notice outside changes.
struct TWorkingFileStamp {
    int64_t Size = -1;  // -1 when there is no file
    std::string Crc;    // empty when there is no file

    static TWorkingFileStamp Of(const std::filesystem::path& file);
    // Another program changed the file: its size differs, or it exists and
    // its CRC differs.
    bool ChangedIn(const std::filesystem::path& file) const;
};

}  // namespace kx
