#pragma once
// The working files of the document host: their names in the per-user
// cache folder, how they are written, their fingerprint, and which kinds of
// file are never opened from a stored value.
#include <filesystem>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"

namespace kx {

// A server's extension as it may go into a file name: 1 to 16 ASCII letters
// or digits, lower-cased; anything else gives "" (the content decides).
std::string SafeFileExtension(std::string_view ext);

// "objprop", "objprophist", "objrelprop" or "objrelprophist", "_", DbID,
// "_", ID; empty for an empty key.
std::string DocCacheName(const TRPL_KEY& key, bool isRelation, bool isHistory);
// folder / cacheName [. ext]; empty for an empty cache name. The extension
// passes SafeFileExtension first, so the file stays inside the folder.
std::filesystem::path DocWorkingFileName(const std::filesystem::path& folder, std::string_view cacheName,
                                         std::string_view ext);

// Creates the cache folder when missing and keeps it for its owner (0700);
// false when that fails.
bool PrepareDocCacheFolder(const std::filesystem::path& folder);
// Replaces a working file with bytes: the old file goes, the new one is
// readable and writable by its owner only (0600) and never executable.
// Raises EFileError when it cannot be written.
void WriteDocWorkingFile(const std::filesystem::path& file, std::string_view bytes);

// The CRC-32 of a file as the server writes it: eight upper-case hex digits
// of the four result bytes, least significant first ("123456789" gives
// "2639F4CB"); "FFFFFFFF" when the file cannot be read.
std::string StrCRC32Hex(const std::filesystem::path& file);

// Programs, libraries, desktop entries and scripts: a stored value of such a
// kind is never opened or handed to another program.
bool IsRefusedDocumentFile(const std::filesystem::path& file);

}  // namespace kx
