#include "server/runtime/services/www_http.h"

#include <curl/curl.h>

#include <memory>

namespace kx {

namespace {

struct TSink {
    std::string* body;
    int64_t maxBytes;
    bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
    auto& sink = *static_cast<TSink*>(user);
    const size_t n = size * count;
    if (static_cast<int64_t>(sink.body->size() + n) > sink.maxBytes) {
        sink.tooLarge = true;
        return 0;  // aborts the transfer
    }
    sink.body->append(data, n);
    return n;
}

struct TStatusLine {
    std::string text;
};

size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        const size_t code = line.find(' ');
        const size_t text = code == std::string::npos ? code : line.find(' ', code + 1);
        static_cast<TStatusLine*>(user)->text = text == std::string::npos ? "" : line.substr(text + 1);
    }
    return size * count;
}

}  // namespace

THttpResult HttpGet(const std::string& url, int64_t maxBytes) {
    THttpResult r;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) {
        r.error = "HTTP client cannot start";
        return r;
    }
    TSink sink{&r.body, maxBytes};
    TStatusLine statusLine;
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, 120L);
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &statusLine);
    const CURLcode rc = curl_easy_perform(c);
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &r.status);
    r.responded = r.status != 0;
    r.statusText = statusLine.text;
    if (sink.tooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        r.error = "Download larger than " + std::to_string(maxBytes) + " bytes";
        r.body.clear();
    } else if (rc != CURLE_OK) {
        r.error = curl_easy_strerror(rc);
    }
    return r;
}

}  // namespace kx
