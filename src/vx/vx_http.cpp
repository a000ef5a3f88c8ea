/*
 * Posts request bodies over libcurl and gathers each answer in memory. A transport keeps one easy
 * handle between calls, and Post sets the options anew each time, so values stored by the setters
 * take effect at the next Post. During a transfer libcurl calls back into CollectBody, which
 * bounds the body, and CheckCancel, which polls the cancel flag. That flag is one for the whole
 * process: setting it stops the transfers of all transports, and later ones too until ClearCancel.
 */
#include "vx/vx_http.h"

#include <curl/curl.h>

#include <atomic>

namespace vx {
namespace {

constexpr const char* kCancelledText = "The request was cancelled.";

struct TBodyTarget {
    std::string* body;
    size_t max;
    bool tooLarge = false;
};

// A short count stops the transfer (CURLE_WRITE_ERROR).
size_t CollectBody(char* data, size_t size, size_t count, void* target) {
    auto* t = static_cast<TBodyTarget*>(target);
    size_t n = size * count;
    // The body never grows past max, so this subtraction cannot wrap, while adding n to the size
    // could when max is SIZE_MAX. With max 100 and 90 bytes held, a chunk of 10 is taken and one
    // of 11 is refused whole.
    if (n > t->max - t->body->size()) {
        t->tooLarge = true;
        return 0;
    }
    t->body->append(data, n);
    return n;
}

std::atomic<bool> cancelRequested{false};

// libcurl asks this about once a second even while the server is silent.
int CheckCancel(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return cancelRequested.load() ? 1 : 0;
}

struct TCurlGlobal {
    TCurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

void CancelRequests() { cancelRequested.store(true); }
void ClearCancel() { cancelRequested.store(false); }

THttpTransport::THttpTransport() {
    // A function-local static is initialised once, even when several threads construct transports
    // at the same time, so curl_global_init runs before the first handle is made.
    static TCurlGlobal global;
}

THttpTransport::~THttpTransport() {
    if (handle_ != nullptr)
        curl_easy_cleanup(static_cast<CURL*>(handle_));
}

void THttpTransport::SetLogin(const std::string& user, const std::string& password) {
    user_ = user;
    password_ = password;
    isLogin_ = true;
}

void THttpTransport::SetProxyLogin(const std::string& user, const std::string& password) {
    proxyUser_ = user;
    proxyPassword_ = password;
}

void THttpTransport::SetTimeouts(long connectSeconds, long totalSeconds) {
    connectTimeout_ = connectSeconds;
    totalTimeout_ = totalSeconds;
}

THttpReply THttpTransport::Post(const std::string& url, const std::string& body) {
    if (cancelRequested.load())
        throw EVXTransportError(kCancelledText);
    if (isLogin_ && handle_ != nullptr) {
        curl_easy_cleanup(static_cast<CURL*>(handle_));
        handle_ = nullptr;
    }
    isLogin_ = false;
    if (handle_ == nullptr)
        handle_ = curl_easy_init();
    CURL* curl = static_cast<CURL*>(handle_);
    if (curl == nullptr)
        throw EVXTransportError("The HTTP client cannot start.");
    // The reset clears the options, among them pointers to the previous call's dead locals, but
    // keeps open connections for reuse.
    curl_easy_reset(curl);
    THttpReply reply;
    TBodyTarget target{&reply.body, maxReply_};
    char error[CURL_ERROR_SIZE] = {};
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Content-Type: text/xml; charset=utf-8");
    headers = curl_slist_append(headers, "SOAPAction: \"\"");
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl does not copy these bytes; body has to stay unchanged until curl_easy_perform
    // returns.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, CollectBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &target);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Progress callbacks are off by default; without this line CheckCancel would not be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connectTimeout_);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, totalTimeout_);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user_.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
    if (!proxyUser_.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxyUser_.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxyPassword_.c_str());
    }
    CURLcode rc = curl_easy_perform(curl);
    curl_slist_free_all(headers);
    // Tested before rc, because an oversized answer also ends in CURLE_WRITE_ERROR and would
    // otherwise be reported as a transport failure.
    if (target.tooLarge)
        throw EVXReplyTooLarge("The answer from " + url + " is larger than " + std::to_string(maxReply_) + " bytes.");
    if (rc == CURLE_ABORTED_BY_CALLBACK)
        throw EVXTransportError(kCancelledText);
    if (rc != CURLE_OK)
        throw EVXTransportError(std::string(error[0] != '\0' ? error : curl_easy_strerror(rc)));
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    return reply;
}

}  // namespace vx
