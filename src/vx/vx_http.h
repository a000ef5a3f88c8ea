#pragma once
// The one HTTP transport of the three SOAP callers (libcurl): Basic
// authentication with the login, the proxy credentials of VX.ini, the
// system's proxy from the environment (http_proxy, https_proxy, no_proxy),
// server certificates checked against the system CA bundle, and time-outs,
// so that a silent server cannot block the caller's thread for good.
#include <cstddef>
#include <cstdint>
#include <string>

#include "vx/vx_text.h"

namespace vx {

// The request did not complete: no connection, TLS failure, time-out, or an
// HTTP error status (401 for a rejected login).
class EVXTransportError : public EVXError {
public:
    using EVXError::EVXError;
};

// The answer grew beyond the bound of SetMaxReply; it was not read further.
// Not a transport failure: the service answered.
class EVXReplyTooLarge : public EVXError {
public:
    using EVXError::EVXError;
};

struct THttpReply {
    long status = 0;
    std::string body;
};

// Breaks off the request in progress, from any thread: Post raises
// EVXTransportError. Stays set until ClearCancel, which each call into the
// library does first, so a break-off never reaches a later call.
void CancelRequests();
void ClearCancel();

class THttpTransport {
public:
    THttpTransport();
    ~THttpTransport();
    THttpTransport(const THttpTransport&) = delete;
    THttpTransport& operator=(const THttpTransport&) = delete;

    // A new login: the next request starts on a fresh handle, so nothing
    // cached for the old login (connections, cookies, credentials) is reused.
    void SetLogin(const std::string& user, const std::string& password);
    const std::string& UserName() const { return user_; }
    const std::string& Password() const { return password_; }
    void SetProxyLogin(const std::string& user, const std::string& password);
    void SetTimeouts(long connectSeconds, long totalSeconds);
    // The most bytes of an answer's body that Post reads; beyond them it
    // stops and raises EVXReplyTooLarge.
    void SetMaxReply(size_t bytes) { maxReply_ = bytes; }

    // Posts a SOAP 1.1 body. Transport failures raise EVXTransportError;
    // any HTTP status is returned with its body.
    THttpReply Post(const std::string& url, const std::string& body);

private:
    void* handle_ = nullptr;  // CURL*
    bool isLogin_ = false;
    std::string user_, password_, proxyUser_, proxyPassword_;
    long connectTimeout_ = 15, totalTimeout_ = 120;
    size_t maxReply_ = SIZE_MAX;
};

}  // namespace vx
