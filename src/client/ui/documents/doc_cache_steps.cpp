#include "client/ui/documents/doc_cache_steps.h"

#include "client/ui/documents/doc_cache_files.h"
#include "common/files/file_formats.h"

namespace kx {

TDocCacheStep NextCacheStep(bool cacheValid, const std::filesystem::path& workingFile, const TRPL_KEY& key) {
    std::error_code ec;
    const bool exists = !workingFile.empty() && std::filesystem::is_regular_file(workingFile, ec);
    if (exists) return cacheValid ? TDocCacheStep::Show : TDocCacheStep::AskCrc;
    return key.IsEmpty() ? TDocCacheStep::ShowEmpty : TDocCacheStep::Download;
}

TDocCacheStep StepAfterCrc(const std::filesystem::path& workingFile, std::string_view serverCrc) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(workingFile, ec)) return TDocCacheStep::Download;
    return StrCRC32Hex(workingFile) == serverCrc ? TDocCacheStep::Show : TDocCacheStep::Download;
}

TStoredDocValue StoreDownloadedValue(const std::filesystem::path& folder, std::string_view cacheName,
                                     std::string_view extension, std::string_view bytes,
                                     const std::filesystem::path& oldWorkingFile) {
    TStoredDocValue stored;
    stored.Extension = SafeFileExtension(extension);
    if (stored.Extension.empty()) stored.Extension = SafeFileExtension(DetectStreamFileFormatExt(bytes));
    stored.File = DocWorkingFileName(folder, cacheName, stored.Extension);
    std::error_code ec;
    if (!oldWorkingFile.empty()) std::filesystem::remove(oldWorkingFile, ec);
    WriteDocWorkingFile(stored.File, bytes);
    return stored;
}

TWorkingFileStamp TWorkingFileStamp::Of(const std::filesystem::path& file) {
    TWorkingFileStamp stamp;
    std::error_code ec;
    if (file.empty() || !std::filesystem::is_regular_file(file, ec)) return stamp;
    stamp.Size = static_cast<int64_t>(std::filesystem::file_size(file, ec));
    if (ec) stamp.Size = -1;
    stamp.Crc = StrCRC32Hex(file);
    return stamp;
}

bool TWorkingFileStamp::ChangedIn(const std::filesystem::path& file) const {
    const TWorkingFileStamp now = Of(file);
    return now.Size != Size || (now.Size >= 0 && now.Crc != Crc);
}

}  // namespace kx
