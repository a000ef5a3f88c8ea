/*
 * Names, writes, fingerprints and judges the working files of stored documents. A record key
 * becomes a cache name, which is joined with the folder and a filtered extension to give the path
 * that the bytes are written to. Naming and refusal both pass the extension through
 * SafeFileExtension, so they see the same lower-case form. No state is kept between calls; the
 * folder's and the file's access modes are set on disk each time.
 */
#include "client/ui/documents/doc_cache_files.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <fstream>

#include "common/files/atomic_file.h"
#include "common/files/file_formats.h"
#include "common/streams/crc32.h"

namespace kx {
namespace {

constexpr size_t kMaxExtension = 16;

// Explicit ranges keep the test independent of the locale and work for negative char values, which
// isalnum does not accept.
bool IsAsciiAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Started by a desktop or a shell when opened, whatever the file's mode.
constexpr std::array<std::string_view, 24> kLaunchedExtensions{
    "desktop", "sh",  "bash", "csh", "ksh", "zsh",  "fish", "py",  "pyw",  "pl",  "rb",  "php",
    "js",      "jar", "run",  "bin", "out", "appimage", "com", "bat", "cmd", "ps1", "vbs", "msi"};

}  // namespace

// "PDF" gives "pdf", while "tar.gz" gives "" because of its dot. The lower-casing matters to
// IsRefusedDocumentFile, whose list is in lower case.
std::string SafeFileExtension(std::string_view ext) {
    if (ext.empty() || ext.size() > kMaxExtension || !std::all_of(ext.begin(), ext.end(), IsAsciiAlnum)) return {};
    std::string lower(ext);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    });
    return lower;
}

std::string DocCacheName(const TRPL_KEY& key, bool isRelation, bool isHistory) {
    if (key.IsEmpty()) return {};
    std::string prefix = isRelation ? "objrelprop" : "objprop";
    if (isHistory) prefix += "hist";
    return prefix + "_" + std::to_string(key.DbID) + "_" + std::to_string(key.ID);
}

std::filesystem::path DocWorkingFileName(const std::filesystem::path& folder, std::string_view cacheName,
                                         std::string_view ext) {
    // Without this check, an empty name would yield the folder itself or a file named only by its
    // extension.
    if (cacheName.empty()) return {};
    const std::string safe = SafeFileExtension(ext);
    return folder / (std::string(cacheName) + (safe.empty() ? "" : "." + safe));
}

bool PrepareDocCacheFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder)) return false;
    // create_directories leaves the mode of an existing folder alone, so the mode is set on every
    // call.
    return ::chmod(folder.c_str(), 0700) == 0;
}

void WriteDocWorkingFile(const std::filesystem::path& file, std::string_view bytes) {
    std::error_code ec;
    std::filesystem::remove(file, ec);  // a new file gets the private mode
    WriteFileAtomic(file, bytes, TFileAccess::Private);
    ::chmod(file.c_str(), 0600);
}

std::string StrCRC32Hex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return "FFFFFFFF";
    uint32_t crc = 0;
    std::array<char, 64 * 1024> buffer{};
    while (in) {
        in.read(buffer.data(), buffer.size());
        // The last read is usually short and sets the fail state, yet gcount still tells how many
        // bytes came; they are added before the loop tests the stream. The running crc is passed
        // on from block to block.
        crc = Crc32(std::string_view(buffer.data(), static_cast<size_t>(in.gcount())), crc);
    }
    // Reaching the end sets only eof and fail; bad marks a real read error.
    if (in.bad()) return "FFFFFFFF";
    // Reverses the four bytes: CBF43926 becomes 2639F4CB.
    const uint32_t swapped = (crc & 0xFF) << 24 | (crc & 0xFF00) << 8 | (crc >> 8 & 0xFF00) | crc >> 24;
    return Crc32Hex(swapped);
}

bool IsRefusedDocumentFile(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // extension() includes the leading dot, which SafeFileExtension would reject.
    if (!ext.empty()) ext.erase(0, 1);
    const std::string lower = SafeFileExtension(ext);
    if (std::find(kLaunchedExtensions.begin(), kLaunchedExtensions.end(), lower) != kLaunchedExtensions.end())
        return true;
    const uint32_t kinds = FileFormatInfo(FindFileFormat(lower)).Kinds;
    if ((kinds & (fk::Executable | fk::DynLib)) != 0) return true;
    // A program or script under a harmless name.
    std::ifstream in(file, std::ios::binary);
    std::array<char, 4> head{};
    in.read(head.data(), head.size());
    // Cut to the bytes really read, so a file shorter than four bytes is not compared with the
    // zero filling.
    const std::string_view start(head.data(), static_cast<size_t>(in.gcount()));
    // The literal is split because "\x7FE" would take the E as another hex digit.
    return start.substr(0, 2) == "#!" || start == "\x7F" "ELF";
}

}  // namespace kx
