/*
 * Fetches one address into a file, choosing by scheme between a local copy and a curl transfer.
 * FetchUrlToFile is the only entry; both ways report plain success or failure, and it removes the
 * target after a failure so that no half-written file stays behind.
 */
#include "client/ui/browser/web_fetch.h"

#include <QUrl>

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace kx {
namespace {

// curl expects the number of bytes taken and aborts the transfer on any other value, so a full
// disk ends the download as an error.
size_t WriteToFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

bool CopyLocalFile(const QUrl& url, const std::string& target) {
    const std::string source = url.toLocalFile().toStdString();
    std::error_code ec;
    // A folder or a missing file is refused here, before the target is touched.
    if (source.empty() || !std::filesystem::is_regular_file(source, ec)) return false;
    return std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, ec) && !ec;
}

bool Download(const std::string& url, const std::string& target) {
    // The handle is released on each return, also when the target cannot be opened.
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) return false;
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) return false;
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    // Redirects may not lead to file: or other schemes.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https,ftp");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    // A status of 400 or above becomes an error; otherwise the server's error page would be stored
    // as if it were the picture.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_TIMEOUT, kFetchTimeoutSeconds);
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, file);
    const CURLcode rc = curl_easy_perform(h);
    // Closing writes out what is still buffered, so a late write error shows only here. It happens
    // before the result is judged, so a failed transfer closes the file too.
    const bool closed = std::fclose(file) == 0;
    return rc == CURLE_OK && closed;
}

}  // namespace

bool FetchUrlToFile(const std::string& url, const std::string& target) {
    const QUrl parsed(QString::fromStdString(url));
    const QString scheme = parsed.scheme().toLower();
    bool ok = false;
    if (scheme == QLatin1String("file"))
        ok = CopyLocalFile(parsed, target);
    else if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ftp"))
        ok = Download(url, target);
    // This also removes a file that stood at target before the call.
    if (!ok) {
        std::error_code ec;
        std::filesystem::remove(target, ec);
    }
    return ok;
}

}  // namespace kx
