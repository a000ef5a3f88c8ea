#include "server/runtime/services/update_checker.h"

#include <chrono>
#include <filesystem>

#include "common/files/atomic_file.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/streams/crc32.h"
#include "common/text/date_format.h"
#include "server/runtime/services/update_log.h"
#include "server/runtime/services/www_http.h"

namespace kx {

namespace {

bool ReadText(const std::string& file, std::string& text) {
    try {
        text = ReadFileBytes(file);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// An entry may name a file only with a positive pid and a plain version.
bool SafeForFileName(int32_t pid, const std::string& version) { return pid > 0 && IsVersionNumberText(version); }

}  // namespace

TUpdateFolders TUpdateFolders::Default() {
    const std::string base = GetUserDataFolder(TSpecialFolder::CommonAppData);
    return {base + "DATA/", base + "Updates/Server/"};
}

void TUpdateFolders::Create() const {
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(download);
}

int CheckVersions(const TUpdateSettings& settings, const std::string& serverVersion, const TUpdateFolders& folders,
                  TUpdateLog& log) {
    TWWWEngine4 engine(settings);
    engine.SetContext(serverVersion, nullptr);
    std::string document, error;
    if (!engine.GetWWWVersions("cfg=1", document, error)) {
        log.LogError("Check versions error: " + error);
        return -1;
    }
    const std::string file = folders.data + "versions.xml";
    std::string old;
    const bool hadOld = ReadText(file, old);
    if (hadOld && old == document) return 0;
    if (hadOld && !old.empty()) {
        const std::string day = FormatDateTime("yyyy-mm-dd", GetFileDateTime(file), FormatSettings{});
        WriteFileAtomic(folders.data + "versions_" + day + ".xml", old);
    }
    WriteFileAtomic(file, document);
    return 1;
}

int CollectDownloads(TDPVList& list, const TUpdateFolders& folders, TUpdateLog& log) {
    std::string text;
    if (!ReadText(folders.data + "versions.xml", text) || text.rfind("<?xml ", 0) != 0) return -1;
    list.LoadFromXML(folders.data + "downloads.xml");
    TVersionsInfo info;
    info.LoadFromXML(XmlDocument::LoadMemory(text, "versions.xml").root());
    int result = 0;
    for (const TProductInfo& product : info.products) {
        const TProductVersion* latest = product.GetLatestVersion();
        if (!latest || latest->url.empty()) continue;
        if (!SafeForFileName(product.pid, latest->id)) {
            log.LogError("Skipped update of product " + product.id + ": unusable pid or version " + latest->id);
            continue;
        }
        list.AddVersion(product.pid, latest->id, latest->crc32, latest->url);
        log.LogInfo("New update: " + latest->url);
        result = 1;
    }
    list.SaveToXML(folders.data + "downloads.xml");
    return result;
}

bool NeedsDownload(const TDownloadProductVersion& e, const std::string& downloadFolder) {
    if (e.downloading) return false;
    return e.response.empty() || !std::filesystem::is_regular_file(downloadFolder + e.response);
}

void DownloadSetup(TDownloadProductVersion& entry, const std::string& downloadFolder, int64_t maxBytes,
                   TUpdateLog& log) {
    std::string url, crc, fileName;
    int32_t pid = 0;
    std::string version;
    {
        std::lock_guard guard(entry.lock);
        url = entry.url;
        crc = entry.crc32;
        pid = entry.pid;
        version = entry.version;
    }
    try {
        if (!SafeForFileName(pid, version)) {
            log.LogError("Skipped download of an unusable version " + version + ": " + url);
            return;
        }
        fileName = SetupFileName(pid, version);
        log.LogInfo("Start download " + url);
        const auto start = std::chrono::steady_clock::now();
        const THttpResult r = HttpGet(url, maxBytes);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!r.responded || !r.error.empty()) throw EKxError(r.error.empty() ? "No response" : r.error);
        if (r.status != 200) {
            log.LogError("INFO: HTTP error " + std::to_string(r.status) + ". " + url);
            std::lock_guard guard(entry.lock);
            entry.response = "http_error_" + std::to_string(r.status);
            return;
        }
        if (std::to_string(Crc32(r.body)) != crc) {
            {
                std::lock_guard guard(entry.lock);
                entry.response = "crc_error";
            }
            log.LogInfo("Invalid CRC " + url);
            return;
        }
        WriteFileAtomic(downloadFolder + fileName, r.body);
        {
            std::lock_guard guard(entry.lock);
            entry.response = fileName;
        }
        log.LogInfo("Download OK [" + std::to_string(seconds) + " sec]" + url);
    } catch (const std::exception& e) {
        log.LogError("General unhandled exception: \r\n" + url + "\r\n" + e.what());
    }
}

}  // namespace kx
